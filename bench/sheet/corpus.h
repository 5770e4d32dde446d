// A deterministic corpus of realistic song texts for the song-engine benchmarks: Czech lyrics
// with diacritics, verses, choruses, bridges, comments and references, 2-5 chords on most lines.

#ifndef ZORVANE_BENCH_SHEET_CORPUS_H_
#define ZORVANE_BENCH_SHEET_CORPUS_H_

#include <cstddef>
#include <string>
#include <vector>

namespace zorvane::bench {

/// `count` song texts, the same on every machine and every run.
std::vector<std::string> generateSongCorpus(std::size_t count);

}  // namespace zorvane::bench

#endif  // ZORVANE_BENCH_SHEET_CORPUS_H_
