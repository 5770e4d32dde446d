#include "sheet/utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace zorvane::sheet {
namespace {

constexpr const char* kFFFD = "\xEF\xBF\xBD";

TEST(Utf8, ReplacesEachMaximalIllFormedSubpart) {
  const std::string r = kFFFD;
  const struct {
    std::string bytes, expected;
  } cases[] = {
      {"plain ascii", "plain ascii"},
      {"\xC5\x99\xF0\x9F\x98\x80", "\xC5\x99\xF0\x9F\x98\x80"},
      {"\xFF", r},
      {"a\xC3", "a" + r},
      {"\xE2\x82x", r + "x"},
      {"\xC0\xAF", r + r},                    // overlong
      {"\xED\xA0\x80", r + r + r},            // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},    // past U+10FFFF
      {"\xF0\x9F\x98", r},
      {"\x80\x80", r + r},
      {"0123456789\xFF" "abcdefgh", "0123456789" + r + "abcdefgh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toValidUtf8(c.bytes), c.expected);
    EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.expected);
    EXPECT_TRUE(isValidUtf8(toValidUtf8(c.bytes)));
  }
}

TEST(Utf8, CountsCodePointsAndRecognisesWhiteSpace) {
  EXPECT_EQ(countCodePoints("a\xC5\x99\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
  for (const std::string blank : {"", " \t\r\n\v\f", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80\xE2\x80\x8A",
                                  "\xE2\x80\xA8\xE2\x80\xA9", "\xE2\x80\xAF\xE2\x81\x9F", "\xE3\x80\x80",
                                  "\xEF\xBB\xBF"}) {
    EXPECT_TRUE(isBlank(blank)) << blank;
  }
  for (const std::string text : {"x", " \xC2\xA1", "\xE2\x80\x8B", "\xC2\x85", "\xE2\x80"}) {
    EXPECT_FALSE(isBlank(text)) << text;
  }
}

}  // namespace
}  // namespace zorvane::sheet
