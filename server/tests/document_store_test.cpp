// The store without the network: commits through the sequencer, access rules, and listener
// fan-out to in-memory sinks.
#include <gtest/gtest.h>

#include <future>
#include <mutex>

#include "core/api_error.h"
#include "storage/sqlite_storage.h"
#include "store/document_store.h"
#include "temp_dir.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;

// Collects what a connection would be sent.
class RecordingSink final : public MessageSink {
 public:
  // The mutex keeps send and messages() from touching the vector at the same time. The head and
  // the optional body are joined back into one text before parsing, because snapshotMessage splits
  // a message into a per-listener head and a shared tail.
  void send(OutgoingMessage message) override {
    std::lock_guard lock(mutex_);
    messages_.push_back(json::parse(message.head + (message.body ? *message.body : "")));
  }
  // Returns a copy taken under the lock, so the test can inspect it while more messages arrive.
  std::vector<json::value> messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  std::mutex mutex_;
  std::vector<json::value> messages_;
};

// Each test gets a fresh temporary directory and SQLite file, so no test sees another's commits.
// Members are built in declaration order (dir, then storage, then store), which the initializers
// rely on.
class DocumentStoreTest : public testing::Test {
 protected:
  testing_support::TempDir dir;
  storage::SqliteStorage storage{dir.path() / "store.db"};
  DocumentStore store{storage};
  const Caller ann{"ann", "ann@example.org"};
  const Caller bob{"bob", "bob@example.org"};

  // Wraps the callback-based commit in a promise, so the test blocks until the store answers.
  // writes is a JSON array of operations. writeId is added only when non-empty, and a repeated one
  // is answered from the first commit.
  TransactionOutcome commit(const Caller& caller, std::string_view writes,
                            std::string writeId = {}) {
    json::object body{{"writes", json::parse(writes)}};
    if (!writeId.empty()) body["writeId"] = writeId;
    std::promise<TransactionOutcome> promise;
    store.commit(caller, parseCommitRequest(body),
                 [&](const TransactionOutcome& outcome) { promise.set_value(outcome); });
    return promise.get_future().get();
  }

  // Waits until every task queued so far has run.
  void settle() {
    std::promise<void> done;
    // The empty task is queued behind all earlier ones. Its outcome callback firing shows that
    // earlier commits and their listener sends have been handled.
    store.runExclusive([](TransactionContext&) {}, [&](const TransactionOutcome&) { done.set_value(); });
    done.get_future().get();
  }

  // Runs an unfiltered query (std::nullopt) as the given caller and parses the appended text as
  // the array of documents returned.
  json::array docs(const Caller& caller, std::string collection) {
    std::string out;
    store.query(caller, collection, std::nullopt, out);
    return json::parse(out).as_array();
  }
};

// The second write targets bob's song id, so the whole batch fails. The first write, allowed on
// its own, is checked as absent both through the rules-aware query and directly in SQLite.
TEST_F(DocumentStoreTest, ABatchWithOneForbiddenWriteChangesNothing) {
  const auto outcome = commit(ann, R"([
      {"op":"set","path":"userSongs/ann:1","data":{"userId":"ann","title":"mine"}},
      {"op":"set","path":"userSongs/bob:1","data":{"userId":"bob","title":"not mine"}}])");
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->code(), "permission-denied");
  EXPECT_TRUE(docs(ann, "userSongs").empty());
  EXPECT_FALSE(storage.get({"userSongs", "ann:1"}));
}

// update merges its fields into the stored object: email is kept and language is replaced.
// Updating a document that does not exist fails with not-found instead of creating it.
TEST_F(DocumentStoreTest, UpdateMergesAndFailsOnAMissingDocument) {
  ASSERT_FALSE(commit(ann, R"([{"op":"set","path":"users/ann","data":{"email":"a","language":"en"}}])").error);
  ASSERT_FALSE(commit(ann, R"([{"op":"update","path":"users/ann","data":{"language":"cs"}}])").error);
  EXPECT_EQ(json::parse(storage.get({"users", "ann"})->data),
            json::parse(R"({"email":"a","language":"cs"})"));
  const auto missing = commit(ann, R"([{"op":"update","path":"sessions/ann","data":{"title":"x"}}])");
  ASSERT_TRUE(missing.error);
  EXPECT_EQ(missing.error->code(), "not-found");
}

