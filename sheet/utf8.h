// UTF-8 helpers of the song engine. Song text arrives as bytes from files, standard input,
// databases and the interface; the engine reads it as Unicode code points and counts
// positions in code points.

#ifndef ZORVANE_SHEET_UTF8_H_
#define ZORVANE_SHEET_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zorvane::sheet {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

/// `text` with every ill-formed byte sequence replaced by U+FFFD, one replacement per maximal
/// ill-formed subpart (the rule browsers' text decoders follow). Valid text comes back unchanged.
std::string toValidUtf8(std::string_view text);

/// The number of code points in `text`, which must be valid UTF-8. Inline: it counts chord
/// names of a few bytes far more often than long texts.
inline std::size_t countCodePoints(std::string_view text) {
  // Every byte but a continuation byte (10xxxxxx) starts a code point; eight bytes at a time.
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  std::size_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // One bit per continuation byte, at the bottom of its byte; the multiplication sums the
    // bytes into the top one (at most 8, so nothing carries over).
    const std::uint64_t marks = ((word & ~(word << 1)) & kHighs) >> 7;
    continuations += static_cast<std::size_t>((marks * 0x0101010101010101ULL) >> 56);
  }
  for (; i < text.size(); ++i)
    continuations += (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
  return text.size() - continuations;
}

/// When a white-space character starts at `text[at]`, its byte length; otherwise 0.
/// White space: tab, line feed, vertical tab, form feed, carriage return, the space separators
/// (U+0020, U+00A0, U+1680, U+2000-U+200A, U+202F, U+205F, U+3000), U+2028, U+2029 and U+FEFF.
std::size_t whiteSpaceLength(std::string_view text, std::size_t at);

/// True when `text` holds nothing but white space (or nothing at all).
bool isBlank(std::string_view text);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_UTF8_H_
