#include "sheet/utf8.h"

#include <cstdint>

#include "sheet/word_scan.h"

namespace zorvane::sheet {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Index of the first byte of `text` at or after `from` that is not ASCII (or text.size()).
// Eight bytes at a time: song text is mostly ASCII.
std::size_t skipAscii(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i + 8 <= text.size() && (loadWord(text.data() + i) & kWordHighs) == 0) i += 8;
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
  constexpr std::size_t kIllFormed = std::string_view::npos;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  // Checks sequences one by one from `from` up to `end` (or past it, to finish the last one);
  // where they end, or kIllFormed when one is ill-formed.
  const auto checkSequences = [&](std::size_t from, std::size_t end) -> std::size_t {
    std::size_t subpart = 0;
    while (from < end) {
      if (bytes[from] < 0x80) {
        ++from;
        continue;
      }
      const std::size_t length = wellFormedLength(text, from, &subpart);
      if (length == 0) return kIllFormed;
      from += length;
    }
    return from;
  };

  // Eight bytes at a time: song text is ASCII with two-byte sequences (accented Latin letters)
  // in between, which are checked for the whole word at once. Anything else goes through
  // checkSequences.
  std::size_t i = 0;
  bool pendingLead = false;  // the byte before i is a two-byte lead still missing its continuation
  while (i + 8 <= text.size()) {
    const std::uint64_t word = loadWord(text.data() + i);
    const std::uint64_t high = word & kWordHighs;
    if (high == 0 && !pendingLead) {
      i += 8;
      continue;
    }
    // The top bit of each byte flags it: 10xxxxxx continuation, 110xxxxx a lead of two bytes
    // (C2 and up: C0 and C1 would be overlong).
    const std::uint64_t continuation = markContinuations(word);
    const std::uint64_t notOverlong =
        ((word & 0x1E1E1E1E1E1E1E1EULL) + 0x7F7F7F7F7F7F7F7FULL) & kWordHighs;
    const std::uint64_t lead = high & (word << 1) & ~(word << 2) & notOverlong;
    if ((high & ~continuation & ~lead) == 0) {
      if (continuation != ((lead << 8) | (pendingLead ? 0x80 : 0))) return false;
      pendingLead = (lead >> 63) != 0;
      i += 8;
      continue;
    }
    const std::size_t end = checkSequences(pendingLead ? i - 1 : i, i + 8);
    if (end == kIllFormed) return false;
    i = end;
    pendingLead = false;
  }
  return checkSequences(pendingLead ? i - 1 : i, text.size()) != kIllFormed;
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
