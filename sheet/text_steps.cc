// Whole-text steps of the parser: bracket normalisation and line splitting.

#include <algorithm>
#include <array>

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {
namespace {

// Bytes normalizeChordLists has to look at; everything else is copied in runs.
constexpr std::array<bool, 256> kBracketBytes = [] {
  std::array<bool, 256> table{};
  table[static_cast<unsigned char>('[')] = true;
  table[static_cast<unsigned char>(']')] = true;
  table[static_cast<unsigned char>(',')] = true;
  return table;
}();

}  // namespace

std::string normalizeChordLists(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32 + 16);
  // Every "[" before the text's last "]" opens a pair with the next "]".
  const std::size_t lastClose = text.rfind(']');
  bool inPair = false;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && !kBracketBytes[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.data() + i, run - i);
    if (run == text.size()) break;
    const char c = text[run];
    const bool followedByOpen = run + 1 < text.size() && text[run + 1] == '[';
    if (c == ',') {
      out.append(inPair ? "] [" : ",");
    } else if (c == ']') {
      inPair = false;
      out.append(followedByOpen ? "] " : "]");
    } else {  // '['
      const bool emptyPair = run + 1 < text.size() && text[run + 1] == ']';
      if (!inPair && lastClose != std::string_view::npos && run < lastClose && !emptyPair) {
        inPair = true;
      }
      out.push_back('[');
    }
    i = run + 1;
  }
  return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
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
