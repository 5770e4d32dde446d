// Whole-text steps of the parser: bracket normalisation and line splitting.

#include <algorithm>

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {

std::string normalizeChordLists(std::string_view text) {
  constexpr auto npos = std::string_view::npos;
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
  const std::size_t lastClose = text.rfind(']');
  for (std::size_t open = text.find('['); open != npos; open = text.find('[', open + 1)) {
    if (open > 0 && text[open - 1] == ']') replace(open, 0, " ");  // "][" becomes "] ["
    if (lastClose == npos || open > lastClose) break;
    const std::size_t close = text.find(']', open + 1);
    for (std::size_t at = open + 1; at < close; ++at) {
      if (text[at] == ',') replace(at, 1, "] [");
    }
    open = close;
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