// The retry carries different data under the same writeId. It gets back the first commit's
// version, and storage keeps n equal to 1.
TEST_F(DocumentStoreTest, ARetriedWriteIdAnswersTheFirstCommitAndWritesNothing) {
  const auto first = commit(ann, R"([{"op":"set","path":"sessions/ann","data":{"n":1}}])", "w1");
  const auto retry = commit(ann, R"([{"op":"set","path":"sessions/ann","data":{"n":2}}])", "w1");
  ASSERT_FALSE(first.error);
  ASSERT_FALSE(retry.error);
  EXPECT_EQ(retry.version, first.version);
  EXPECT_EQ(storage.get({"sessions", "ann"})->data, R"({"n":1})");
  // Write ids belong to their caller.
  const auto other = commit(bob, R"([{"op":"set","path":"sessions/bob","data":{"n":3}}])", "w1");
  // bob's commit with w1 gets a version above ann's, which shows it ran rather than being answered
  // from ann's earlier commit.
  EXPECT_GT(other.version, first.version);
}

// Twenty back-to-back commits to one document; each returned version must exceed the previous one,
// even when commits follow each other at once.
TEST_F(DocumentStoreTest, CommitTimesIncreaseStrictly) {
  storage::Version last = 0;
  for (int i = 0; i < 20; ++i) {
    const auto outcome = commit(ann, R"([{"op":"set","path":"sessions/ann","data":{}}])");
    EXPECT_GT(outcome.version, last);
    last = outcome.version;
  }
}

// bob listens to the whole playlists collection as listener 7. ann listens to the collection as
// listener 1 and to p1 alone as listener 2. Then ann shares p1 with bob, edits p2, and unshares
// p1.
TEST_F(DocumentStoreTest, ListenersGetTheirChangesOnceAndLoseWhatIsNoLongerShared) {
  ASSERT_FALSE(commit(ann, R"([{"op":"set","path":"playlists/p1","data":{"userId":"ann","shareUserIds":[]}},
                               {"op":"set","path":"playlists/p2","data":{"userId":"ann","shareUserIds":[]}}])").error);
  auto bobSink = std::make_shared<RecordingSink>();
  auto annSink = std::make_shared<RecordingSink>();
  const auto bobConnection = store.openConnection(bobSink);
  const auto annConnection = store.openConnection(annSink);
  store.setCaller(bobConnection, bob);
  store.setCaller(annConnection, ann);
  const json::object query = json::parse(R"({"collection":"playlists"})").as_object();
  store.listen(bobConnection, 7, parseListenTarget(query));
  store.listen(annConnection, 1, parseListenTarget(query));
  store.listen(annConnection, 2, parseListenTarget(
                                     json::parse(R"({"path":"playlists/p1"})").as_object()));

  ASSERT_FALSE(commit(ann, R"([{"op":"update","path":"playlists/p1","data":{"shareUserIds":["bob"]}}])").error);
  ASSERT_FALSE(commit(ann, R"([{"op":"update","path":"playlists/p2","data":{"title":"x"}}])").error);
  ASSERT_FALSE(commit(ann, R"([{"op":"update","path":"playlists/p1","data":{"shareUserIds":[]}}])").error);
  // settle ensures the fan-out of all three commits has reached the sinks before they are read.
  settle();

  // Reduces a snapshot to lines such as "added p1", in the order of its changes array.
  auto types = [](const json::value& message) {
    std::vector<std::string> out;
    for (const auto& change : message.at("changes").as_array()) {
      out.push_back(std::string(change.at("type").as_string()) + " " +
                    std::string(change.at("id").as_string()));
    }
    return out;
  };
  using Lines = std::vector<std::string>;
  const auto bobMessages = bobSink->messages();
  // bob receives three messages: the initial one, then one for each commit that changed what he
  // can read. The p2 commit sends him nothing at all, not even an empty snapshot.
  ASSERT_EQ(bobMessages.size(), 3u);
  EXPECT_EQ(bobMessages[0].at("initial"), true);
  EXPECT_EQ(types(bobMessages[0]), Lines{});
  EXPECT_EQ(types(bobMessages[1]), Lines{"added p1"});  // shared with bob
  EXPECT_EQ(types(bobMessages[2]), Lines{"removed p1"});  // no longer shared; p2 never seen

  const auto annMessages = annSink->messages();
  std::map<std::int64_t, std::vector<Lines>> byListener;
  // The messages of ann's two listeners interleave on one sink, so they are grouped by listener id
  // while keeping arrival order within each group.
  for (const auto& message : annMessages) byListener[message.at("id").as_int64()].push_back(types(message));
  // Listener 1 starts with both playlists and then reports each of the three commits as a
  // modification.
  EXPECT_EQ(byListener[1], (std::vector<Lines>{{"added p1", "added p2"}, {"modified p1"},
                                               {"modified p2"}, {"modified p1"}}));
  // Listener 2 watches p1 only, so the p2 edit never reaches it.
  EXPECT_EQ(byListener[2], (std::vector<Lines>{{"added p1"}, {"modified p1"}, {"modified p1"}}));
}

