// The steps of the song-text parser, in pipeline order. parseSheet (sheet/parse_sheet.h) runs
// them one after another; they are public so that each can be tested and reused on its own.
// All of them expect valid UTF-8 (see sheet/utf8.h) and never fail.

#ifndef ZORVANE_SHEET_PARSE_STEPS_H_
#define ZORVANE_SHEET_PARSE_STEPS_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sheet/parsed_sheet.h"

namespace zorvane::sheet {

/// Bracket normalisation over the whole text: every "][" becomes "] [", then every comma inside
/// a bracket pair (a "[" and the next "]", with at least one character between) becomes "] [",
/// so that "[C,G]" reads as "[C] [G]". An empty pair "[]" is left alone.
std::string normalizeChordLists(std::string_view text);

/// The text split at line feeds. A line of nothing but white space becomes the empty line; every
/// other line is kept as written, carriage return included. The views point into `text`.
std::vector<std::string_view> splitLines(std::string_view text);

/// A recognised directive line.
struct Directive {
  std::string directive;                  ///< the name after aliases, without "start_of_"/"end_of_"
  std::optional<std::string_view> value;  ///< the text after ": ", up to the line's last "}"
  bool isStart = false;                   ///< the name contains "start_"
  bool isEnd = false;                     ///< the name contains "end_"
};

/// Reads a directive anywhere in `line`: "{name: value}" (a colon and exactly one space) at the
/// first "{" where that form fits, else "{name}" from the first "{" to the last "}". Aliases
/// ("soc", "eoc", "c", ...) are mapped first. nullopt when the line holds neither form. The
/// value views point into `line`.
std::optional<Directive> parseDirective(std::string_view line);

/// A content block as found by buildBlocks, its lines not yet split into lyrics and chords.
struct ContentDraft {
  std::string type;
  std::optional<std::string_view> value;
  std::vector<std::string_view> lines;
};

using BlockDraft = std::variant<ContentDraft, ReferenceBlock, CommentBlock>;

/// Groups lines into blocks: start and end directives open and close content blocks, "{chorus}"
/// and the like make references, "{c: ...}" comments, other text paragraphs. Directives count
/// only where no block is open; inside one they are lyric text. Unclosed blocks end at the
/// text's end. The drafts' views point where `lines` point.
std::vector<BlockDraft> buildBlocks(std::span<const std::string_view> lines);

/// Splits one lyric line into its lyrics (the line without its bracketed chords) and the chords,
/// each placed at the code-point index of the character written right after its bracket (the
/// lyrics' length at the end of the line). Chord texts stay as written; offsets are left to
/// placeChords. An unclosed "[" takes the rest of the line as its chord text.
SheetLine splitChordChars(std::string_view line);

/// Fills in the offsets of one line's placements from their positions and the lengths of their
/// chord texts as written: each chord leaves the previous one room for its name, and a name
/// that does not fit carries its shortfall into the next gap as `offsetDebt`.
void placeChords(std::vector<ChordPlacement>& placements);

/// True when the lines hold no lyrics but white space (or there are no lines): the block is then
/// shown as an "only-chords" block.
bool isOnlyChords(std::span<const SheetLine> lines);

/// Replaces every placed chord name by its name transposed by `semitones` in the output
/// spelling; texts that are not chord names stay as written. Offsets are not recomputed.
void transposeChords(std::vector<SheetBlock>& blocks, int semitones);

/// The distinct chord names of the blocks in order of first appearance.
std::vector<std::string> collectChords(const std::vector<SheetBlock>& blocks);

/// True when some content block is a chorus, or a verse with a non-empty label.
bool containsHeader(const std::vector<SheetBlock>& blocks);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_PARSE_STEPS_H_
