/*
 * Builds immutable filter trees from the protocol's JSON and evaluates them. parseNode walks the
 * JSON recursively and checks each node. It makes leaves through equals and arrayContains, which
 * compute the leaf's index term once when it is built, and inner nodes through all and any. Nodes
 * sit behind a pointer to const, so copying a Filter copies only that pointer. A finished tree can
 * be checked against a document, compared with another tree, or tested for whether the index alone
 * can answer it.
 */
#include "model/filter.h"

#include "core/api_error.h"

namespace zorvane::model {
namespace {

namespace json = boost::json;
using core::ApiError;

// depth is 1 at the root, so a where nested under seven and/or nodes passes and one under eight
// fails at depth 9. conditions is a single counter shared by reference across the whole tree, so
// the 30-condition limit applies to the total and not to each branch.
Filter parseNode(const json::value& json, int depth, int& conditions) {
  if (depth > Filter::maxDepth) {
    throw ApiError::invalidArgument("A filter nests at most 8 levels.");
  }
  const auto* object = json.if_object();
  if (!object) throw ApiError::invalidArgument("A filter must be an object.");
  const auto* type = object->if_contains("type");
  if (!type || !type->is_string()) {
    throw ApiError::invalidArgument("A filter needs a \"type\": \"where\", \"and\" or \"or\".");
  }
  const std::string_view kind = type->get_string();
  if (kind == "where") {
    const auto* field = object->if_contains("fieldPath");
    const auto* op = object->if_contains("opStr");
    const auto* value = object->if_contains("value");
    if (!field || !field->is_string() || field->get_string().empty()) {
      throw ApiError::invalidArgument("A where filter needs a non-empty \"fieldPath\" string.");
    }
    if (!value) throw ApiError::invalidArgument("A where filter needs a \"value\".");
    // The count goes up only after the field and value checks pass. An unknown operator still
    // throws below, so its increment has no effect.
    if (++conditions > Filter::maxConditions) {
      throw ApiError::invalidArgument("A filter holds at most 30 where conditions.");
    }
    const std::string name(field->get_string());
    if (op && op->is_string() && op->get_string() == "==") return Filter::equals(name, *value);
    if (op && op->is_string() && op->get_string() == "array-contains") {
      return Filter::arrayContains(name, *value);
    }
    throw ApiError::invalidArgument("The filter operator must be \"==\" or \"array-contains\".");
  }
  if (kind == "and" || kind == "or") {
    const auto* filters = object->if_contains("filters");
    if (!filters || !filters->is_array() || filters->get_array().empty()) {
      throw ApiError::invalidArgument("An and/or filter needs a non-empty \"filters\" list.");
    }
    std::vector<Filter> children;
    for (const auto& child : filters->get_array()) {
      children.push_back(parseNode(child, depth + 1, conditions));
    }
    return kind == "and" ? Filter::all(std::move(children)) : Filter::any(std::move(children));
  }
  throw ApiError::invalidArgument("A filter's type must be \"where\", \"and\" or \"or\".");
}

}  // namespace

Filter Filter::equals(std::string field, json::value value) {
  IndexTerm term = equalsTerm(field, value);
  return Filter(std::make_shared<const Node>(
      Node{Kind::equals, std::move(field), std::move(value), std::move(term), {}}));
}

Filter Filter::arrayContains(std::string field, json::value value) {
  IndexTerm term = containsTerm(field, value);
  return Filter(std::make_shared<const Node>(
      Node{Kind::arrayContains, std::move(field), std::move(value), std::move(term), {}}));
}

Filter Filter::all(std::vector<Filter> filters) {
  return Filter(std::make_shared<const Node>(Node{Kind::all, {}, {}, {}, std::move(filters)}));
}

Filter Filter::any(std::vector<Filter> filters) {
  return Filter(std::make_shared<const Node>(Node{Kind::any, {}, {}, {}, std::move(filters)}));
}

Filter Filter::parse(const json::value& json) {
  int conditions = 0;
  return parseNode(json, 1, conditions);
}

bool Filter::sameAs(const Filter& other) const {
  // Two handles to the same node are equal without walking the tree.
  if (node_ == other.node_) return true;
  if (node_->kind != other.node_->kind) return false;
  if (node_->kind == Kind::equals || node_->kind == Kind::arrayContains) {
    // The index term is not compared because it is derived from the field and value. Values
    // compare under the store's equality, so 1 and 1.0 match.
    return node_->field == other.node_->field && valuesEqual(node_->value, other.node_->value);
  }
  const auto& mine = node_->children;
  const auto& theirs = other.node_->children;
  if (mine.size() != theirs.size()) return false;
  // Children are compared in order, so and(a, b) is not the same as and(b, a).
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (!mine[i].sameAs(theirs[i])) return false;
  }
  return true;
}

bool Filter::exactlyIndexed() const {
  if (node_->kind == Kind::equals || node_->kind == Kind::arrayContains) {
    return isExactTerm(node_->term);
  }
  for (const auto& child : node_->children) {
    if (!child.exactlyIndexed()) return false;
  }
  return true;
}

bool Filter::matches(const json::object& document) const {
  switch (node_->kind) {
    case Kind::equals: {
      // Fields are looked up as top-level keys only, so a name with a dot is a literal key and not
      // a path. A present null field equals a null value, and a missing field matches nothing.
      const auto* field = document.if_contains(node_->field);
      return field && valuesEqual(*field, node_->value);
    }
    case Kind::arrayContains: {
      const auto* field = document.if_contains(node_->field);
      // A field that is missing or is not an array never contains anything.
      if (!field || !field->is_array()) return false;
      for (const auto& element : field->get_array()) {
        if (valuesEqual(element, node_->value)) return true;
      }
      return false;
    }
    case Kind::all:
      for (const auto& child : node_->children) {
        if (!child.matches(document)) return false;
      }
      return true;
    case Kind::any:
      for (const auto& child : node_->children) {
        if (child.matches(document)) return true;
      }
      return false;
  }
  return false;
}

}  // namespace zorvane::model
