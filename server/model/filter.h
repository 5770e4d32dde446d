#pragma once

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "model/value_key.h"

namespace zorvane::model {

// A query filter: field conditions ("==", "array-contains") joined by "and" / "or". Immutable
// and cheap to share.
class Filter {
 public:
  enum class Kind { equals, arrayContains, all, any };

  // Limits on one filter, so that a client cannot make a query arbitrarily expensive.
  static constexpr int maxDepth = 8;
  static constexpr int maxConditions = 30;

  static Filter equals(std::string field, boost::json::value value);
  static Filter arrayContains(std::string field, boost::json::value value);
  static Filter all(std::vector<Filter> filters);
  static Filter any(std::vector<Filter> filters);

  // Reads the protocol's JSON form; throws ApiError invalid-argument naming what is wrong.
  static Filter parse(const boost::json::value& json);

  Kind kind() const { return node_->kind; }
  // For equals and arrayContains: the field, the value and the index term to look it up by.
  const std::string& field() const { return node_->field; }
  const boost::json::value& value() const { return node_->value; }
  const IndexTerm& term() const { return node_->term; }
  // For all and any: the filters joined.
  const std::vector<Filter>& children() const { return node_->children; }

  bool matches(const boost::json::object& document) const;

  // Whether two filters are the same tree of the same conditions.
  bool sameAs(const Filter& other) const;

  // Whether every condition is looked up by an exact index term, so that the index alone answers
  // the filter and the documents need no second check.
  bool exactlyIndexed() const;

 private:
  struct Node {
    Kind kind;
    std::string field;
    boost::json::value value;
    IndexTerm term;
    std::vector<Filter> children;
  };
  explicit Filter(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

  std::shared_ptr<const Node> node_;
};

}  // namespace zorvane::model
