// UTF-8 helpers of the song engine. Song text arrives as bytes from files, standard input,
// databases and the interface; the engine reads it as Unicode code points and counts
// positions in code points.

#ifndef ZORVANE_SHEET_UTF8_H_
#define ZORVANE_SHEET_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "sheet/word_scan.h"

namespace zorvane::sheet {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

/// `text` with every ill-formed byte sequence replaced by U+FFFD, one replacement per maximal
/// ill-formed subpart (the rule browsers' text decoders follow). Valid text comes back unchanged.
std::string toValidUtf8(std::string_view text);

/// The number of code points in `text`, which must be valid UTF-8. Inline: it counts chord
/// names of a few bytes far more often than long texts.
inline std::size_t countCodePoints(std::string_view text) {
  // Every byte but a continuation byte starts a code point; eight bytes at a time.
  std::size_t continuations = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8)
    continuations += countMarks(markContinuations(loadWord(text.data() + i)));
  if (i < text.size()) continuations += countMarks(markContinuations(packShort(text.substr(i))));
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
