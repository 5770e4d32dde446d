/*
 * Table tests for Chord::parse, toString and clone, and for ChordTransposer: the twelve-slot key
 * table, lookups of letter and accidental pairs, the modulo-12 wrap of indices and transposition
 * of root and bass. Table cases are checked with EXPECT inside loops, so one failing case does not
 * hide the rest, and each streams its input to name itself in the failure. makeChord keeps the
 * expected values short by defaulting the bass fields to absent.
 */
#include "sheet/chord.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::sheet {
namespace {

using Accidental = std::optional<char>;

// Fields in order: base, modifier, suffix, bass base, bass modifier; the bass pair defaults to
// absent for chords with no slash.
Chord makeChord(char base, Accidental modifier, std::optional<std::string> suffix,
                Accidental bassBase = std::nullopt, Accidental bassModifier = std::nullopt) {
  return Chord{base, modifier, std::move(suffix), bassBase, bassModifier};
}

// Covers lower-case letters, slash basses, where suffixes end, and texts that yield nullopt,
// including the empty text.
TEST(ChordParse, ReadsTheFirstChordNameInTheText) {
  const struct {
    std::string text;
    std::optional<Chord> expected;
  } cases[] = {
      {"Am7/G#", makeChord('A', {}, "m7", 'G', '#')},
      {"C7b9", makeChord('C', {}, "7b9")},
      {"Ebm7", makeChord('E', 'b', "m7")},
      {" C ", makeChord('C', {}, {})},
      {"N.C.", makeChord('C', {}, ".")},
      {"Riff", makeChord('f', {}, "f")},
      {"C/X", makeChord('C', {}, {})},
      {"C/", makeChord('C', {}, {})},
      {"BB", makeChord('B', 'B', {})},
      {"bb", makeChord('b', 'b', {})},
      {"am", makeChord('a', {}, "m")},
      {"c/e", makeChord('c', {}, {}, 'e')},
      {"C/Bb", makeChord('C', {}, {}, 'B', 'b')},
      {"D/F#m", makeChord('D', {}, {}, 'F', '#')},
      {"C7(b5", makeChord('C', {}, "7(b5")},
      {"b9)", makeChord('b', {}, "9)")},
      {"Cmaj7 (riff)", makeChord('C', {}, "maj7")},
      {"C\xC2\xA0m", makeChord('C', {}, {})},  // no-break space ends the suffix
      {"Cm\xF0\x9F\x98\x80", makeChord('C', {}, "m\xF0\x9F\x98\x80")},
      {"x", std::nullopt},
      {"%", std::nullopt},
      {"", std::nullopt},
      {"\xC3\x89", std::nullopt},  // É is no note letter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Chord::parse(c.text), c.expected) << c.text;
  }
}

TEST(ChordParse, ToStringWritesTheFieldsAndCloneCopiesThem) {
  // Parsed out of surrounding words; toString writes the fields back as read, keeping the
  // lower-case bass.
  const Chord chord = *Chord::parse("x Ebm7/bb y");
  EXPECT_EQ(chord.toString(), "Ebm7/bb");
  EXPECT_EQ(chord.clone(), chord);
  EXPECT_EQ(makeChord('a', {}, {}).toString(), "a");
}

TEST(ChordTransposer, EverySpellingOfTheKeyTableFindsItsSlot) {
  const auto keys = ChordTransposer::keys();
  const std::vector<std::vector<std::string>> expected = {
      {"C", "H#"},  {"C#", "Db"}, {"D"},        {"D#", "Eb"}, {"E", "Fb"},       {"F", "E#"},
      {"F#", "Gb"}, {"G"},        {"G#", "Ab"}, {"A"},        {"B", "Bb", "A#"}, {"H", "B#"},
  };
  // The table always has twelve slots, one per semitone.
  ASSERT_EQ(keys.size(), 12u);
  for (int slot = 0; slot < 12; ++slot) {
    std::vector<std::string> written;
    for (const KeySpelling& key : keys[slot]) {
      written.push_back(std::string(1, key.letter) +
                        (key.accidental ? std::string(1, *key.accidental) : ""));
      // Each spelling must map back to its own slot, and the lower-case letter (shifted by 'a' -
      // 'A') to the same slot.
      EXPECT_EQ(ChordTransposer::getIndexOfKey(key.letter, key.accidental), slot);
      const char lower = static_cast<char>(key.letter - 'A' + 'a');
      EXPECT_EQ(ChordTransposer::getIndexOfKey(lower, key.accidental), slot);
      EXPECT_TRUE(ChordTransposer::isChordEqualsKey(lower, key.accidental, key));
    }
    EXPECT_EQ(written, expected[slot]) << "slot " << slot;
    // getKeyByIndex gives the first spelling of a slot, so slot 1 shows "C#", never "Db".
    EXPECT_EQ(ChordTransposer::getKeyByIndex(slot), keys[slot].front());
  }
}

TEST(ChordTransposer, UnlistedPairsCountAsSlotZero) {
  // Pairs absent from the table, and letters outside it, give slot 0 rather than failing, so "Cb"
  // does not land on the slot of "H".
  EXPECT_EQ(ChordTransposer::getIndexOfKey('C', 'b'), 0);
  EXPECT_EQ(ChordTransposer::getIndexOfKey('H', 'b'), 0);
  EXPECT_EQ(ChordTransposer::getIndexOfKey('B', 'B'), 0);
  EXPECT_EQ(ChordTransposer::getIndexOfKey('X', std::nullopt), 0);
  EXPECT_FALSE(ChordTransposer::isChordEqualsKey('B', 'B', KeySpelling{'B', 'b'}));
  EXPECT_FALSE(ChordTransposer::isChordEqualsKey('C', '#', KeySpelling{'C', std::nullopt}));
}

TEST(ChordTransposer, KeyIndicesWrapModuloTwelve) {
  // -1 and -13 both wrap to slot 11, and 12 wraps to slot 0.
  EXPECT_EQ(ChordTransposer::getKeyByIndex(-1), (KeySpelling{'H', std::nullopt}));
  EXPECT_EQ(ChordTransposer::getKeyByIndex(12), (KeySpelling{'C', std::nullopt}));
  EXPECT_EQ(ChordTransposer::getKeyByIndex(-13), (KeySpelling{'H', std::nullopt}));
  // The expected slot comes from C++'s truncating %, which is negative for INT_MIN, lifted by 12;
  // the transposer must agree without overflowing.
  EXPECT_EQ(ChordTransposer::getKeyByIndex(INT_MIN),
            ChordTransposer::getKeyByIndex(INT_MIN % 12 + 12));
  // With no base there is nothing to transpose, whatever the modifier.
  EXPECT_EQ(ChordTransposer::transposeBaseAndModifier(std::nullopt, '#', 3), std::nullopt);
  EXPECT_EQ(ChordTransposer::transposeBaseAndModifier('H', std::nullopt, INT_MAX),
            ChordTransposer::getKeyByIndex(11 + INT_MAX % 12));
}

// Shows the output spelling: sharps, except "B" and "H" for the last two slots; lower-case roots
// come out capitalised; 0 still re-spells "Db" to "C#"; 14 and -10 match 2.
TEST(ChordTransposer, TransposesRootAndBassAndRespells) {
  const struct {
    std::string written;
    int semitones;
    std::string shown;
  } cases[] = {
      {"C", 2, "D"},     {"Am7/G#", 3, "Cm7/H"}, {"Hm", 1, "Cm"},     {"B", 1, "H"},
      {"F#7", -7, "H7"}, {"Ebm7", 0, "D#m7"},    {"C/G", -1, "H/F#"}, {"C/E", 1, "C#/F"},
      {"Db", 0, "C#"},   {"Bb", 0, "B"},         {"A#", 0, "B"},      {"Fb", 0, "E"},
      {"E#", 0, "F"},    {"B#", 0, "H"},         {"am", 0, "Am"},     {"Cb", 0, "C"},
      {"Hb", 0, "C"},    {"C", 14, "D"},         {"C", -10, "D"},     {"C", INT_MIN, "E"},
  };
  for (const auto& c : cases) {
    Chord chord = *Chord::parse(c.written);
    EXPECT_EQ(ChordTransposer::transpose(chord, c.semitones).toString(), c.shown)
        << c.written << " by " << c.semitones;
    // transpose changes the chord it is given as well as returning it.
    EXPECT_EQ(chord.toString(), c.shown) << "transposes in place";
    EXPECT_EQ(transposeChordName(c.written, c.semitones), c.shown);
  }
  // A text with no chord name gives nullopt, not the text.
  EXPECT_EQ(transposeChordName("x", 2), std::nullopt);
}

}  // namespace
}  // namespace zorvane::sheet
