// The song-text parser: song markup in, parsed sheet out.
//
// Markup: lines separated by line feeds; chords in square brackets right before the character
// they belong to ("[C]Hello [G]world"); directive lines in braces that open and close blocks
// ("{soc}" ... "{eoc}"), refer back to one ("{chorus}") or carry a comment ("{c: Repeat}").

#ifndef ZORVANE_SHEET_PARSE_SHEET_H_
#define ZORVANE_SHEET_PARSE_SHEET_H_

#include <string_view>

#include "sheet/parsed_sheet.h"

namespace zorvane::sheet {

/// Parses `text` and transposes every chord name by `transposition` semitones (positive upwards;
/// chord names are re-spelled even at 0). Never fails: malformed markup degrades to lyric text,
/// and bytes that are not valid UTF-8 are read as U+FFFD. Pure; callers that show the same text
/// repeatedly keep their own memo.
ParsedSheet parseSheet(std::string_view text, int transposition = 0);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_PARSE_SHEET_H_
