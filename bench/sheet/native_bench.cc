// Native throughput of the song engine over the benchmark corpus. Writes the corpus (songs
// separated by U+001E) to the path given, for the JavaScript half of the benchmark, and prints
// one JSON object of figures in MB/s on standard output.

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "sheet/parse_sheet.h"
#include "sheet/sheet_json.h"
#include "sheet/transpose_song_text.h"

namespace {

namespace sheet = zorvane::sheet;
// Seconds of processor time this thread has used. The machine is shared with other work, so
// wall time would measure the load as much as the engine.
double cpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr std::size_t kSongs = 2000;
constexpr char kSongSeparator = '\x1e';

// Best pass over the corpus, in MB per processor second: at least 5 passes and 1.5 s, at most
// 60 passes. The best pass is the one least disturbed by other work on the machine.
template <typename Work>
double throughput(const std::vector<std::string>& songs, std::size_t bytes, Work work) {
  volatile std::size_t sink = 0;
  double best = 1e30;
  const double start = cpuSeconds();
  for (int pass = 0; pass < 60; ++pass) {
    const double begin = cpuSeconds();
    std::size_t total = 0;
    for (const std::string& song : songs) total += work(song);
    const double end = cpuSeconds();
    sink = sink + total;
    best = std::min(best, end - begin);
    if (pass >= 4 && end - start > 1.5) break;
  }
  return static_cast<double>(bytes) / best / 1e6;
}

// The ceiling: only find the bracketed chords of every line, nothing else.
std::size_t extractBracketedChords(std::string_view song, std::vector<std::string_view>& chords) {
  chords.clear();
  const char* at = song.data();
  const char* end = at + song.size();
  while (const auto* open = static_cast<const char*>(std::memchr(at, '[', end - at))) {
    const auto* close = static_cast<const char*>(std::memchr(open + 1, ']', end - open - 1));
    if (!close) break;
    chords.emplace_back(open + 1, close - open - 1);
    at = close + 1;
  }
  return chords.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sheet-native-bench CORPUS_OUT\n";
    return 2;
  }
  const std::vector<std::string> songs = zorvane::bench::generateSongCorpus(kSongs);
  std::size_t bytes = 0;
  {
    std::ofstream out(argv[1], std::ios::binary);
    for (const std::string& song : songs) {
      out << song << kSongSeparator;
      bytes += song.size();
    }
    if (!out) {
      std::cerr << "sheet-native-bench: cannot write " << argv[1] << "\n";
      return 1;
    }
  }

  std::vector<std::string_view> chords;
  chords.reserve(1024);
  const double bare = throughput(
      songs, bytes, [&](const std::string& s) { return extractBracketedChords(s, chords); });
  const double parse = throughput(
      songs, bytes, [](const std::string& s) { return sheet::parseSheet(s).blocks().size(); });
  const double parseTransposed = throughput(
      songs, bytes, [](const std::string& s) { return sheet::parseSheet(s, 2).blocks().size(); });
  const double parseJson = throughput(songs, bytes, [](const std::string& s) {
    return sheet::toJson(sheet::parseSheet(s)).size();
  });
  const double transpose = throughput(
      songs, bytes, [](const std::string& s) { return sheet::transposeSongText(s, 2).size(); });

  std::printf(
      "{\"songs\":%zu,\"bytes\":%zu,\"bare\":%.1f,\"parse\":%.1f,\"parseTransposed\":%.1f,"
      "\"parseJson\":%.1f,\"transpose\":%.1f}\n",
      songs.size(), bytes, bare, parse, parseTransposed, parseJson, transpose);
  return 0;
}
