// The parsed sheet: what the parser makes of a song text. Blocks in text order, each a list of
// lyric lines with the chords placed on their characters, plus the sheet's distinct chords.
//
// A parsed sheet keeps all its text and lists in one storage that its copies share; the views
// and spans below point into it and stay valid while any copy of the sheet lives. Nothing in it
// ever changes, so copies are cheap and safe to hand around.

#ifndef ZORVANE_SHEET_PARSED_SHEET_H_
#define ZORVANE_SHEET_PARSED_SHEET_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace zorvane::sheet {

/// A chord name standing on one character of a lyric line. Positions and offsets count code
/// points.
struct ChordPlacement {
  std::string_view chord;      ///< the name as shown (transposed, re-spelled), or the bracket
                               ///< text unchanged when it is no chord name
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
  std::span<const ChordPlacement> chords;
  std::string_view lyrics;
};

/// A block of lyric lines: a verse, chorus, bridge, any other block opened by a start directive
/// ("tab" ...), "paragraph" for text outside directives, or "only-chords".
struct ContentBlock {
  std::string_view type;
  std::optional<std::string_view>
      value;  ///< the label of the start directive; never set for paragraphs
  std::span<const SheetLine> content;
};

/// A pointer back to a block, such as "{chorus}".
struct ReferenceBlock {
  std::string_view reference;  ///< "chorus", "verse" or "bridge"
  std::optional<std::string_view> value;
};

/// A one-line remark, such as "{c: Repeat twice}".
struct CommentBlock {
  std::optional<std::string_view> value;
  bool marginBottom = true;  ///< false when a non-empty line follows the directive directly
};

using SheetBlock = std::variant<ContentBlock, ReferenceBlock, CommentBlock>;

/// The whole parsed song text (see parseSheet in sheet/parse_sheet.h). Its serialized form also
/// carries an always-empty "parameters" list, which no directive fills.
class ParsedSheet {
 public:
  /// The sheet of an empty text: no blocks.
  ParsedSheet();

  /// The blocks in text order.
  std::span<const SheetBlock> blocks() const;

  /// The distinct shown chord names in order of first appearance.
  std::span<const std::string_view> chords() const;

  /// True when some block is a chorus, or a verse with a non-empty label.
  bool containsHeader() const;

  /// What a sheet holds; filled by the parser.
  struct Storage;

  explicit ParsedSheet(std::shared_ptr<const Storage> storage);

 private:
  std::shared_ptr<const Storage> storage_;
};

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_PARSED_SHEET_H_
