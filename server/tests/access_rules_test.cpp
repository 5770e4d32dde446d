/*
 * Unit tests of the store's access rules, called directly without a server. canRead decides
 * whether a caller may read one document. checkWrite either returns or throws, given the stored
 * and next data. readScope turns a caller and a collection into the narrowing a query gets. Each
 * case table lists caller, collection, id and data, and every expectation prints the caller and
 * path when it fails. Three callers are used: ann and bob, each with a uid and an email, and
 * nobody, value-initialized, which the tables use as the signed-out caller.
 */
#include <gtest/gtest.h>

#include "core/api_error.h"
#include "store/access_rules.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;

const Caller ann{"ann", "ann@example.org"};
const Caller bob{"bob", "bob@example.org"};
const Caller nobody{};

// Returns whether checkWrite lets the write through. A null stored text means the document does
// not exist yet, and a null next text means a delete; both are passed on as null pointers. A
// refusal with any code other than permission-denied fails the EXPECT_EQ instead of silently
// counting as a refusal.
bool writes(const Caller& caller, std::string collection, std::string id, const char* stored,
            const char* next) {
  // Both objects are built before the try, so the pointers passed below stay valid for the whole
  // call. When a text is null an empty object is built but never passed, because the matching
  // pointer argument is null.
  const json::object storedData = stored ? json::parse(stored).as_object() : json::object();
  const json::object nextData = next ? json::parse(next).as_object() : json::object();
  try {
    checkWrite(caller, {std::move(collection), std::move(id)}, stored ? &storedData : nullptr,
               next ? &nextData : nullptr);
    return true;
  } catch (const core::ApiError& error) {
    EXPECT_EQ(error.code(), "permission-denied");
    return false;
  }
}

// annsShared lists bob in shareUserIds and annsOwn lists no one. In the table, sharing lets bob
// read userSongs and playlists but not queues or users. A queue is read by the caller whose uid
// and colon begin the id, so ann reads ann:s1 but not annx:s1. Sessions and variables are readable
// even signed out, and an unknown collection is refused even to ann.
TEST(AccessRulesTest, ReadsByCollection) {
  const json::object annsShared = json::parse(R"({"userId":"ann","shareUserIds":["bob"]})").as_object();
  const json::object annsOwn = json::parse(R"({"userId":"ann","shareUserIds":[]})").as_object();
  struct Case {
    const Caller& caller;
    const char* collection;
    const char* id;
    const json::object& data;
    bool readable;
  };
  const Case cases[] = {
      {ann, "userSongs", "ann:1", annsOwn, true},        {bob, "userSongs", "ann:1", annsOwn, false},
      {bob, "userSongs", "ann:1", annsShared, true},     {nobody, "userSongs", "ann:1", annsShared, false},
      {bob, "playlists", "p1", annsShared, true},        {bob, "playlistsSongs", "e1", annsOwn, false},
      {ann, "queues", "ann:s1", annsOwn, true},          {bob, "queues", "ann:s1", annsShared, false},
      {ann, "queues", "annx:s1", annsOwn, false},        {nobody, "sessions", "ann", annsOwn, true},
      {bob, "sessions", "ann", annsOwn, true},           {nobody, "variables", "flag", annsOwn, true},
      {ann, "users", "ann", annsOwn, true},              {bob, "users", "ann", annsShared, false},
      {ann, "secrets", "x", annsOwn, false},
  };
  // The streamed text names the failing row, since every row otherwise reports the same source
  // line.
  for (const auto& c : cases) {
    EXPECT_EQ(canRead(c.caller, {c.collection, c.id}, c.data), c.readable)
        << c.caller.uid << " reads " << c.collection << "/" << c.id;
  }
}

// Null stored data means a create and null next data means a delete. The table expects several
// refusals: a userSongs id whose uid prefix is not the caller's, stored data owned by someone
// else, a write that changes userId, a playlist without an owner, any write to variables, and
// every write by the signed-out caller.
TEST(AccessRulesTest, WritesByCollection) {
  const char* ann1 = R"({"userId":"ann"})";
  const char* bob1 = R"({"userId":"bob"})";
  struct Case {
    const Caller& caller;
    const char* collection;
    const char* id;
    const char* stored;
    const char* next;
    bool allowed;
  };
  const Case cases[] = {
      {ann, "userSongs", "ann:1", nullptr, ann1, true},   // create own
      {ann, "userSongs", "ann:1", ann1, nullptr, true},   // delete own
      {ann, "userSongs", "bob:1", nullptr, ann1, false},  // id of another user
      {ann, "userSongs", "ann:1", bob1, ann1, false},     // stored belongs to another
      {ann, "userSongs", "ann:1", ann1, bob1, false},     // giving it away
      {bob, "userSongs", "ann:1", ann1, ann1, false},     // shared readers do not write
      {ann, "playlists", "p1", nullptr, ann1, true},      {ann, "playlists", "p1", bob1, ann1, false},
      {ann, "playlists", "p1", nullptr, "{}", false},     // no owner
      {ann, "playlistsSongs", "e1", ann1, ann1, true},    {bob, "playlistsSongs", "e1", ann1, nullptr, false},
      {ann, "queues", "ann:s1", nullptr, "{}", true},     {ann, "queues", "bob:s1", nullptr, "{}", false},
      {ann, "sessions", "ann", nullptr, "{}", true},      {ann, "sessions", "bob", nullptr, "{}", false},
      {ann, "users", "ann", "{}", "{}", true},            {ann, "users", "bob", nullptr, "{}", false},
      {ann, "variables", "flag", nullptr, "{}", false},   {nobody, "sessions", "", nullptr, "{}", false},
      {nobody, "userSongs", "ann:1", nullptr, ann1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(writes(c.caller, c.collection, c.id, c.stored, c.next), c.allowed)
        << c.caller.uid << " writes " << c.collection << "/" << c.id;
  }
}

// readScope describes how a query is narrowed instead of checking documents one by one. nothing
// marks a collection the caller may not query at all, idPrefix restricts ids to the caller's uid
// followed by a colon, and filter is a condition each returned document must match.
TEST(AccessRulesTest, ReadScopeNarrowsQueriesToReadableDocuments) {
  EXPECT_TRUE(readScope(nobody, "userSongs").nothing);
  EXPECT_FALSE(readScope(nobody, "sessions").nothing);
  EXPECT_EQ(readScope(ann, "queues").idPrefix, "ann:");
  const auto scope = readScope(bob, "playlists");
  ASSERT_TRUE(scope.filter);
  EXPECT_TRUE(scope.filter->matches(json::parse(R"({"userId":"ann","shareUserIds":["bob"]})").as_object()));
  // Without shareUserIds the playlist is not shared, so bob's filter rejects it even though its
  // owner is set.
  EXPECT_FALSE(scope.filter->matches(json::parse(R"({"userId":"ann"})").as_object()));
}

}  // namespace
}  // namespace zorvane::store
