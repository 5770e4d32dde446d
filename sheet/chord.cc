/*
 * Reads chord names, writes them back, and moves them by semitones through a twelve-slot table of
 * note spellings. Transposing maps the root and the bass each to a slot with getIndexOfKey, adds
 * the semitones modulo 12, and writes the first spelling of the resulting slot. getIndexOfKey
 * answers from a table filled once by the same scan it falls back on for unusual input, so both
 * paths give the same slot.
 */
#include "sheet/chord.h"

#include <array>

#include "sheet/utf8.h"

namespace zorvane::sheet {
namespace {

constexpr KeySpelling kC{'C', std::nullopt}, kHSharp{'H', '#'};
constexpr KeySpelling kCSharp{'C', '#'}, kDFlat{'D', 'b'};
constexpr KeySpelling kD{'D', std::nullopt};
constexpr KeySpelling kDSharp{'D', '#'}, kEFlat{'E', 'b'};
constexpr KeySpelling kE{'E', std::nullopt}, kFFlat{'F', 'b'};
constexpr KeySpelling kF{'F', std::nullopt}, kESharp{'E', '#'};
constexpr KeySpelling kFSharp{'F', '#'}, kGFlat{'G', 'b'};
constexpr KeySpelling kG{'G', std::nullopt};
constexpr KeySpelling kGSharp{'G', '#'}, kAFlat{'A', 'b'};
constexpr KeySpelling kA{'A', std::nullopt};
constexpr KeySpelling kB{'B', std::nullopt}, kBFlat{'B', 'b'}, kASharp{'A', '#'};
constexpr KeySpelling kH{'H', std::nullopt}, kBSharp{'B', '#'};

// Each slot lists the spellings of one semitone, and its first entry is the one written out; a
// bare "B" sits in slot 10 and "H" in slot 11.
constexpr std::array kSlot0{kC, kHSharp};
constexpr std::array kSlot1{kCSharp, kDFlat};
constexpr std::array kSlot2{kD};
constexpr std::array kSlot3{kDSharp, kEFlat};
constexpr std::array kSlot4{kE, kFFlat};
constexpr std::array kSlot5{kF, kESharp};
constexpr std::array kSlot6{kFSharp, kGFlat};
constexpr std::array kSlot7{kG};
constexpr std::array kSlot8{kGSharp, kAFlat};
constexpr std::array kSlot9{kA};
constexpr std::array kSlot10{kB, kBFlat, kASharp};
constexpr std::array kSlot11{kH, kBSharp};

// Slots run upwards by semitone from C, so adding n to a slot index moves a note n semitones up.
constexpr std::array<ChordTransposer::KeySlot, 12> kKeys{
    kSlot0, kSlot1, kSlot2, kSlot3, kSlot4,  kSlot5,
    kSlot6, kSlot7, kSlot8, kSlot9, kSlot10, kSlot11,
};

// ASCII only, so the result does not depend on the locale.
char toUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// H counts as a note letter, in either case.
bool isNoteLetter(char c) { return (c >= 'A' && c <= 'H') || (c >= 'a' && c <= 'h'); }

// A capital 'B' right after a letter is taken as an accidental, not as the start of the suffix.
bool isAccidental(char c) { return c == '#' || c == 'b' || c == 'B'; }

// getIndexOfKey by the table scan itself.
int scanIndexOfKey(char base, std::optional<char> modifier) {
  int found = 0;
  for (int slot = 0; slot < 12; ++slot) {
    for (const KeySpelling& key : kKeys[slot]) {
      // A later match overwrites an earlier one, so the last matching slot wins, and no match
      // leaves slot 0.
      if (ChordTransposer::isChordEqualsKey(base, modifier, key)) found = slot;
    }
  }
  return found;
}

// The scan's answers for every pair a chord name can hold, computed once: transposition runs for
// every chord of every sheet.
struct IndexCache {
  // [letter - 'A'][no accidental, '#', 'b', 'B']
  std::array<std::array<int, 4>, 8> slots{};

