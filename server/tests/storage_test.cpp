/*
 * Tests SqliteStorage against a fresh database file in a temporary directory for each test. The
 * helpers build document writes (a put with parsed data, its serialized text and an expected
 * version, or an erase with null data) and commit them as batches. The tests check field and
 * array-contains queries through the index after updates and deletes, and lookups of long values.
 * They also cover all-or-nothing commits of several batches with version checks and idempotency
 * keys, changesSince paging, and that data survives reopening the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/filter.h"
#include "storage/sqlite_storage.h"
#include "temp_dir.h"

namespace zorvane::storage {
namespace {

namespace json = boost::json;
using model::DocumentPath;
using model::Filter;

// The expected version defaults to anyVersion, which skips the check; the conflict test passes a
// concrete one.
DocumentWrite put(std::string collection, std::string id, std::string_view data,
                  Version expected = DocumentWrite::anyVersion) {
  auto object = std::make_shared<const json::object>(json::parse(data).as_object());
  return {{std::move(collection), std::move(id)}, object, json::serialize(*object), expected};
}

// Null data with empty text is what marks the write as a deletion.
DocumentWrite erase(std::string collection, std::string id) {
  return {{std::move(collection), std::move(id)}, nullptr, {}, DocumentWrite::anyVersion};
}

// Keeps the order the storage returned, so the expectations below also check result order.
std::vector<std::string> ids(const std::vector<StoredDocument>& documents) {
  std::vector<std::string> out;
  for (const auto& document : documents) out.push_back(document.path.id);
  return out;
}

// dir is declared before storage, and members are initialized in declaration order, so the
// directory exists before the database file is opened in it.
class StorageTest : public testing::Test {
 protected:
  testing_support::TempDir dir;
  SqliteStorage storage{dir.path() / "store.db"};

  // Commits a single batch through the span-taking commit; the idempotency key stays empty unless
  // one is given.
  void commit(Version version, std::vector<DocumentWrite> writes, std::string key = {}) {
    Batch batch{version, std::move(writes), std::move(key)};
    storage.commit(std::span(&batch, 1));
  }
};

TEST_F(StorageTest, QueriesThroughTheIndexFollowEveryUpdate) {
  commit(10, {put("playlistsSongs", "e1", R"({"userId":"a","playlistId":"p1","shareUserIds":["b"]})"),
              put("playlistsSongs", "e2", R"({"userId":"a","playlistId":"p2","shareUserIds":[]})"),
              put("playlistsSongs", "e3", R"({"userId":"c","playlistId":"p1","shareUserIds":["b","d"]})"),
              put("userSongs", "a:1", R"({"userId":"a"})")});

  auto where = [](std::string field, std::string value) {
    return Filter::equals(std::move(field), json::string(value));
  };
  auto contains = [](std::string field, std::string value) {
    return Filter::arrayContains(std::move(field), json::string(value));
  };
  // A query names the collection, an optional filter and an id prefix, which is left empty here to
  // mean no prefix.
  auto run = [&](std::optional<Filter> filter, std::string prefix = {}) {
    return ids(storage.query({"playlistsSongs", std::move(filter), std::move(prefix)}));
  };

  using Ids = std::vector<std::string>;
  EXPECT_EQ(run(std::nullopt), (Ids{"e1", "e2", "e3"}));
  EXPECT_EQ(run(where("userId", "a")), (Ids{"e1", "e2"}));
  EXPECT_EQ(run(contains("shareUserIds", "b")), (Ids{"e1", "e3"}));
  // p1 AND (owner a OR shared with d): e1 matches through its owner, e3 through d, and e2 is in
  // p2.
  EXPECT_EQ(run(Filter::all({where("playlistId", "p1"),
                             Filter::any({where("userId", "a"), contains("shareUserIds", "d")})})),
            (Ids{"e1", "e3"}));
  EXPECT_EQ(run(Filter::all({where("userId", "a"), where("playlistId", "p3")})), Ids{});
  // With the prefix "e2" only that id comes back, and a prefix combined with a filter narrows both
  // ways.
  EXPECT_EQ(run(std::nullopt, "e2"), Ids{"e2"});
  EXPECT_EQ(run(where("userId", "a"), "e1"), Ids{"e1"});

  // An update replaces the old index entries, a delete removes them.
  commit(11, {put("playlistsSongs", "e1", R"({"userId":"a","playlistId":"p2","shareUserIds":[]})"),
              erase("playlistsSongs", "e3")});
  EXPECT_EQ(run(contains("shareUserIds", "b")), Ids{});
  EXPECT_EQ(run(where("playlistId", "p2")), (Ids{"e1", "e2"}));
  EXPECT_EQ(run(where("playlistId", "p1")), Ids{});

  const auto stored = storage.get({"playlistsSongs", "e1"});
  ASSERT_TRUE(stored);
  // A rewritten document takes the version of the commit that wrote it.
  EXPECT_EQ(stored->version, 11);
  EXPECT_FALSE(storage.get({"playlistsSongs", "e3"}));
  EXPECT_EQ(storage.lastVersion(), 11);
}

TEST_F(StorageTest, LongValuesAreFoundThroughTheirDigest) {
  // The two titles differ only in a trailing "x" after 300 characters, so an exact-match lookup
  // must still tell them apart.
  const std::string longTitle(300, 't');
  commit(1, {put("userSongs", "a:1", R"({"title":")" + longTitle + R"("})"),
             put("userSongs", "a:2", R"({"title":")" + longTitle + R"(x"})")});
  const auto found = storage.query({"userSongs", Filter::equals("title", json::string(longTitle)), {}});
  EXPECT_EQ(ids(found), std::vector<std::string>{"a:1"});
}

TEST_F(StorageTest, ABatchWithAConflictStoresNothing) {
  commit(5, {put("sessions", "u1", R"({"title":"one"})")});
  // The second batch expects u1 at version 4, but it is at 5, which makes the combined commit
  // conflict.
  Batch batches[] = {
      {6, {put("sessions", "u2", R"({"title":"two"})")}, "w1"},
      {7, {put("sessions", "u1", R"({"title":"changed"})", /*expected=*/4)}, {}},
  };
  // The conflict rolls back the earlier, valid batch too: no u2, no recorded key w1, and
  // lastVersion unchanged.
  EXPECT_THROW(storage.commit(batches), ConflictError);
  EXPECT_FALSE(storage.get({"sessions", "u2"}));
  EXPECT_EQ(storage.get({"sessions", "u1"})->data, R"({"title":"one"})");
  EXPECT_FALSE(storage.findWrite("w1"));
  EXPECT_EQ(storage.lastVersion(), 5);

  // With the expectation corrected to 5 the same two batches commit; w1 maps to batch version 6,
  // and u1 takes version 7.
  batches[1].writes[0].expectedVersion = 5;
  storage.commit(batches);
  EXPECT_EQ(storage.findWrite("w1"), 6);
  EXPECT_EQ(storage.get({"sessions", "u1"})->version, 7);
}

