// UTF-8 helpers of the song engine. Song text arrives as bytes from files, standard input,
// databases and the interface; the engine reads it as Unicode code points and counts
// positions in code points.

#ifndef ZORVANE_SHEET_UTF8_H_
#define ZORVANE_SHEET_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvane::sheet {

/// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

/// `text` with every ill-formed byte sequence replaced by U+FFFD, one replacement per maximal
/// ill-formed subpart (the rule browsers' text decoders follow). Valid text comes back unchanged.
std::string toValidUtf8(std::string_view text);

/// The number of code points in `text`, which must be valid UTF-8.
std::size_t countCodePoints(std::string_view text);

/// The byte length of the code point starting at `text[at]` (1 to 4); `text` must be valid UTF-8.
std::size_t codePointLength(std::string_view text, std::size_t at);

/// When a white-space character starts at `text[at]`, its byte length; otherwise 0.
/// White space: tab, line feed, vertical tab, form feed, carriage return, the space separators
/// (U+0020, U+00A0, U+1680, U+2000-U+200A, U+202F, U+205F, U+3000), U+2028, U+2029 and U+FEFF.
std::size_t whiteSpaceLength(std::string_view text, std::size_t at);

/// True when `text` holds nothing but white space (or nothing at all).
bool isBlank(std::string_view text);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_UTF8_H_