  // 8 letters times 4 accidentals: 32 scans, done once.
  IndexCache() {
    constexpr std::array<std::optional<char>, 4> kAccidentals{std::nullopt, '#', 'b', 'B'};
    for (int letter = 0; letter < 8; ++letter) {
      for (int accidental = 0; accidental < 4; ++accidental) {
        slots[letter][accidental] =
            scanIndexOfKey(static_cast<char>('A' + letter), kAccidentals[accidental]);
      }
    }
  }
};

// The cache's column for an accidental; -1 for any other character, which sends getIndexOfKey to
// the scan.
int accidentalIndex(std::optional<char> modifier) {
  if (!modifier) return 0;
  switch (*modifier) {
    case '#':
      return 1;
    case 'b':
      return 2;
    case 'B':
      return 3;
    default:
      return -1;
  }
}

}  // namespace

std::optional<Chord> Chord::parse(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !isNoteLetter(text[i])) ++i;
  if (i == text.size()) return std::nullopt;

  Chord chord;
  chord.base = text[i++];
  if (i < text.size() && isAccidental(text[i])) chord.modifier = text[i++];

  const std::size_t suffixStart = i;
  // Byte steps are safe: '/' and the lead bytes of white space never occur inside a multi-byte
  // sequence.
  while (i < text.size() && text[i] != '/' && whiteSpaceLength(text, i) == 0) ++i;
  // An empty suffix stays nullopt, so toString adds nothing for it.
  if (i > suffixStart) chord.suffix = std::string(text.substr(suffixStart, i - suffixStart));

  // A bass is read only when '/' is followed directly by a letter; for "Am7/G#" that gives root A,
  // suffix "m7" and bass G#.
  if (i + 1 < text.size() && text[i] == '/' && isNoteLetter(text[i + 1])) {
    chord.bassBase = text[i + 1];
    if (i + 2 < text.size() && isAccidental(text[i + 2])) chord.bassModifier = text[i + 2];
  }
  return chord;
}

std::string Chord::toString() const {
  std::string name(1, base);
  if (modifier) name += *modifier;
  if (suffix) name += *suffix;
  if (bassBase) {
    name += '/';
    name += *bassBase;
    if (bassModifier) name += *bassModifier;
  }
  return name;
}

Chord Chord::clone() const { return *this; }

std::span<const ChordTransposer::KeySlot, 12> ChordTransposer::keys() { return kKeys; }

bool ChordTransposer::isChordEqualsKey(char base, std::optional<char> modifier,
                                       const KeySpelling& key) {
  return toUpperAscii(base) == key.letter && modifier == key.accidental;
}

int ChordTransposer::getIndexOfKey(char base, std::optional<char> modifier) {
  // A function-local static, built on the first call and thread-safe since C++11.
  static const IndexCache cache;
  const char letter = toUpperAscii(base);
  const int accidental = accidentalIndex(modifier);
  if (letter < 'A' || letter > 'H' || accidental < 0) return scanIndexOfKey(base, modifier);
  return cache.slots[letter - 'A'][accidental];
}

KeySpelling ChordTransposer::getKeyByIndex(int index) {
  // The second modulo lifts negative remainders: -1 % 12 is -1, and (-1 + 12) % 12 is 11.
  return kKeys[((index % 12) + 12) % 12].front();
}

std::optional<KeySpelling> ChordTransposer::transposeBaseAndModifier(std::optional<char> base,
                                                                     std::optional<char> modifier,
                                                                     int semitones) {
  if (!base) return std::nullopt;
  // Reduced first so that no transposition, however large, overflows the sum.
  return getKeyByIndex(getIndexOfKey(*base, modifier) + semitones % 12);
}

Chord& ChordTransposer::transpose(Chord& chord, int semitones) {
  // A chord always has a root, so this call never returns nullopt.
  const KeySpelling root = *transposeBaseAndModifier(chord.base, chord.modifier, semitones);
  chord.base = root.letter;
  chord.modifier = root.accidental;
  // A chord without a bass keeps its bass fields as they are.
  if (const auto bass = transposeBaseAndModifier(chord.bassBase, chord.bassModifier, semitones)) {
    chord.bassBase = bass->letter;
    chord.bassModifier = bass->accidental;
  }
  return chord;
}

std::optional<std::string> transposeChordName(std::string_view text, int semitones) {
  std::optional<Chord> chord = Chord::parse(text);
  if (!chord) return std::nullopt;
  // For example, "Am7/G#" up 2: A is in slot 9 and moves to 11, written "H"; G# is in slot 8 and
  // moves to 10, written "B"; the result is "Hm7/B".
  return ChordTransposer::transpose(*chord, semitones).toString();
}

}  // namespace zorvane::sheet
