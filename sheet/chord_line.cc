// One lyric line: its bracketed chords taken out and placed on the characters they stand on.

#include <cstdint>
#include <cstring>

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {

void splitChordChars(std::string_view line, std::string& lyrics, std::vector<ChordPlacement>& placements) {
  // The lyrics are never longer than the line: written in place, then cut to length.
  const std::size_t start = lyrics.size();
  lyrics.resize(start + line.size());
  char* const out = lyrics.data() + start;
  std::size_t written = 0;
  std::size_t lyricLength = 0;  // in code points
  std::size_t i = 0;
  while (i < line.size()) {
    // Plain characters ("]" included) go to the lyrics as they are. A byte loop: the runs
    // between chords are short, shorter than it takes a library search and copy to pay off.
    const char c = line[i];
    if (c != '[') {
      out[written++] = c;
      lyricLength += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      ++i;
      continue;
    }
    // A chord: everything up to the next "]" (or the line's end), further "]" dropped, then the
    // one character it stands on, which may be missing at the end of the line.
    std::size_t close = i + 1;
    while (close < line.size() && line[close] != ']') ++close;
    if (close > i + 1) placements.push_back(ChordPlacement{line.substr(i + 1, close - i - 1), lyricLength, 0, 0});
    i = close;
    while (i < line.size() && line[i] == ']') ++i;
    if (i < line.size()) {
      do {
        out[written++] = line[i++];
      } while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80);
      ++lyricLength;
    }
  }
  lyrics.resize(start + written);
}

void placeChords(std::span<ChordPlacement> placements) {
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
