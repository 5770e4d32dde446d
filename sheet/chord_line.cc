// One lyric line: its bracketed chords taken out and placed on the characters they stand on.

#include <cstdint>
#include <cstring>

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"
#include "sheet/word_scan.h"

namespace zorvane::sheet {

namespace {

// How many of the lowest `count` bytes of `word` start a code point.
std::size_t codePointsIn(std::uint64_t word, std::size_t count) {
  const std::uint64_t kept = count == 8 ? ~0ULL : (1ULL << (8 * count)) - 1;
  return count - countMarks(markContinuations(word) & kept);
}

}  // namespace

void splitChordChars(std::string_view line, std::string& lyrics,
                     std::vector<ChordPlacement>& placements) {
  // The lyrics are never longer than the line: written in place, then cut to length. Output
  // never runs ahead of input, so a word copied whole from the line always fits.
  const std::size_t start = lyrics.size();
  lyrics.resize(start + line.size());
  char* const out = lyrics.data() + start;
  std::size_t written = 0;
  std::size_t lyricLength = 0;  // in code points
  std::size_t i = 0;
  while (i < line.size()) {
    // Plain characters ("]" included) go to the lyrics as they are, eight at a time.
    if (i + 8 <= line.size()) {
      const std::uint64_t word = loadWord(line.data() + i);
      std::memcpy(out + written, &word, 8);
      const std::size_t plain = firstMarked(markBytes(word, '['));
      written += plain;
      lyricLength += codePointsIn(word, plain);
      i += plain;
      if (plain == 8) continue;
    } else if (line[i] != '[') {
      lyricLength += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
      out[written++] = line[i++];
      continue;
    }
    // A chord: everything up to the next "]" (or the line's end), further "]" dropped, then the
    // one character it stands on, which may be missing at the end of the line.
    std::size_t close = i + 1;
    std::uint64_t closes = 0;
    if (close + 8 <= line.size()) {  // chord names are short: most end within the next word
      closes = markBytes(loadWord(line.data() + close), ']');
    }
    if (closes != 0) {
      close += firstMarked(closes);
    } else {
      while (close < line.size() && line[close] != ']') ++close;
    }
    if (close > i + 1)
      placements.push_back(ChordPlacement{line.substr(i + 1, close - i - 1), lyricLength, 0, 0});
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
