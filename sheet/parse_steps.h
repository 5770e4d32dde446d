// The steps of the song-text parser, in pipeline order. parseSheet (sheet/parse_sheet.h) runs
// them one after another; they are public so that each can be tested and reused on its own.
// All of them expect valid UTF-8 (see sheet/utf8.h) and never fail.

#ifndef ZORVANE_SHEET_PARSE_STEPS_H_
#define ZORVANE_SHEET_PARSE_STEPS_H_

#include <memory>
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
/// A block's lines always follow one another in the text.
struct ContentDraft {
  std::string type;
  std::optional<std::string_view> value;
  std::span<const std::string_view> lines;
};

using BlockDraft = std::variant<ContentDraft, ReferenceBlock, CommentBlock>;

/// Groups lines into blocks: start and end directives open and close content blocks, "{chorus}"
/// and the like make references, "{c: ...}" comments, other text paragraphs. Directives count
/// only where no block is open; inside one they are lyric text. Unclosed blocks end at the
/// text's end. The drafts' lines and values are parts of `lines`.
std::vector<BlockDraft> buildBlocks(std::span<const std::string_view> lines);

/// Splits one lyric line into its lyrics (the line without its bracketed chords), appended to
/// `lyrics`, and its chords, appended to `placements`, each placed at the code-point index of
/// the character written right after its bracket (the lyrics' length at the end of the line).
/// Chord texts are views into `line`, as written; offsets are left to placeChords. An unclosed
/// "[" takes the rest of the line as its chord text.
void splitChordChars(std::string_view line, std::string& lyrics,
                     std::vector<ChordPlacement>& placements);

/// Fills in the offsets of one line's placements from their positions and the lengths of their
/// chord texts as written: each chord leaves the previous one room for its name, and a name
/// that does not fit carries its shortfall into the next gap as `offsetDebt`.
void placeChords(std::span<ChordPlacement> placements);

/// True when the lines hold no lyrics but white space (or there are no lines): the block is then
/// shown as an "only-chords" block.
bool isOnlyChords(std::span<const SheetLine> lines);

/// The transposition step: shows each placed chord name transposed by a number of semitones in
/// the output spelling (texts that are not chord names stay as written; offsets are not
/// recomputed), and lists the distinct names shown. Each distinct written name is read once.
/// The names it writes into placements stay valid while the speller lives and the written
/// texts do.
class ChordSpeller {
 public:
  explicit ChordSpeller(int semitones);
  ~ChordSpeller();
  ChordSpeller(const ChordSpeller&) = delete;
  ChordSpeller& operator=(const ChordSpeller&) = delete;

  /// Rewrites the chord names of one line's placements; call for every line in text order.
  void respell(std::span<ChordPlacement> placements);

  /// The distinct shown names so far, in order of first appearance.
  std::span<const std::string_view> shownNames() const;

 private:
  struct Names;
  std::unique_ptr<Names> names_;
};

/// True when some content block is a chorus, or a verse with a non-empty label.
bool containsHeader(std::span<const SheetBlock> blocks);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_PARSE_STEPS_H_
