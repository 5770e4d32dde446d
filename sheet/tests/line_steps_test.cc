// The text and line steps of the parser on their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/parse_steps.h"

namespace zorvane::sheet {
namespace {

// "[C,,G]" shows an empty item becoming "[]"; "[],x]" is unchanged because its pair holds nothing,
// and "[C,G" because it has no closing bracket.
TEST(NormalizeChordLists, SeparatesAdjacentChordsAndSplitsLists) {
  const struct {
    std::string text, expected;
  } cases[] = {
      {"[C][G]la", "[C] [G]la"},
      {"][][", "] [] ["},
      {"[C,G]la, la", "[C] [G]la, la"},
      {"[C,,G]", "[C] [] [G]"},
      {"[],x]", "[],x]"},
      {"[C,G", "[C,G"},
      {"[a[b,c]", "[a[b] [c]"},
      {"{c: [C,G]}", "{c: [C] [G]}"},
      {"[C\nla, la]", "[C\nla] [ la]"},  // a pair is "[" and the next "]" of the whole text
  };
  for (const auto& c : cases) EXPECT_EQ(normalizeChordLists(c.text), c.expected) << c.text;
}

TEST(SplitLines, EmptiesBlankLinesAndKeepsOthersAsWritten) {
  // A line of only white space comes out empty; "\tb\r" keeps its tab and carriage return, and the
  // text's final line feed leaves a trailing empty line.
  const std::vector<std::string_view> expected{"a", "", "\tb\r", "", ""};
  EXPECT_EQ(splitLines("a\n \xE3\x80\x80\n\tb\r\n\r\n"), expected);
  // The empty text is one empty line, not none.
  EXPECT_EQ(splitLines(""), std::vector<std::string_view>{""});
}

TEST(SplitChordChars, PlacesEachChordOnTheCharacterAfterItsBracket) {
  const struct {
    std::string line;
    std::string lyrics;
    std::vector<std::pair<std::string, std::size_t>> chords;
  } cases[] = {
      {"[C]Hello [G]world", "Hello world", {{"C", 0}, {"G", 6}}},
      {"[C]]x", "x", {{"C", 0}}},
      {"a]b", "a]b", {}},
      {"[]la", "la", {}},
      {"la [C", "la ", {{"C", 3}}},
      {"[a[b]c", "c", {{"a[b", 0}}},
      {"[C][G]", "[G]", {{"C", 0}}},  // unnormalised, the "[" after a chord is its character
      {"[C]", "", {{"C", 0}}},
      {"\xC5\x99[Ami]\xC3\xAD x[ G ]", "\xC5\x99\xC3\xAD x", {{"Ami", 1}, {" G ", 4}}},
  };
  for (const auto& c : cases) {
    // Both outputs start non-empty, so the test also checks that splitChordChars appends; the
    // placeholder at index 0 is skipped below.
    std::string lyrics = "earlier ";
    std::vector<ChordPlacement> placements{{"X", 0, 0, 0}};
    splitChordChars(c.line, lyrics, placements);
    EXPECT_EQ(lyrics, "earlier " + c.lyrics) << c.line;
    std::vector<std::pair<std::string, std::size_t>> chords;
    for (std::size_t i = 1; i < placements.size(); ++i)
      chords.emplace_back(placements[i].chord, placements[i].position);
    EXPECT_EQ(chords, c.chords) << c.line;
  }
}

TEST(PlaceChords, CarriesTheDebtOfLongNamesIntoTheNextGap) {
  std::vector<ChordPlacement> placements{{"Cmaj7", 0, 9, 9},
                                         {"G", 2, 0, 0},
                                         {"Am", 7, 0, 0},
                                         {"H\xF0\x9F\x98\x80", 8, 0, 0},
                                         {"E", 11, 0, 0}};
  placeChords(placements);
  // Stale offsets on the first chord are overwritten. G at 2 sits inside "Cmaj7" (0 to 5), so it
  // owes 3; pushed to 5, it ends at 6, leaving Am at 7 a gap of 1; Am ends at 9, so the fourth
  // name owes 1; lengths count code points, which leaves E neither offset nor debt.
  const std::vector<ChordPlacement> expected{{"Cmaj7", 0, 0, 0},
                                             {"G", 2, 0, 3},
                                             {"Am", 7, 1, 0},
                                             {"H\xF0\x9F\x98\x80", 8, 0, 1},
                                             {"E", 11, 0, 0}};
  EXPECT_EQ(placements, expected);
}

TEST(OnlyChords, HoldsForBlankLyricsAndForNoLines) {
  // No lines at all count as only chords.
  EXPECT_TRUE(isOnlyChords({}));
  EXPECT_TRUE(isOnlyChords(std::vector<SheetLine>{{{}, " "}, {{}, "\t\xC2\xA0"}}));
  EXPECT_FALSE(isOnlyChords(std::vector<SheetLine>{{{}, " "}, {{}, " x"}}));
}

TEST(ChordSpeller, TransposesEachNameAndListsTheDistinctShownNames) {
  std::vector<ChordPlacement> first{{"Db", 0, 0, 0}, {"x", 1, 0, 0}, {"C#", 2, 0, 0}};
  std::vector<ChordPlacement> second{{"Db", 0, 0, 0}, {"Bb7", 3, 0, 0}, {"A#7", 5, 0, 0}};
  // At +2, "Db" and "C#" both show "D#", and "Bb7" and "A#7" both show "C7"; "x" stays as written.
  // shownNames lists each shown name once, in first-appearance order across both calls.
  ChordSpeller speller(2);
  speller.respell(first);
  speller.respell(second);
  const auto names = [](const std::vector<ChordPlacement>& placements) {
    std::vector<std::string_view> shown;
    for (const ChordPlacement& placement : placements) shown.push_back(placement.chord);
    return shown;
  };
  EXPECT_EQ(names(first), (std::vector<std::string_view>{"D#", "x", "D#"}));
  EXPECT_EQ(names(second), (std::vector<std::string_view>{"D#", "C7", "C7"}));
  const auto shown = speller.shownNames();
  EXPECT_EQ(std::vector<std::string_view>(shown.begin(), shown.end()),
            (std::vector<std::string_view>{"D#", "x", "C7"}));
}

// 5000 distinct names, each placed twice; both copies of a name show the same result, and the list
// holds each shown name once.
TEST(ChordSpeller, StaysLinearWithManyDistinctNames) {
  std::vector<std::string> written;
  for (int i = 0; i < 5000; ++i) written.push_back("C" + std::to_string(i));
  std::vector<ChordPlacement> placements;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : written) placements.push_back({name, 0, 0, 0});
  }
  ChordSpeller speller(1);
  speller.respell(placements);
  EXPECT_EQ(speller.shownNames().size(), written.size());
  EXPECT_EQ(placements[4999].chord, "C#4999");
  EXPECT_EQ(placements[9999].chord, "C#4999");
}

}  // namespace
}  // namespace zorvane::sheet
