// parseSheet against the shared table of cases (also run against the WebAssembly build by the
// interface's tests), plus what a JSON table cannot hold: invalid UTF-8 and exact output bytes.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <string>

#include "sheet/parse_sheet.h"
#include "sheet/sheet_json.h"

namespace zorvane::sheet {
namespace {

namespace json = boost::json;

// Reads the table file named by ZORVANE_SHEET_CASES as raw bytes. as_array throws unless the top
// level is a JSON array, and a file that fails to open leaves the text empty, which json::parse
// rejects by throwing.
json::array loadCases() {
  std::ifstream file(ZORVANE_SHEET_CASES, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(text.str()).as_array();
}

TEST(ParseSheet, AnswersEveryCaseOfTheSharedTable) {
  const json::array cases = loadCases();
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(cases.empty());
  for (const json::value& entry : cases) {
    const json::object& c = entry.as_object();
    const std::string text(c.at("text").as_string());
    // The table stores transpositions as JSON integers, read as int64 and narrowed to int.
    const int transposition = static_cast<int>(c.at("transposition").as_int64());
    const std::string produced = toJson(parseSheet(text, transposition));
    // Compared as values and as bytes: the table is written in the same member order.
    EXPECT_EQ(json::parse(produced), c.at("expected")) << c.at("name").as_string();
    // json::serialize writes no white space, so toJson must write none either for the bytes to
    // match.
    EXPECT_EQ(produced, json::serialize(c.at("expected"))) << c.at("name").as_string();
  }
}

// lastPosition counts code points of the repaired lyrics. For "[C]\xFF\xFE la[G]" each of the two
// bad bytes becomes one U+FFFD, so G sits after 2 + 3 = 5 code points. The lone lead \xE2 before
// "[" ends as a one-byte subpart, so the bracket still opens a chord at position 1.
TEST(ParseSheet, ReadsInvalidUtf8AsReplacementCharacters) {
  const struct {
    std::string text;
    std::string lyrics;
    std::size_t lastPosition;
  } cases[] = {
      {"[C]\xFF\xFE la[G]", "\xEF\xBF\xBD\xEF\xBF\xBD la", 5},
      {"ab\xE2\x82[G]", "ab\xEF\xBF\xBD", 3},  // truncated sequence: one replacement
      {"x\xF0\x9F[G]", "x\xEF\xBF\xBD", 2},
      {"\xE2[G]x", "\xEF\xBF\xBDx", 1},  // the bracket is not swallowed
      {"\xED\xA0\x80[G]", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},  // encoded surrogate
      {std::string("a\0b[G]", 6), std::string("a\0b", 3), 3},
  };
  for (const auto& c : cases) {
    const ParsedSheet sheet = parseSheet(c.text);
    ASSERT_EQ(sheet.blocks().size(), 1u);
    // std::get throws if the single block is not a ContentBlock.
    const SheetLine& line = std::get<ContentBlock>(sheet.blocks()[0]).content[0];
    EXPECT_EQ(line.lyrics, c.lyrics);
    EXPECT_EQ(line.chords.back().chord, "G");
    EXPECT_EQ(line.chords.back().position, c.lastPosition);
  }
}

TEST(ParseSheet, DirectiveValuesWithInvalidBytesAreRepaired) {
  // \xC3 is a two-byte lead, but "(" is no continuation byte, so only \xC3 is replaced and "("
  // stays.
  const ParsedSheet sheet = parseSheet("{c: \xC3(}");
  EXPECT_EQ(std::get<CommentBlock>(sheet.blocks()[0]).value, "\xEF\xBF\xBD(");
}

TEST(ParseSheet, SheetsShareTheirStorageAndOutliveTheText) {
  ParsedSheet copy;
  {
    // With transposition 1, "[Db]" becomes "D". The comma in "[C,G]" is first rewritten as "] [",
    // so the lyrics become "la " + " " + "lo" = "la  lo".
    std::string text = "{soc: x}\n[Db]la [C,G]lo\n{eoc}";
    const ParsedSheet sheet = parseSheet(text, 1);
    // The source text is overwritten before the copy is made and destroyed at the end of the
    // block, so the copy only matches a fresh parse if it does not point into that text.
    text.assign(text.size(), '#');
    copy = sheet;
  }
  EXPECT_EQ(toJson(copy), toJson(parseSheet("{soc: x}\n[Db]la [C,G]lo\n{eoc}", 1)));
  const auto& block = std::get<ContentBlock>(copy.blocks()[0]);
  EXPECT_EQ(block.value, "x");
  EXPECT_EQ(block.content[0].lyrics, "la  lo");
  EXPECT_EQ(block.content[0].chords[0].chord, "D");
  EXPECT_TRUE(ParsedSheet().blocks().empty());
}

TEST(SheetJson, EscapesWhatJsonStringsCannotHold) {
  const ParsedSheet sheet = parseSheet("[C]\"q\" \\ \t\x01\x7F \xC3\xA9\r");
  EXPECT_EQ(toJson(sheet),
            R"({"parameters":[],"blocks":[{"type":"paragraph","value":null,"content":[{"chords":[)"
            R"({"chord":"C","position":0,"offset":0,"offsetDebt":0}],"lyrics":"\"q\" \\ \t\u0001)"
            "\x7F \xC3\xA9\\r\"}]}],\"chords\":[\"C\"],\"containsHeader\":false}");
}

TEST(SheetJson, WritesChordFieldsWithNulls) {
  // The optional is dereferenced without a check, so each name must parse. Absent parts are
  // written as null rather than left out.
  EXPECT_EQ(toJson(*Chord::parse("Am7/G#")),
            R"({"base":"A","modifier":null,"suffix":"m7","bassBase":"G","bassModifier":"#"})");
  EXPECT_EQ(toJson(*Chord::parse("Eb")),
            R"({"base":"E","modifier":"b","suffix":null,"bassBase":null,"bassModifier":null})");
}

}  // namespace
}  // namespace zorvane::sheet
