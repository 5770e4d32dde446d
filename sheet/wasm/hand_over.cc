/*
 * Flattens a parsed sheet into a HandOver in the order hand_over.h lays out. encodeHandOver writes
 * the block count, then sends each block variant to the matching Encoder::block overload, then
 * writes the chord names and the header flag. Each text is appended to the pool and recorded as
 * two words, its start and end in UTF-16 units counted from the start of this pool.
 */
#include "hand_over.h"

#include <optional>
#include <string_view>
#include <variant>

#include "sheet/utf8.h"

namespace zorvane::sheet {
namespace {

constexpr std::uint32_t kNull = 0xFFFFFFFF;
constexpr std::uint32_t kContent = 0, kReference = 1, kComment = 2;

class Encoder {
 public:
  // Both buffers are cleared, so a reused HandOver starts at unit 0, matching poolUnits_.
  explicit Encoder(HandOver& out) : out_(out) {
    out_.words.clear();
    out_.pool.clear();
  }

  void number(std::size_t value) { out_.words.push_back(static_cast<std::uint32_t>(value)); }

  // Offsets run on from text to text. For example, "la" then "€" give the words 0,2 and then 2,3.
  // The pool append and the poolUnits_ update must therefore stay in step.
  void text(std::string_view value) {
    out_.pool.append(value);
    number(poolUnits_);
    poolUnits_ += utf16Length(value);
    number(poolUnits_);
  }

  void text(const std::optional<std::string_view>& value) {
    if (value) {
      text(*value);
    } else {
      // Null is told apart from an empty text, which gets equal start and end words.
      number(kNull);
      number(kNull);
    }
  }

  void block(const ContentBlock& block) {
    number(kContent);
    text(block.type);
    text(block.value);
    number(block.content.size());
    for (const SheetLine& line : block.content) {
      text(line.lyrics);
      number(line.chords.size());
      for (const ChordPlacement& placement : line.chords) {
        text(placement.chord);
        number(placement.position);
        number(placement.offset);
        number(placement.offsetDebt);
      }
    }
  }

  void block(const ReferenceBlock& block) {
    number(kReference);
    text(block.reference);
    text(block.value);
  }

  void block(const CommentBlock& block) {
    number(kComment);
    text(block.value);
    number(block.marginBottom ? 1 : 0);
  }

 private:
  // Code units of `text` in UTF-16: one per code point, two for those past U+FFFF (whose
  // UTF-8 form starts with a byte of 0xF0 or more).
  static std::size_t utf16Length(std::string_view text) {
    // For example, the bytes F0 9F 98 80 count as one code point plus one, which makes two units.
    std::size_t supplementary = 0;
    for (const char c : text) supplementary += static_cast<unsigned char>(c) >= 0xF0;
    return countCodePoints(text) + supplementary;
  }

  HandOver& out_;
  std::size_t poolUnits_ = 0;
};

}  // namespace

void encodeHandOver(const ParsedSheet& sheet, HandOver& out) {
  Encoder encoder(out);
  encoder.number(sheet.blocks().size());
  for (const SheetBlock& block : sheet.blocks()) {
    std::visit([&encoder](const auto& shape) { encoder.block(shape); }, block);
  }
  encoder.number(sheet.chords().size());
  for (const std::string_view chord : sheet.chords()) encoder.text(chord);
  encoder.number(sheet.containsHeader() ? 1 : 0);
}

}  // namespace zorvane::sheet
