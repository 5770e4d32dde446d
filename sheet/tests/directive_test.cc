/*
 * Table tests for parseDirective. expectDirective compares a found directive field by field with
 * the expected one, or checks that none is found. The cases cover where each form is found in a
 * line, how the value is cut, and that aliases map only on an exact, case-sensitive match.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sheet/parse_steps.h"

namespace zorvane::sheet {
namespace {

// The value is an owned string, so the comparison with the parser's view compares contents.
struct Expected {
  std::string directive;
  std::optional<std::string> value;
  bool isStart;
  bool isEnd;
};

void expectDirective(std::string_view line, const std::optional<Expected>& expected) {
  const std::optional<Directive> found = parseDirective(line);
  // ASSERT returns only from this helper: on a presence mismatch the field checks are skipped, but
  // the calling loop goes on to the next case.
  ASSERT_EQ(found.has_value(), expected.has_value()) << line;
  if (!found) return;
  EXPECT_EQ(found->directive, expected->directive) << line;
  EXPECT_EQ(found->value, expected->value) << line;
  EXPECT_EQ(found->isStart, expected->isStart) << line;
  EXPECT_EQ(found->isEnd, expected->isEnd) << line;
}

// Notable cases: without exactly one space after the colon ("{sov:2}") the whole inside is the
// name; extra spaces stay in the value; the value runs to the line's last "}"; a carriage return
// after the brace is ignored.
TEST(ParseDirective, ReadsBothFormsAnywhereInTheLine) {
  const struct {
    std::string line;
    std::optional<Expected> expected;
  } cases[] = {
      {"{soc: 2}", Expected{"chorus", "2", true, false}},
      {"{start_of_chorus}", Expected{"chorus", {}, true, false}},
      {"{start_of_tab}", Expected{"tab", {}, true, false}},
      {"{end_of_verse: x}", Expected{"verse", "x", false, true}},
      {"{SOC}", Expected{"SOC", {}, false, false}},
      {"{sov:2}", Expected{"sov:2", {}, false, false}},
      {"{c:hello}", Expected{"c:hello", {}, false, false}},
      {"{comment:  hello}", Expected{"comment", " hello", false, false}},
      {"{c: }", Expected{"comment", "", false, false}},
      {"before {c: mid} after", Expected{"comment", "mid", false, false}},
      {"{c: a: {b}}", Expected{"comment", "a: {b}", false, false}},
      {"{a} {c: v}",
       Expected{"comment", "v", false, false}},            // the first brace where the form fits
      {"{x {c: v}", Expected{"x {c", "v", false, false}},  // a name may hold "{"
      {"{key: G}\r", Expected{"key", "G", false, false}},
      {"{}", Expected{"", {}, false, false}},
      {"{start_of_x_end_of_y}", Expected{"x_y", {}, true, true}},
      {"{restart_}", Expected{"restart_", {}, true, false}},
      {"plain words", std::nullopt},
      {"} {", std::nullopt},
      {"{open", std::nullopt},
  };
  for (const auto& c : cases) expectDirective(c.line, c.expected);
}

// "Soc" and "socx" stay as written, with neither start nor end set.
TEST(ParseDirective, MapsEveryAliasExactly) {
  const struct {
    std::string alias;
    Expected expected;
  } cases[] = {
      {"soc", {"chorus", {}, true, false}},
      {"eoc", {"chorus", {}, false, true}},
      {"sov", {"verse", {}, true, false}},
      {"eov", {"verse", {}, false, true}},
      {"sob", {"bridge", {}, true, false}},
      {"eob", {"bridge", {}, false, true}},
      {"c", {"comment", {}, false, false}},
      {"ci", {"comment", {}, false, false}},
      {"cb", {"comment", {}, false, false}},
      {"comment_italic", {"comment", {}, false, false}},
      {"comment_box", {"comment", {}, false, false}},
      {"Soc", {"Soc", {}, false, false}},
      {"socx", {"socx", {}, false, false}},
  };
  // Each alias is wrapped in braces to make the plain "{name}" form.
  for (const auto& c : cases) expectDirective("{" + c.alias + "}", c.expected);
}

}  // namespace
}  // namespace zorvane::sheet
