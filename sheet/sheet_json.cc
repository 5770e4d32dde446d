/*
 * Serialises a parsed sheet, or a single chord, to compact JSON by appending to one string.
 * JsonWriter reserves an estimated size and offers raw appends, escaped strings, nullable values,
 * numbers and comma-separated lists; each returns the writer so that calls chain. Member order is
 * fixed by the order of the raw calls, and std::visit sends each block variant to its own
 * writeBlock overload. The nested writers all append to the same writer in turn, so the output
 * grows strictly front to back.
 */
#include "sheet/sheet_json.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

namespace zorvane::sheet {
namespace {

// Bytes that cannot stand in a JSON string as they are.
constexpr std::array<bool, 256> kEscaped = [] {
  // Value-initialised to all false, so only control bytes below 0x20 plus the quote and backslash
  // are escaped; bytes from 0x80 up pass through, leaving multi-byte UTF-8 sequences intact.
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = true;
  table['"'] = true;
  table['\\'] = true;
  return table;
}();

class JsonWriter {
 public:
  explicit JsonWriter(std::size_t expectedSize) { out_.reserve(expectedSize); }

  // Appends with no escaping; every caller here passes fixed JSON punctuation, keys or literals.
  JsonWriter& raw(std::string_view text) {
    out_.append(text);
    return *this;
  }

  JsonWriter& string(std::string_view text) {
    out_.push_back('"');
    // `run` is where the not-yet-copied stretch begins; each escaped byte first flushes the
    // stretch before it. For "a\"b": at i=1 "a" is flushed, \" is written and run becomes 2.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (!kEscaped[byte]) continue;
      out_.append(text.substr(run, i - run));
      escape(byte);
      run = i + 1;
    }
    // Copies the tail after the last escaped byte, or the whole text when none was escaped.
    out_.append(text.substr(run));
    out_.push_back('"');
    return *this;
  }

  JsonWriter& nullableString(const std::optional<std::string_view>& text) {
    return text ? string(*text) : raw("null");
  }

  JsonWriter& nullableCharacter(const std::optional<char>& c) {
    // The character goes out as a one-byte view, so it is escaped like any other string.
    return c ? string(std::string_view(&*c, 1)) : raw("null");
  }

  JsonWriter& number(std::size_t value) {
    // 24 bytes hold the 20 digits of the largest 64-bit value; to_chars writes no terminator, so
    // the returned end pointer bounds the append.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
    return *this;
  }

  JsonWriter& boolean(bool value) { return raw(value ? "true" : "false"); }

  // Writes each of `items` with `write`, with commas between them (the brackets are the
  // caller's).
  template <typename Items, typename Write>
  JsonWriter& list(const Items& items, Write write) {
    // No comma before the first item; an empty range writes nothing, so the caller's brackets give
    // "[]".
    bool first = true;
    for (const auto& item : items) {
      if (!first) raw(",");
      write(item);
      first = false;
    }
    return *this;
  }

  // Rvalue-qualified, so it can only be called as std::move(json).take(), which hands the buffer
  // out.
  std::string take() && { return std::move(out_); }

 private:
  void escape(unsigned char byte) {
    switch (byte) {
      case '"':
        out_.append("\\\"");
        return;
      case '\\':
        out_.append("\\\\");
        return;
      case '\b':
        out_.append("\\b");
        return;
      case '\f':
        out_.append("\\f");
        return;
      case '\n':
        out_.append("\\n");
        return;
      case '\r':
        out_.append("\\r");
        return;
      case '\t':
        out_.append("\\t");
        return;
      default: {
        constexpr std::string_view kHex = "0123456789abcdef";
        out_.append("\\u00");
        out_.push_back(kHex[byte >> 4]);
        out_.push_back(kHex[byte & 0xF]);
      }
    }
  }

  std::string out_;
};

void writeLine(JsonWriter& json, const SheetLine& line) {
  // Each placement writes its four numbers and chord in a fixed order; list() adds the commas
  // between placements.
  json.raw("{\"chords\":[").list(line.chords, [&json](const ChordPlacement& placement) {
    json.raw("{\"chord\":").string(placement.chord);
    json.raw(",\"position\":").number(placement.position);
    json.raw(",\"offset\":").number(placement.offset);
    json.raw(",\"offsetDebt\":").number(placement.offsetDebt).raw("}");
  });
  json.raw("],\"lyrics\":").string(line.lyrics).raw("}");
}

void writeBlock(JsonWriter& json, const ContentBlock& block) {
  json.raw("{\"type\":").string(block.type);
  json.raw(",\"value\":").nullableString(block.value);
  json.raw(",\"content\":[").list(block.content, [&json](const SheetLine& line) {
    writeLine(json, line);
  });
  json.raw("]}");
}

void writeBlock(JsonWriter& json, const ReferenceBlock& block) {
  // Reference and comment blocks carry no type field, so their "type" member is a literal.
  json.raw("{\"type\":\"reference\",\"reference\":").string(block.reference);
  json.raw(",\"value\":").nullableString(block.value).raw("}");
}

void writeBlock(JsonWriter& json, const CommentBlock& block) {
  json.raw("{\"type\":\"comment\",\"value\":").nullableString(block.value);
  json.raw(",\"marginBottom\":").boolean(block.marginBottom).raw("}");
}

// A first guess at the output size, to save most reallocations.
std::size_t estimatedSize(const ParsedSheet& sheet) {
  std::size_t size = 64;
  for (const SheetBlock& block : sheet.blocks()) {
    size += 64;
    if (const auto* content = std::get_if<ContentBlock>(&block)) {
      for (const SheetLine& line : content->content) {
        size += 32 + line.lyrics.size() + line.chords.size() * 64;
      }
    }
  }
  return size;
}

}  // namespace

std::string toJson(const ParsedSheet& sheet) {
  JsonWriter json(estimatedSize(sheet));
  // "parameters" is always written as an empty list.
  json.raw("{\"parameters\":[],\"blocks\":[")
      .list(sheet.blocks(), [&json](const SheetBlock& block) {
        std::visit([&json](const auto& shape) { writeBlock(json, shape); }, block);
      });
  json.raw("],\"chords\":[").list(sheet.chords(), [&json](std::string_view chord) {
    json.string(chord);
  });
  json.raw("],\"containsHeader\":").boolean(sheet.containsHeader()).raw("}");
  return std::move(json).take();
}

std::string toJson(const Chord& chord) {
  // A fixed reserve for five short members.
  JsonWriter json(96);
  json.raw("{\"base\":").nullableCharacter(chord.base);
  json.raw(",\"modifier\":").nullableCharacter(chord.modifier);
  json.raw(",\"suffix\":").nullableString(chord.suffix);
  json.raw(",\"bassBase\":").nullableCharacter(chord.bassBase);
  json.raw(",\"bassModifier\":").nullableCharacter(chord.bassModifier).raw("}");
  return std::move(json).take();
}

}  // namespace zorvane::sheet
