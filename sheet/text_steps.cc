// Whole-text steps of the parser: bracket normalisation and line splitting.

#include <algorithm>
#include <bit>

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"
#include "sheet/word_scan.h"

namespace zorvane::sheet {

std::string normalizeChordLists(std::string_view text) {
  // Most texts need no change: the text is copied in parts only around the changes, and in one
  // piece when there are none.
  std::string out;
  std::size_t copied = 0;
  const auto replace = [&](std::size_t at, std::size_t length, std::string_view with) {
    if (out.empty()) out.reserve(text.size() + text.size() / 32 + 16);
    out.append(text.substr(copied, at - copied)).append(with);
    copied = at + length;
  };
  // Every "[" before the text's last "]" opens a pair with the next "]"; the others open none.
  // So a comma is in a pair when the last bracket before it is a "[" and it stands before the
  // last "]", and nothing changes past the byte after that "]".
  const std::size_t lastClose = text.rfind(']');
  if (lastClose == std::string_view::npos) return std::string(text);
  const std::size_t end = std::min(lastClose + 2, text.size());
  bool inPair = false;  // at the start of the word
  for (std::size_t at = 0; at < end; at += 8) {
    const std::size_t length = std::min<std::size_t>(8, end - at);
    const std::uint64_t word =
        length == 8 ? loadWord(text.data() + at) : packShort(text.substr(at, length));
    const std::uint64_t opens = markBytes(word, '[');
    const std::uint64_t closes = markBytes(word, ']');
    const std::uint64_t closeBefore = at > 0 && text[at - 1] == ']' ? 0x80 : 0;
    if (markBytes(word, ',') == 0 && (opens & ((closes << 8) | closeBefore)) == 0) {
      // The common word: nothing to change, and the last bracket in it tells the state.
      if (const std::uint64_t brackets = opens | closes)
        inPair = (opens & std::bit_floor(brackets)) != 0;
      continue;
    }
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] == '[') {
        if (i > 0 && text[i - 1] == ']') replace(i, 0, " ");  // "][" becomes "] ["
        inPair = true;
      } else if (text[i] == ']') {
        inPair = false;
      } else if (text[i] == ',' && inPair) {
        replace(i, 1, "] [");
      }
    }
  }
  if (out.empty()) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(text.size() / 16 + 1);  // a guess; song lines are rarely shorter
  std::size_t start = 0;
  while (true) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    lines.push_back(isBlank(line) ? line.substr(0, 0) : line);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace zorvane::sheet
