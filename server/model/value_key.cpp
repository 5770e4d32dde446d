/*
 * Turns JSON values into canonical key strings and derives field-index terms from them. appendKey
 * writes a one-letter tag for each kind followed by the content, recursing through arrays and
 * objects. valueKey and valuesEqual are built on appendKey. indexedKey adds an '=' or '@' prefix
 * and replaces keys over 128 bytes with a BLAKE2b digest from libsodium. indexTerms produces the
 * sorted, repeat-free list of terms that the storage layer compares on each write.
 */
#include "model/value_key.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorvane::model {
namespace {

namespace json = boost::json;

// Keys longer than this are replaced by a digest in the index.
constexpr std::size_t maxIndexedKeyBytes = 128;

// Example: 5.0 becomes "i5", the same key as int64 5 and uint64 5. -0.0 fails number < 0 and
// becomes "i0", while 0.5 becomes "d0.5". %.17g prints enough digits for the double to read back
// exactly.
void appendNumber(std::string& out, double number) {
  // Integral values in the 64-bit range take the integer form, so that 5, 5u and 5.0 meet.
  if (std::trunc(number) == number && number >= -9223372036854775808.0 &&
      number < 18446744073709551616.0) {
    out += 'i';
    out += number < 0 ? std::to_string(static_cast<long long>(number))
                      : std::to_string(static_cast<unsigned long long>(number));
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "d%.17g", number);
  out += text;
}

void appendLengthPrefixed(std::string& out, const std::string& part) {
  out += std::to_string(part.size());
  out += ':';
  out += part;
}

void appendKey(std::string& out, const json::value& value) {
  switch (value.kind()) {
    case json::kind::null: out += 'n'; return;
    case json::kind::bool_: out += value.get_bool() ? 't' : 'f'; return;
    case json::kind::int64:
      out += 'i';
      out += std::to_string(value.get_int64());
      return;
    case json::kind::uint64:
      out += 'i';
      out += std::to_string(value.get_uint64());
      return;
    case json::kind::double_: appendNumber(out, value.get_double()); return;
    case json::kind::string:
      out += 's';
      // A string is appended without a length. Nested values are length-prefixed, which keeps the
      // boundaries between elements and members unambiguous.
      out.append(value.get_string().data(), value.get_string().size());
      return;
    case json::kind::array: {
      const auto& array = value.get_array();
      out += 'a';
      out += std::to_string(array.size());
      out += ':';
      for (const auto& element : array) appendLengthPrefixed(out, valueKey(element));
      return;
    }
    case json::kind::object: {
      std::vector<std::pair<std::string, std::string>> members;
      for (const auto& member : value.get_object()) {
        members.emplace_back(std::string(member.key()), valueKey(member.value()));
      }
      // Sorting the members by key makes the key the same whatever order the members came in.
      std::sort(members.begin(), members.end());
      out += 'o';
      out += std::to_string(members.size());
      out += ':';
      for (const auto& [key, part] : members) {
        appendLengthPrefixed(out, key);
        appendLengthPrefixed(out, part);
      }
      return;
    }
  }
}

std::string indexedKey(char kind, const json::value& value) {
  std::string key(1, kind);
  appendKey(key, value);
  if (key.size() <= maxIndexedKeyBytes) return key;
  // A digested key is the kind character, then 'h', then 32 hex characters. No undigested key has
  // 'h' as its second character, since appendKey's tags are n, t, f, i, d, s, a and o. isExactTerm
  // relies on this.
  unsigned char digest[16];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(key.data()),
                     key.size(), nullptr, 0);
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return std::string(1, kind) + 'h' + hex;
}

}  // namespace

std::string valueKey(const json::value& value) {
  std::string key;
  appendKey(key, value);
  return key;
}

bool valuesEqual(const json::value& a, const json::value& b) {
  if (a.is_string() && b.is_string()) return a.get_string() == b.get_string();
  if (a.is_string() != b.is_string()) return false;
  return valueKey(a) == valueKey(b);
}

IndexTerm equalsTerm(std::string field, const json::value& value) {
  return {std::move(field), indexedKey('=', value)};
}

bool isExactTerm(const IndexTerm& term) { return term.key.size() < 2 || term.key[1] != 'h'; }

IndexTerm containsTerm(std::string field, const json::value& element) {
  return {std::move(field), indexedKey('@', element)};
}

std::vector<IndexTerm> indexTerms(const json::object& document) {
  std::vector<IndexTerm> terms;
  for (const auto& member : document) {
    const std::string field(member.key());
    terms.push_back(equalsTerm(field, member.value()));
    if (const auto* array = member.value().if_array()) {
      for (const auto& element : *array) terms.push_back(containsTerm(field, element));
    }
  }
  // Sorting lets applyWrite compare old and new terms with set_difference. unique drops repeats,
  // such as the two identical '@' terms produced by [1, 1].
  std::sort(terms.begin(), terms.end());
  terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
  return terms;
}

}  // namespace zorvane::model
