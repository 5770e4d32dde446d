#pragma once

#include <boost/json.hpp>
#include <optional>
#include <string>

#include "model/document_path.h"
#include "model/filter.h"
#include "store/caller.h"

namespace zorvane::store {

// What a listener follows: one document, or the documents of a collection that match a filter.
struct ListenTarget {
  std::optional<model::DocumentPath> document;
  std::string collection;
  std::optional<model::Filter> filter;

  // Whether the document belongs to the listener's result for this caller (access included).
  bool includes(const Caller& caller, const model::DocumentPath& path,
                const boost::json::object& data) const;
};

// Reads {"path": P} or {"collection": C, "where": filter} of a listen message; throws ApiError
// invalid-argument.
ListenTarget parseListenTarget(const boost::json::object& message);

}  // namespace zorvane::store
