#pragma once

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "model/document_path.h"
#include "model/filter.h"
#include "store/caller.h"

namespace zorvane::store {

// The collections the store holds; any other name is refused.
bool isKnownCollection(std::string_view collection);
// Throw ApiError invalid-argument for a collection the store does not hold.
void requireKnownCollection(std::string_view collection);
// parseDocumentPath, also refusing unknown collections.
model::DocumentPath parseKnownPath(std::string_view text);

// What the document's path alone says about reading it.
enum class ReadAccess {
  never,   // the caller can never read it (another user's record or queue entry)
  always,  // anyone may read it (sessions, variables)
  byData,  // it depends on the document's owner and share list
};
ReadAccess readAccess(const Caller& caller, const model::DocumentPath& path);

// Whether the caller may read the document with this data.
bool canRead(const Caller& caller, const model::DocumentPath& path,
             const boost::json::object& data);

// Throws ApiError permission-denied unless the caller may replace `stored` (null: missing) by
// `next` (null: deleted).
void checkWrite(const Caller& caller, const model::DocumentPath& path,
                const boost::json::object* stored, const boost::json::object* next);

// Narrows a query of `collection` to documents the caller may read, so that it reads no others.
// The result must still be checked with canRead.
struct ReadScope {
  bool nothing = false;                  // the caller can read no document of the collection
  std::optional<model::Filter> filter;   // documents must also match this
  std::string idPrefix;                  // and have ids beginning with this
};
ReadScope readScope(const Caller& caller, std::string_view collection);
// `filter` narrowed to the scope: both joined, or whichever there is. The scope's filter is left
// out when it is `filter` itself, as it is when a client asks for exactly what it may read.
std::optional<model::Filter> withinScope(const std::optional<model::Filter>& filter,
                                         const ReadScope& scope);

}  // namespace zorvane::store
