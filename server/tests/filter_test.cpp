/*
 * Unit tests of the query filter and of the value keys used to compare and index JSON values.
 * Filters are parsed from their wire form: where conditions with fieldPath, opStr and value,
 * nested inside and/or. Each parsed filter is matched against one sample document, and malformed
 * or oversized filters must throw an ApiError with invalid-argument. valueKey must give equal JSON
 * values one key regardless of number type or object key order. indexTerms turns a document into
 * bounded keys for its fields and array elements.
 */
#include <gtest/gtest.h>

#include "core/api_error.h"
#include "model/filter.h"
#include "model/value_key.h"

namespace zorvane::model {
namespace {

namespace json = boost::json;

json::object doc(std::string_view text) { return json::parse(text).as_object(); }
// Every case goes through Filter::parse, so each match test also exercises validation.
Filter filter(std::string_view text) { return Filter::parse(json::parse(text)); }

// Equality in the table: numbers compare by value across integer and float, and 0 equals -0.0. A
// string never equals a number. Objects compare regardless of key order but need the same keys,
// and arrays compare in order. A stored null matches null but a missing field does not.
// array-contains needs an array field, so the title string fails.
TEST(FilterTest, MatchesByTheTable) {
  const json::object song = doc(R"({"userId":"u1","order":1000,"transpose":0,"shareUserIds":["u2","u3"],
      "meta":{"a":1,"b":[true,null]},"empty":null,"title":"Amazing"})");
  struct Case {
    const char* filter;
    bool matches;
  };
  const Case cases[] = {
      {R"({"type":"where","fieldPath":"userId","opStr":"==","value":"u1"})", true},
      {R"({"type":"where","fieldPath":"userId","opStr":"==","value":"u2"})", false},
      {R"({"type":"where","fieldPath":"order","opStr":"==","value":1000.0})", true},
      {R"({"type":"where","fieldPath":"order","opStr":"==","value":"1000"})", false},
      {R"({"type":"where","fieldPath":"transpose","opStr":"==","value":-0.0})", true},
      {R"({"type":"where","fieldPath":"meta","opStr":"==","value":{"b":[true,null],"a":1.0}})", true},
      {R"({"type":"where","fieldPath":"meta","opStr":"==","value":{"a":1}})", false},
      {R"({"type":"where","fieldPath":"empty","opStr":"==","value":null})", true},
      {R"({"type":"where","fieldPath":"missing","opStr":"==","value":null})", false},
      {R"({"type":"where","fieldPath":"shareUserIds","opStr":"array-contains","value":"u3"})", true},
      {R"({"type":"where","fieldPath":"shareUserIds","opStr":"array-contains","value":"u1"})", false},
      {R"({"type":"where","fieldPath":"title","opStr":"array-contains","value":"Amazing"})", false},
      {R"({"type":"where","fieldPath":"shareUserIds","opStr":"==","value":["u2","u3"]})", true},
      {R"({"type":"where","fieldPath":"shareUserIds","opStr":"==","value":["u3","u2"]})", false},
      {R"({"type":"and","filters":[
          {"type":"where","fieldPath":"userId","opStr":"==","value":"u1"},
          {"type":"where","fieldPath":"order","opStr":"==","value":1000}]})", true},
      {R"({"type":"and","filters":[
          {"type":"where","fieldPath":"userId","opStr":"==","value":"u1"},
          {"type":"where","fieldPath":"order","opStr":"==","value":2000}]})", false},
      {R"({"type":"or","filters":[
          {"type":"where","fieldPath":"userId","opStr":"==","value":"u9"},
          {"type":"where","fieldPath":"shareUserIds","opStr":"array-contains","value":"u2"}]})", true},
      {R"({"type":"or","filters":[
          {"type":"where","fieldPath":"userId","opStr":"==","value":"u9"},
          {"type":"and","filters":[{"type":"where","fieldPath":"title","opStr":"==","value":"x"}]}]})",
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filter(c.filter).matches(song), c.matches) << c.filter;
  }
}

