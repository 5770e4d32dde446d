/*
 * Decides what a caller may read or write, from the document's path and, where the path alone does
 * not settle it, the document's data. readAccess settles sessions, variables, users and queues by
 * path and id alone. It leaves userSongs, playlists and playlistsSongs to canRead, which looks at
 * userId and shareUserIds. checkWrite applies the write rules and throws permission-denied instead
 * of returning a result. readScope and withinScope turn the read rules into a query filter or id
 * prefix, so a collection query reads only candidate documents; each result is still checked per
 * document.
 */
#include "store/access_rules.h"

#include <array>

#include "core/api_error.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;
using core::ApiError;

// Collections whose documents belong to `userId` and are shared through `shareUserIds`.
bool isOwnedCollection(std::string_view collection) {
  return collection == "userSongs" || collection == "playlists" || collection == "playlistsSongs";
}

bool idBelongsTo(std::string_view id, const std::string& uid) {
  // The id must be longer than the uid, start with it, and have ':' right after it. For uid "u1",
  // "u1:a" passes, while "u1" and "u12:a" fail.
  return id.size() > uid.size() && id.starts_with(uid) && id[uid.size()] == ':';
}

bool ownedBy(const json::object& data, const std::string& uid) {
  const auto* owner = data.if_contains("userId");
  // A missing or non-string userId never matches, so such a document belongs to nobody.
  return owner && owner->is_string() && owner->get_string() == uid;
}

bool sharedWith(const json::object& data, const std::string& uid) {
  const auto* list = data.if_contains("shareUserIds");
  // A missing or non-array share list means the document is shared with no one; non-string entries
  // are skipped.
  if (!list || !list->is_array()) return false;
  for (const auto& entry : list->get_array()) {
    if (entry.is_string() && entry.get_string() == uid) return true;
  }
  return false;
}

[[noreturn]] void deny(const model::DocumentPath& path) {
  throw ApiError::permissionDenied("Missing or insufficient permissions to write " + path.text() +
                                   ".");
}

}  // namespace

bool isKnownCollection(std::string_view collection) {
  static constexpr std::array<std::string_view, 7> known = {
      "userSongs", "playlists", "playlistsSongs", "queues", "sessions", "variables", "users"};
  for (auto name : known) {
    if (name == collection) return true;
  }
  return false;
}

void requireKnownCollection(std::string_view collection) {
  if (!isKnownCollection(collection)) {
    throw ApiError::invalidArgument("Unknown collection \"" + std::string(collection) + "\".");
  }
}

model::DocumentPath parseKnownPath(std::string_view text) {
  model::DocumentPath path = model::parseDocumentPath(text);
  requireKnownCollection(path.collection);
  return path;
}

ReadAccess readAccess(const Caller& caller, const model::DocumentPath& path) {
  const auto& collection = path.collection;
  // Checked before signedIn, so signed-out callers may read these two collections too.
  if (collection == "sessions" || collection == "variables") return ReadAccess::always;
  if (!caller.signedIn()) return ReadAccess::never;
  // A user record is readable only by the user whose uid is its id.
  if (collection == "users") return path.id == caller.uid ? ReadAccess::always : ReadAccess::never;
  if (collection == "queues") {
    return idBelongsTo(path.id, caller.uid) ? ReadAccess::always : ReadAccess::never;
  }
  // Owned collections depend on the data; any other collection is never readable.
  return isOwnedCollection(collection) ? ReadAccess::byData : ReadAccess::never;
}

bool canRead(const Caller& caller, const model::DocumentPath& path, const json::object& data) {
  switch (readAccess(caller, path)) {
    case ReadAccess::never: return false;
    case ReadAccess::always: return true;
    case ReadAccess::byData: return ownedBy(data, caller.uid) || sharedWith(data, caller.uid);
  }
  // Reached only for a value outside the enum.
  return false;
}

void checkWrite(const Caller& caller, const model::DocumentPath& path, const json::object* stored,
                const json::object* next) {
  // Signed-out callers may write nothing, not even the sessions and variables they may read.
  if (!caller.signedIn()) deny(path);
  const auto& collection = path.collection;
  if (collection == "sessions" || collection == "users") {
    if (path.id != caller.uid) deny(path);
    return;
  }
  if (collection == "queues") {
    if (!idBelongsTo(path.id, caller.uid)) deny(path);
    return;
  }
  if (!isOwnedCollection(collection)) deny(path);  // variables, and anything unknown
  // Only userSongs ids must carry the caller's "uid:" prefix; playlists and playlistsSongs ids are
  // free.
  if (collection == "userSongs" && !idBelongsTo(path.id, caller.uid)) deny(path);
  // Both the old and the new data must name the caller as userId. A shared user cannot edit, and
  // an owner cannot hand a document to someone else. A null stored (creation) or null next
  // (deletion) skips that side's check.
  if (stored && !ownedBy(*stored, caller.uid)) deny(path);
  if (next && !ownedBy(*next, caller.uid)) deny(path);
}

ReadScope readScope(const Caller& caller, std::string_view collection) {
  ReadScope scope;
  if (collection == "sessions" || collection == "variables") return scope;
  if (!caller.signedIn() || !(isOwnedCollection(collection) || collection == "users" ||
                              collection == "queues")) {
    scope.nothing = true;
  } else if (collection == "users") {
    // The prefix has no colon, so "u1" also matches the id "u12". The per-document readAccess
    // check drops such documents afterwards.
    scope.idPrefix = caller.uid;
  } else if (collection == "queues") {
    scope.idPrefix = caller.uid + ":";
  } else {
    // The same owner-or-shared rule that canRead applies to data, expressed as a query.
    scope.filter = model::Filter::any(
        {model::Filter::equals("userId", json::string(caller.uid)),
         model::Filter::arrayContains("shareUserIds", json::string(caller.uid))});
  }
  return scope;
}

std::optional<model::Filter> withinScope(const std::optional<model::Filter>& filter,
                                         const ReadScope& scope) {
  // Returns the client's filter unchanged when the scope adds nothing, or when it already equals
  // the scope's filter. This avoids a duplicated condition.
  if (!scope.filter || (filter && filter->sameAs(*scope.filter))) return filter;
  if (!filter) return scope.filter;
  // Otherwise a document must match both filters.
  return model::Filter::all({*filter, *scope.filter});
}

}  // namespace zorvane::store
