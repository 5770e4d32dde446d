// One lyric line: its bracketed chords taken out and placed on the characters they stand on.

#include <algorithm>
#include <cstdint>

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {

SheetLine splitChordChars(std::string_view line) {
  constexpr auto npos = std::string_view::npos;
  SheetLine out;
  out.lyrics.reserve(line.size());
  std::size_t lyricLength = 0;  // in code points
  std::size_t i = 0;
  while (i < line.size()) {
    // Plain characters up to the next "[" ("]" included) go to the lyrics as they are.
    const std::size_t open = std::min(line.find('[', i), line.size());
    const std::string_view plain = line.substr(i, open - i);
    out.lyrics.append(plain);
    lyricLength += countCodePoints(plain);
    if (open == line.size()) break;

    // A chord: everything up to the next "]" (or the line's end), further "]" dropped, then the
    // one character it stands on, which may be missing at the end of the line.
    const std::size_t close = line.find(']', open + 1);
    const std::string_view chord = line.substr(open + 1, (close == npos ? line.size() : close) - open - 1);
    i = close == npos ? line.size() : close + 1;
    while (i < line.size() && line[i] == ']') ++i;
    if (!chord.empty()) out.chords.push_back(ChordPlacement{std::string(chord), lyricLength, 0, 0});
    if (i < line.size()) {
      const std::size_t length = codePointLength(line, i);
      out.lyrics.append(line.substr(i, length));
      ++lyricLength;
      i += length;
    }
  }
  return out;
}

void placeChords(std::vector<ChordPlacement>& placements) {
  const ChordPlacement* previous = nullptr;
  for (ChordPlacement& placement : placements) {
    std::int64_t gap = static_cast<std::int64_t>(placement.position);
    if (previous) {
      gap -= static_cast<std::int64_t>(previous->position + countCodePoints(previous->chord) +
                                       previous->offsetDebt);
    }
    placement.offset = gap > 0 ? static_cast<std::size_t>(gap) : 0;
    placement.offsetDebt = gap < 0 ? static_cast<std::size_t>(-gap) : 0;
    previous = &placement;
  }
}

}  // namespace zorvane::sheet