// The listens are registered before any caller is set, so the initial snapshots are taken as
// signed out. Switching to ann and then to bob sends only the differences: ann's song is added,
// then removed. The public session stays readable throughout and sends nothing more.
TEST_F(DocumentStoreTest, SwitchingTheCallerSendsWhatBecameReadableOrUnreadable) {
  ASSERT_FALSE(commit(ann, R"([{"op":"set","path":"userSongs/ann:1","data":{"userId":"ann"}},
                               {"op":"set","path":"sessions/ann","data":{"title":"live"}}])").error);
  auto sink = std::make_shared<RecordingSink>();
  const auto connection = store.openConnection(sink);
  store.listen(connection, 1, parseListenTarget(
                                  json::parse(R"({"collection":"userSongs"})").as_object()));
  store.listen(connection, 2, parseListenTarget(
                                  json::parse(R"({"path":"sessions/ann"})").as_object()));
  store.setCaller(connection, ann);
  store.setCaller(connection, bob);
  settle();
  const auto messages = sink->messages();
  ASSERT_EQ(messages.size(), 4u);  // two initial snapshots, then ann's song added and removed
  EXPECT_EQ(messages[0].at("changes").as_array().size(), 0u);  // signed out: no songs
  EXPECT_EQ(messages[1].at("changes").as_array().size(), 1u);  // sessions are public
  EXPECT_EQ(messages[2].at("changes").at(0).at("type"), "added");
  EXPECT_EQ(messages[3].at("changes").at(0).at("type"), "removed");
}

// Listen errors are sent to the connection as error messages carrying the listener id instead of
// being thrown. ann listening to bob's user document is refused. A second listen reusing id 2 gets
// already-exists, after the first listen with id 2 has already sent its snapshot.
TEST_F(DocumentStoreTest, ListenErrorsReachTheConnection) {
  auto sink = std::make_shared<RecordingSink>();
  const auto connection = store.openConnection(sink);
  store.setCaller(connection, ann);
  const auto target = parseListenTarget(json::parse(R"({"path":"users/bob"})").as_object());
  store.listen(connection, 1, target);
  store.listen(connection, 2, parseListenTarget(json::parse(R"({"path":"users/ann"})").as_object()));
  store.listen(connection, 2, parseListenTarget(json::parse(R"({"path":"users/ann"})").as_object()));
  settle();
  const auto messages = sink->messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].at("error").at("code"), "permission-denied");
  EXPECT_EQ(messages[1].at("t"), "snapshot");
  EXPECT_EQ(messages[2].at("error").at("code"), "already-exists");

  // Invalid targets are refused earlier, by parseListenTarget itself: an unknown collection, and a
  // path with segments beyond collection and document id.
  EXPECT_THROW(parseListenTarget(json::parse(R"({"collection":"secrets"})").as_object()),
               core::ApiError);
  EXPECT_THROW(parseListenTarget(json::parse(R"({"path":"users/a/b"})").as_object()),
               core::ApiError);
}

}  // namespace
}  // namespace zorvane::store
