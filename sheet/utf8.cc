#include "sheet/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace zorvane::sheet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Index of the first byte of `text` at or after `from` that is not ASCII (or text.size()).
// Eight bytes at a time: song text is mostly ASCII.
std::size_t skipAscii(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i + 8 <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ULL) break;
    i += 8;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

// Length of the well-formed multi-byte sequence starting at text[at], or 0 when the bytes there
// are ill-formed; `*subpart` then receives the length of the maximal ill-formed subpart (>= 1).
std::size_t wellFormedLength(std::string_view text, std::size_t at, std::size_t* subpart) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t needed = 0;
  unsigned char lower = 0x80, upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    *subpart = 1;
    return 0;
  }
  std::size_t seen = 0;
  while (seen < needed) {
    const std::size_t i = at + 1 + seen;
    if (i >= text.size() || byte(i) < lower || byte(i) > upper) {
      *subpart = 1 + seen;
      return 0;
    }
    lower = 0x80;
    upper = 0xBF;
    ++seen;
  }
  return 1 + needed;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    // Jump over ASCII eight bytes at a time, straight to the first byte that is not.
    if (i + 8 <= size) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      const std::uint64_t high = word & 0x8080808080808080ULL;
      if (high == 0) {
        i += 8;
        continue;
      }
      i += static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    // Two-byte sequences (most accented Latin letters) inline; the rest by the general rule.
    if (bytes[i] >= 0xC2 && bytes[i] <= 0xDF && i + 1 < size && (bytes[i + 1] & 0xC0) == 0x80) {
      i += 2;
      continue;
    }
    std::size_t subpart = 0;
    const std::size_t length = wellFormedLength(text, i, &subpart);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string toValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t asciiEnd = skipAscii(text, i);
    out.append(text.substr(i, asciiEnd - i));
    i = asciiEnd;
    if (i == text.size()) break;
    std::size_t subpart = 0;
    const std::size_t length = wellFormedLength(text, i, &subpart);
    if (length > 0) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out.append(kReplacement);
      i += subpart;
    }
  }
  return out;
}

std::size_t whiteSpaceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  const unsigned char lead = byte(at);
  if (lead == ' ' || (lead >= 0x09 && lead <= 0x0D)) return 1;
  if (lead < 0x80) return 0;
  const unsigned char second = byte(at + 1);
  const unsigned char third = byte(at + 2);
  switch (lead) {
    case 0xC2:  // U+00A0
      return second == 0xA0 ? 2 : 0;
    case 0xE1:  // U+1680
      return second == 0x9A && third == 0x80 ? 3 : 0;
    case 0xE2:  // U+2000-U+200A, U+2028, U+2029, U+202F, U+205F
      if (second == 0x80) {
        return (third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF
                   ? 3
                   : 0;
      }
      return second == 0x81 && third == 0x9F ? 3 : 0;
    case 0xE3:  // U+3000
      return second == 0x80 && third == 0x80 ? 3 : 0;
    case 0xEF:  // U+FEFF
      return second == 0xBB && third == 0xBF ? 3 : 0;
    default:
      return 0;
  }
}

bool isBlank(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t length = whiteSpaceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace zorvane::sheet
