/*
 * Generates song texts marked up with brace directives and bracketed chords, entirely from one
 * fixed-seed generator. generateSongCorpus creates that generator and hands it down through
 * generateSong, appendBlock and appendLyricLine, which all append into one string. Each song draws
 * one chord progression and passes its six chords down. Every choice consumes draws in a fixed
 * order, so adding, removing or reordering a draw anywhere changes every later song.
 */
#include "corpus.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zorvane::bench {
namespace {

// xorshift64*: small, fast and the same everywhere (the standard distributions are not).
class Random {
 public:
  // The seed must be nonzero: xorshift keeps a zero state at zero forever.
  explicit Random(std::uint64_t seed) : state_(seed) {}

  // A bound of 0 would divide by zero, and no caller passes one.
  std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
  // True for 85 of the 100 outcomes 0..99 when percent is 85.
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

  template <typename Table>
  const auto& pick(const Table& table) {
    return table[below(table.size())];
  }

 private:
  // The state keeps the shifted value, and only the returned value is multiplied.
  std::uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }

  std::uint64_t state_;
};

// The words are UTF-8, so most with diacritics take more bytes than letters.
constexpr std::array<std::string_view, 64> kWords{
    "když",   "jsem",   "šel",       "přes",     "pole",  "večer",    "domů",   "zpívala",
    "řeka",   "tichou", "píseň",     "srdce",    "mé",    "bije",     "jen",    "pro",
    "tebe",   "láska",  "žluťoučký", "kůň",      "úpěl",  "ďábelské", "ódy",    "noc",
    "je",     "dlouhá", "a",         "hvězdy",   "září",  "nad",      "městem", "čekám",
    "na",     "tvůj",   "hlas",      "vítr",     "nese",  "vůni",     "léta",   "cesta",
    "vede",   "dál",    "za",        "horizont", "kde",   "slunce",   "spí",    "ráno",
    "přijde", "zas",    "mlýn",      "se",       "točí",  "v",        "údolí",  "třešně",
    "kvetou", "u",      "studánky",  "dívka",    "česká", "písnička", "zní",    "ještě",
};

// Chord progressions by key, spelled as song writers do (flats, "B", "H", slash chords).
constexpr std::array<std::array<std::string_view, 6>, 8> kProgressions{{
    {"C", "Am", "F", "G", "Dm7", "G7"},
    {"G", "Em", "C", "D", "Am7", "D/F#"},
    {"D", "Hm", "G", "A", "Em", "A7"},
    {"Am", "Dm", "E7", "C", "G", "F"},
    {"E", "C#m", "A", "H7", "F#m", "Hsus4"},
    {"F", "Dm", "B", "C7", "Gm", "Bb"},
    {"Em", "Am", "H7", "G", "D", "Cmaj7"},
    {"Eb", "Cm", "Ab", "Bb", "Fm7", "Gm"},
}};

constexpr std::array<std::string_view, 6> kComments{
    "Repeat twice", "Předehra: kytara sólo", "Ritardando", "Mezihra", "Dohra 2×", "Zpívají všichni",
};

void appendLyricLine(Random& random, const std::array<std::string_view, 6>& chords,
                     std::string& song) {
  // Each line has 4 to 8 words and, on 85% of lines, 2 to 5 chords to place.
  const std::size_t words = 4 + random.below(5);
  std::size_t chordsLeft = random.chance(85) ? 2 + random.below(4) : 0;
  for (std::size_t w = 0; w < words; ++w) {
    if (w > 0) song += ' ';
    const std::size_t wordsLeft = words - w;
    // Once the words left are no more than the chords left, every remaining word takes one. For
    // example, with 6 words and 3 chords unplaced at w = 3, the last three words each get one. A
    // word never takes more than one chord this way, so with 5 chords over 4 words one goes
    // unplaced.
    if (chordsLeft > 0 && (wordsLeft <= chordsLeft || random.chance(55))) {
      song += '[';
      song += random.pick(chords);
      // This draw is made for every placed chord, even when it fails.
      if (random.chance(2)) {  // now and then two chords on one syllable: "[C,G]"
        song += ',';
        song += random.pick(chords);
      }
      song += ']';
      --chordsLeft;
    }
    song += random.pick(kWords);
    // Never after the last word of the line.
    if (w + 1 < words && random.chance(8)) song += ',';
  }
  song += '\n';
}

void appendBlock(Random& random, const std::array<std::string_view, 6>& chords,
                 std::string_view open, std::string_view close, std::size_t lines,
                 std::string& song) {
  // Each block is laid out as the opening directive line, the lyric lines, the closing directive
  // line and a blank line.
  song += open;
  song += '\n';
  for (std::size_t i = 0; i < lines; ++i) appendLyricLine(random, chords, song);
  song += close;
  song += "\n\n";
}

std::string generateSong(Random& random) {
  const auto& chords = random.pick(kProgressions);
  std::string song;
  song.reserve(2048);
  if (random.chance(30)) song += "{title: Píseň o " + std::string(random.pick(kWords)) + "}\n";
  if (random.chance(40)) {
    // The intro line plays chords 0, 3 and 0 of the progression.
    song += "{c: " + std::string(random.pick(kComments)) + "}\n[" + std::string(chords[0]) + "] [" +
            std::string(chords[3]) + "] [" + std::string(chords[0]) + "]\n\n";
  }
  // Each song has 3 to 5 verses of 4 to 6 lines.
  const std::size_t verses = 3 + random.below(3);
  for (std::size_t verse = 1; verse <= verses; ++verse) {
    appendBlock(random, chords, "{sov: " + std::to_string(verse) + "}", "{eov}",
                4 + random.below(3), song);
    // Only verse 1 is followed by the chorus written out (4 lines); later verses refer back to it
    // with {chorus} in 70% of cases, or else add a comment.
    if (verse == 1) {
      appendBlock(random, chords, random.chance(50) ? "{soc}" : "{start_of_chorus: R}", "{eoc}", 4,
                  song);
    } else {
      song += random.chance(70) ? "{chorus}\n\n"
                                : "{c: " + std::string(random.pick(kComments)) + "}\n\n";
    }
    // A bridge can only follow verse 2.
    if (verse == 2 && random.chance(35)) appendBlock(random, chords, "{sob}", "{eob}", 2, song);
  }
  // Each song ends with one lyric line outside any block.
  appendLyricLine(random, chords, song);
  return song;
}

}  // namespace

std::vector<std::string> generateSongCorpus(std::size_t count) {
  // Because draws are sequential, the first k songs of generateSongCorpus(n) equal
  // generateSongCorpus(k) for any n ≥ k.
  Random random(0x5EED'50C6'C0DEULL);
  std::vector<std::string> songs;
  songs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) songs.push_back(generateSong(random));
  return songs;
}

}  // namespace zorvane::bench
