// The parsed sheet: what the parser makes of a song text. Blocks in text order, each a list of
// lyric lines with the chords placed on their characters, plus the sheet's distinct chords.

#ifndef ZORVANE_SHEET_PARSED_SHEET_H_
#define ZORVANE_SHEET_PARSED_SHEET_H_

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zorvane::sheet {

/// A chord name standing on one character of a lyric line. Positions and offsets count code
/// points.
struct ChordPlacement {
  std::string chord;           ///< the name as shown (transposed, re-spelled), or the bracket text
                               ///< unchanged when it is no chord name
  std::size_t position = 0;    ///< index in the lyrics of the character the chord stands on
                               ///< (the lyrics' length for a chord at the end of the line)
  std::size_t offset = 0;      ///< free characters between the previous chord name (as pushed
                               ///< right by its debt) and this position
  std::size_t offsetDebt = 0;  ///< how far this name would have to move right not to run into
                               ///< the previous one

  bool operator==(const ChordPlacement&) const = default;
};

/// One lyric line: the text with its bracketed chords removed, and the chords in position order.
struct SheetLine {
  std::vector<ChordPlacement> chords;
  std::string lyrics;

  bool operator==(const SheetLine&) const = default;
};

/// A block of lyric lines: a verse, chorus, bridge, any other block opened by a start directive
/// ("tab" ...), "paragraph" for text outside directives, or "only-chords".
struct ContentBlock {
  std::string type;
  std::optional<std::string> value;  ///< the label of the start directive; never set for paragraphs
  std::vector<SheetLine> content;

  bool operator==(const ContentBlock&) const = default;
};

/// A pointer back to a block, such as "{chorus}".
struct ReferenceBlock {
  std::string reference;  ///< "chorus", "verse" or "bridge"
  std::optional<std::string> value;

  bool operator==(const ReferenceBlock&) const = default;
};

/// A one-line remark, such as "{c: Repeat twice}".
struct CommentBlock {
  std::optional<std::string> value;
  bool marginBottom = true;  ///< false when a non-empty line follows the directive directly

  bool operator==(const CommentBlock&) const = default;
};

using SheetBlock = std::variant<ContentBlock, ReferenceBlock, CommentBlock>;

/// The whole parsed song text. (Its serialized form also carries an always-empty "parameters"
/// list, which no directive fills.)
struct ParsedSheet {
  std::vector<SheetBlock> blocks;
  std::vector<std::string> chords;  ///< distinct shown chord names in order of first appearance
  bool containsHeader = false;      ///< some block is a chorus, or a verse with a non-empty label

  bool operator==(const ParsedSheet&) const = default;
};

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_PARSED_SHEET_H_
