#include "sheet/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
      {"\xC0\xAF", r + r},                  // overlong
      {"\xED\xA0\x80", r + r + r},          // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {"\xF0\x9F\x98", r},
      {"\x80\x80", r + r},
      {"0123456789\xFF"
       "abcdefgh",
       "0123456789" + r + "abcdefgh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toValidUtf8(c.bytes), c.expected);
    EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.expected);
    EXPECT_TRUE(isValidUtf8(toValidUtf8(c.bytes)));
  }
}

// The validator checks eight bytes at a time; sequences that cross word boundaries, stray
// continuations and overlong leads in every position are compared with the repairing reader.
TEST(Utf8, ValidationAgreesWithRepairOnMixedBytes) {
  const unsigned char alphabet[] = {'a',  '[',  0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xC5, 0xDF, 0xE0,
                                    0xE2, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xA0, 0x9F, 0x8F, 0xFF};
  std::uint64_t state = 42;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>(state >> 33);
  };
  for (int round = 0; round < 50000; ++round) {
    std::string bytes(next() % 40, 'a');
    for (char& c : bytes) {
      // Mostly ASCII and accented letters, as in songs, with rarer odd bytes.
      const std::size_t pick = next() % 20;
      if (pick < 10) continue;
      if (pick < 19) {
        c = '\xC5';
        continue;
      }
      c = static_cast<char>(alphabet[next() % sizeof alphabet]);
    }
    // Give most \xC5 leads their continuation, so that valid texts come up often.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
      if (bytes[i] == '\xC5' && next() % 4 != 0) bytes[i + 1] = '\xA1';
    }
    ASSERT_EQ(isValidUtf8(bytes), toValidUtf8(bytes) == bytes) << testing::PrintToString(bytes);
  }
}

TEST(Utf8, CountsCodePointsAndRecognisesWhiteSpace) {
  EXPECT_EQ(countCodePoints("a\xC5\x99\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
  for (const std::string blank :
       {"", " \t\r\n\v\f", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80\xE2\x80\x8A",
        "\xE2\x80\xA8\xE2\x80\xA9", "\xE2\x80\xAF\xE2\x81\x9F", "\xE3\x80\x80", "\xEF\xBB\xBF"}) {
    EXPECT_TRUE(isBlank(blank)) << blank;
  }
  for (const std::string text : {"x", " \xC2\xA1", "\xE2\x80\x8B", "\xC2\x85", "\xE2\x80"}) {
    EXPECT_FALSE(isBlank(text)) << text;
  }
}

}  // namespace
}  // namespace zorvane::sheet
