// Rewriting a whole song text by a transposition, as stored when a transposition becomes the
// song's default.

#ifndef ZORVANE_SHEET_TRANSPOSE_SONG_TEXT_H_
#define ZORVANE_SHEET_TRANSPOSE_SONG_TEXT_H_

#include <string>
#include <string_view>

namespace zorvane::sheet {

/// `text` with every bracketed chord name transposed by `semitones` and written in the output
/// spelling, anywhere in the text (directive lines included). A bracket holding commas is first
/// split into one bracket per part ("[C,G]" becomes "[C][G]"); brackets that hold no chord name
/// stay as written. A bracket pair lies within one line. With 0 semitones the text comes back
/// unchanged. Bytes that are not valid UTF-8 are read as U+FFFD.
std::string transposeSongText(std::string_view text, int semitones);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_TRANSPOSE_SONG_TEXT_H_
