/*
 * Decides whether a changed document belongs to a listener's result, and builds a ListenTarget
 * from a listen message. A "path" field names one document and is used even when "collection" is
 * also present. Otherwise a known collection is required, with an optional filter; a null "where"
 * counts as no filter.
 */
#include "store/listen_target.h"

#include "core/api_error.h"
#include "store/access_rules.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;
using core::ApiError;

}  // namespace

bool ListenTarget::includes(const Caller& caller, const model::DocumentPath& path,
                            const json::object& data) const {
  // A document target only compares paths, because the collection and filter apply to query
  // targets. Access is checked last in both cases.
  if (document) {
    if (path != *document) return false;
  } else if (path.collection != collection || (filter && !filter->matches(data))) {
    return false;
  }
  return canRead(caller, path, data);
}

ListenTarget parseListenTarget(const json::object& message) {
  ListenTarget target;
  if (const auto* path = message.if_contains("path")) {
    if (!path->is_string()) throw ApiError::invalidArgument("\"path\" must be a string.");
    target.document = parseKnownPath(path->get_string());
    target.collection = target.document->collection;
    return target;
  }
  const auto* collection = message.if_contains("collection");
  if (!collection || !collection->is_string()) {
    throw ApiError::invalidArgument("A listen needs a \"path\" or a \"collection\".");
  }
  target.collection = collection->get_string();
  requireKnownCollection(target.collection);
  if (const auto* where = message.if_contains("where"); where && !where->is_null()) {
    target.filter = model::Filter::parse(*where);
  }
  return target;
}

}  // namespace zorvane::store