TEST_F(StorageTest, ChangesSinceListsWritesAndDeletesWithoutSplittingACommit) {
  commit(1, {put("variables", "a", R"({"value":1})"), put("variables", "b", R"({"value":2})")});
  commit(2, {erase("variables", "a")});
  commit(3, {put("variables", "c", R"({"value":3})")});

  // The first argument is the version to read after and the second a limit; the deletion of "a" is
  // recorded at version 2, so version 1 now holds only "b".
  auto changes = storage.changesSince(0, 1);
  ASSERT_EQ(changes.size(), 1u);  // "a" is now a deletion at version 2
  EXPECT_EQ(changes[0].path.id, "b");

  changes = storage.changesSince(1, 10);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].path.id, "a");
  // A deletion comes back with no data.
  EXPECT_FALSE(changes[0].data);
  EXPECT_EQ(changes[1].path.id, "c");
  EXPECT_EQ(*changes[1].data, R"({"value":3})");
}

TEST_F(StorageTest, SurvivesReopening) {
  commit(42, {put("users", "u1", R"({"email":"a@b.cz"})")}, "key");
  // A second instance on the same file must see the version, the idempotency key and the document
  // from disk.
  SqliteStorage reopened(dir.path() / "store.db");
  EXPECT_EQ(reopened.lastVersion(), 42);
  EXPECT_EQ(reopened.findWrite("key"), 42);
  EXPECT_EQ(reopened.get({"users", "u1"})->data, R"({"email":"a@b.cz"})");
}

}  // namespace
}  // namespace zorvane::storage
