#pragma once

#include <boost/json.hpp>
#include <string>
#include <vector>

namespace zorvane::model {

// Canonical text of a JSON value under the store's equality: numbers by value (1 == 1.0),
// objects without regard to key order. Two values are equal exactly when their keys are equal.
std::string valueKey(const boost::json::value& value);

bool valuesEqual(const boost::json::value& a, const boost::json::value& b);

// One entry of the field index: a top-level field and the key under which the document is
// found. Keys beginning with '=' index the field's whole value, keys beginning with '@' one
// element of an array. Long keys are shortened to a digest, so an index lookup may return a
// (vanishingly rare) false candidate; readers always check the filter on the document itself.
struct IndexTerm {
  std::string field;
  std::string key;

  bool operator==(const IndexTerm&) const = default;
  auto operator<=>(const IndexTerm&) const = default;
};

IndexTerm equalsTerm(std::string field, const boost::json::value& value);
// Whether the term's key is the value itself rather than a digest of it: a lookup by an exact
// key returns exactly the matching documents.
bool isExactTerm(const IndexTerm& term);
IndexTerm containsTerm(std::string field, const boost::json::value& element);

// Every term under which a document is indexed: each top-level field's value and each element
// of a top-level array. Sorted and without repeats.
std::vector<IndexTerm> indexTerms(const boost::json::object& document);

}  // namespace zorvane::model
