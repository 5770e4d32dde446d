/*
 * Checks transposeSongText against a table of texts, semitone shifts and expected outputs,
 * covering comma lists, brackets that name no chord, directive lines, brackets left open and
 * invalid UTF-8.
 */
#include "sheet/transpose_song_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane::sheet {
namespace {

// The third case traces as A+3 = C and G#+3 = B, which is written as "H", just as "[Hm]" by -1
// gives "[Bm]"; "[C,,G]" keeps its empty middle part as "[]".
TEST(TransposeSongText, RewritesEveryBracketedChordName) {
  const struct {
    std::string text;
    int semitones;
    std::string expected;
  } cases[] = {
      {"[C,G]", 2, "[D][A]"},
      {"[C,G] la\n[Db]x", 0, "[C,G] la\n[Db]x"},
      {"[Am7/G#] text [Db]", 3, "[Cm7/H] text [E]"},
      {"[C/E]a", 1, "[C#/F]a"},
      {"[x] [%] []", 5, "[x] [%] []"},
      {"[C,,G]", 2, "[D][][A]"},
      {"[x,C]", 2, "[x][D]"},
      {"[N.C.]", 2, "[D.]"},
      {"{soc: [C]}\n{c: play [G] twice}", 1, "{soc: [C#]}\n{c: play [G#] twice}"},
      {"[Hm]\xC5\xA1[B]", -1, "[Bm]\xC5\xA1[A]"},
      {"a [C\nla, la]", 2, "a [C\nla, la]"},  // a pair never runs across lines
      {"[C", 2, "[C"},
      {"]C[", 2, "]C["},
      {"[C]\xFF", 2, "[D]\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(transposeSongText(c.text, c.semitones), c.expected)
        << c.text << " by " << c.semitones;
  }
}

}  // namespace
}  // namespace zorvane::sheet