// Refused in turn: a bare string, a condition without type, the unsupported operator <, an empty
// fieldPath, a missing value, an empty and list, filters given as an object, and an unknown type.
TEST(FilterTest, RefusesMalformedFilters) {
  const char* bad[] = {
      R"("userId")",
      R"({"fieldPath":"a","opStr":"==","value":1})",
      R"({"type":"where","fieldPath":"a","opStr":"<","value":1})",
      R"({"type":"where","fieldPath":"","opStr":"==","value":1})",
      R"({"type":"where","fieldPath":"a","opStr":"=="})",
      R"({"type":"and","filters":[]})",
      R"({"type":"or","filters":{}})",
      R"({"type":"not","filters":[]})",
  };
  // ADD_FAILURE is reached only when parsing did not throw. An exception of another type escapes
  // the catch and fails the test.
  for (const char* text : bad) {
    try {
      filter(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const core::ApiError& error) {
      EXPECT_EQ(error.code(), "invalid-argument") << text;
    }
  }

  // Nesting and size limits.
  std::string deep = R"({"type":"where","fieldPath":"a","opStr":"==","value":1})";
  // Wrapping one condition maxDepth times in and gives maxDepth + 1 levels, which must be refused.
  for (int i = 0; i < Filter::maxDepth; ++i) deep = R"({"type":"and","filters":[)" + deep + "]}";
  EXPECT_THROW(filter(deep), core::ApiError);
  std::string wide = R"({"type":"or","filters":[)";
  // The loop adds maxConditions + 1 conditions to a single or, one more than the limit. The comma
  // goes before every condition except the first.
  for (int i = 0; i <= Filter::maxConditions; ++i) {
    wide += std::string(i ? "," : "") + R"({"type":"where","fieldPath":"a","opStr":"==","value":1})";
  }
  EXPECT_THROW(filter(wide + "]}"), core::ApiError);
}

// sameAs compares parsed structure. The same text parsed twice matches, while a different shape,
// or another operator on the same field and value, does not.
TEST(FilterTest, TellsTheSameFilterWrittenTwice) {
  const char* text = R"({"type":"or","filters":[{"type":"where","fieldPath":"userId","opStr":"==","value":"u1"},
      {"type":"where","fieldPath":"shareUserIds","opStr":"array-contains","value":"u1"}]})";
  EXPECT_TRUE(filter(text).sameAs(filter(text)));
  EXPECT_FALSE(filter(text).sameAs(filter(R"({"type":"where","fieldPath":"userId","opStr":"==","value":"u1"})")));
  EXPECT_FALSE(filter(R"({"type":"where","fieldPath":"a","opStr":"==","value":1})")
                   .sameAs(filter(R"({"type":"where","fieldPath":"a","opStr":"array-contains","value":1})")));
}

// Equal values share a key: 1 and 1.0, the largest uint64 against itself, and objects with keys in
// either order. Types stay apart, so 1, true and "1" differ. 0.1 and 0.10000000000000002 are
// neighbouring doubles and still get distinct keys.
TEST(ValueKeyTest, EqualValuesShareOneKeyAndOthersDoNot) {
  auto key = [](std::string_view text) { return valueKey(json::parse(text)); };
  EXPECT_EQ(key("1"), key("1.0"));
  EXPECT_EQ(key("18446744073709551615"), key("18446744073709551615"));
  EXPECT_EQ(key(R"({"a":1,"b":2})"), key(R"({"b":2,"a":1})"));
  EXPECT_NE(key("1"), key("true"));
  EXPECT_NE(key(R"("1")"), key("1"));
  EXPECT_NE(key("0.1"), key("0.10000000000000002"));
  // Length prefixes keep nested texts apart.
  EXPECT_NE(key(R"(["a","b"])"), key(R"(["a\u0000b"])"));
  // Here both arrays hold the strings a and b, differing only in nesting, and they must still key
  // differently.
  EXPECT_NE(key(R"([["a"],"b"])"), key(R"([["a","b"]])"));
}

// The document has three fields, one of them a 5000-character string. Every key must stay within
// 128 bytes, so a long value cannot appear in full. The duplicated u2 yields a single term.
TEST(ValueKeyTest, IndexesFieldsAndArrayElementsWithLongValuesDigested) {
  json::object document = doc(R"({"userId":"u1","shareUserIds":["u2","u2","u3"]})");
  document["content"] = std::string(5000, 'x');
  const auto terms = indexTerms(document);
  // userId, content, the whole list and its two distinct elements.
  EXPECT_EQ(terms.size(), 5u);
  for (const auto& term : terms) EXPECT_LE(term.key.size(), 128u);
  // containsTerm builds the term that array-contains looks up, and it must equal one that
  // indexTerms produced for the element u3.
  EXPECT_NE(std::find(terms.begin(), terms.end(), containsTerm("shareUserIds", json::string("u3"))),
            terms.end());
}

}  // namespace
}  // namespace zorvane::model
