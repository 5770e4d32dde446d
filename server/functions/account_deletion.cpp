/*
 * Inside one transaction, removes the user's own documents and removes the user from other users'
 * sharing lists. The deleted set records every path already removed or rewritten, so no document
 * is touched twice. The scrub step also skips documents that were removed earlier.
 */
#include "functions/account_deletion.h"

#include <set>

#include "functions/document_edits.h"

namespace zorvane::functions {
namespace {

namespace json = boost::json;
using model::DocumentPath;
using model::Filter;

}  // namespace

void deleteUserDocuments(store::TransactionContext& context, const std::string& uid,
                         const std::string& email, core::Micros now) {
  const json::string owner(uid);
  // Holds each path already removed or rewritten in this call; insert(...).second tells a first
  // visit.
  std::set<DocumentPath> deleted;
  auto removeAll = [&](const storage::Query& query) {
    for (const auto& document : context.query(query)) {
      if (deleted.insert(document.path).second) context.remove(document.path);
    }
  };
  for (const char* collection : {"userSongs", "playlists", "playlistsSongs"}) {
    removeAll({collection, Filter::equals("userId", owner), {}});
  }
  // Queries without a filter, using the text uid + ":" as the query's third field.
  removeAll({"userSongs", std::nullopt, uid + ":"});
  removeAll({"queues", std::nullopt, uid + ":"});
  for (const char* collection : {"sessions", "users"}) {
    const DocumentPath path{collection, uid};
    // Only existing documents are removed; a user with no sessions document is not an error.
    if (context.get(path).exists()) {
      deleted.insert(path);
      context.remove(path);
    }
  }

  // Other users' documents that still name the user.
  const std::string updatedAt = core::formatMillis(now);
  auto scrub = [&](const std::string& collection, std::optional<Filter> filter) {
    for (const auto& document : context.query({collection, std::move(filter), {}})) {
      if (deleted.contains(document.path)) continue;
      json::object data = json::parse(document.data).as_object();
      bool changed = removeFromList(data, "shareUserIds", uid);
      if (collection == "playlists") {
        // The removal is evaluated before "|| changed", so it still runs when the sharing list
        // already changed.
        changed = (!email.empty() && removeFromList(data, "collaborators", email)) || changed;
        // isShared is recomputed from both lists, but the document is written only if a list
        // actually changed.
        data["isShared"] = !textList(data, "collaborators").empty() ||
                           !textList(data, "shareUserIds").empty();
      }
      if (!changed) continue;
      data["updatedAt"] = updatedAt;
      // A playlist matched by both the shareUserIds pass and the collaborators pass is rewritten
      // only in the first pass.
      deleted.insert(document.path);  // written once
      context.put(document.path, std::move(data));
    }
  };
  for (const char* collection : {"userSongs", "playlists", "playlistsSongs"}) {
    scrub(collection, Filter::arrayContains("shareUserIds", owner));
  }
  if (!email.empty()) scrub("playlists", Filter::arrayContains("collaborators", json::string(email)));
}

}  // namespace zorvane::functions
