// Live listeners against the real server: order, exactly-once delivery under concurrent commits
// from several clients, and removal when access is lost.
#include <map>
#include <thread>

#include "support/server_fixture.h"

namespace zorvane::testing_support {
namespace {

// Has no members of its own; every test in it uses the server started for the whole suite.
class ListenersTest : public ServerSuite {};

// Every change a listener received, per document id, in arrival order.
struct Received {
  // For each document id, the values of n in the order they arrived. Duplicates and gaps show up
  // directly as a mismatch against the expected list.
  std::map<std::string, std::vector<std::int64_t>> values;
  // One flat list holding the updateTime of every change across all ids, in arrival order.
  std::vector<std::string> times;

  void add(const json::value& snapshot) {
    for (const auto& change : snapshot.at("changes").as_array()) {
      const std::string id(change.at("id").as_string());
      // Every change is expected to carry data.n, which holds for these tests because each write
      // sets n.
      values[id].push_back(change.at("data").at("n").to_number<std::int64_t>());
      times.emplace_back(change.at("updateTime").as_string());
    }
  }
};

TEST_F(ListenersTest, EveryCommitArrivesOnceInCommitOrderUnderConcurrentWriters) {
  constexpr int writers = 4;
  constexpr int commitsEach = 40;
  HttpClient setup(port());
  std::vector<TestUser> users;
  for (int i = 0; i < writers; ++i) users.push_back(signUp(setup, "writer" + std::to_string(i) + "@example.org"));

  ListenClient early(port());
  // This listener is registered before any writer starts, so it must see every one of the 160
  // commits.
  early.send({{"t", "listen"}, {"id", 1}, {"collection", "sessions"}});
  ASSERT_EQ(early.expect("snapshot").at("initial"), true);

  // Writers 0-2 over HTTP, writer 3 over its own WebSocket; each counts its session 1, 2, 3, ...
  std::vector<std::thread> threads;
  // Each thread appends only to its own inner vector, and the outer vector is sized before any
  // thread starts, so no lock is needed.
  std::vector<std::vector<std::string>> commitTimes(writers);
  for (int i = 0; i < writers - 1; ++i) {
    threads.emplace_back([&, i] {
      HttpClient client(port());
      for (int n = 1; n <= commitsEach; ++n) {
        const auto answer = client.post("/v1/store/commit",
                                        oneWrite("set", "sessions/" + users[i].uid, {{"n", n}}),
                                        users[i].idToken);
        // A failing ASSERT here ends only this writer's lambda, not the test.
        ASSERT_EQ(answer.status, 200u) << answer.text;
        commitTimes[i].emplace_back(answer.body().at("commitTime").as_string());
      }
    });
  }
  threads.emplace_back([&] {
    const int i = writers - 1;
    ListenClient socket(port());
    socket.send({{"t", "auth"}, {"idToken", users[i].idToken}});
    socket.expect("authed");
    // The WebSocket writer sends all 40 commits before reading any answer. The committed replies
    // are then checked to come back in id order.
    for (int n = 1; n <= commitsEach; ++n) {
      json::object message = oneWrite("set", "sessions/" + users[i].uid, {{"n", n}});
      message["t"] = "commit";
      message["id"] = n;
      socket.send(message);
    }
    for (int n = 1; n <= commitsEach; ++n) {
      const auto committed = socket.expect("committed");
      EXPECT_EQ(committed.at("id"), n);  // answered in order
      commitTimes[i].emplace_back(committed.at("commitTime").as_string());
    }
  });

  // A second listener joins while the writers run: it starts from its initial snapshot and then
  // continues without a gap.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ListenClient late(port());
  // The late listener joins about 100 ms after the writers start, so its initial snapshot lands
  // somewhere in the middle of the commits.
  late.send({{"t", "listen"}, {"id", 9}, {"collection", "sessions"}});
  for (auto& thread : threads) thread.join();

  auto collect = [&](ListenClient& client) {
    Received received;
    // Drains messages until 1500 ms pass with nothing arriving, and ignores everything that is not
    // a snapshot.
    while (auto message = client.next(std::chrono::milliseconds(1500))) {
      if (message->at("t") == "snapshot") received.add(*message);
    }
    return received;
  };
  const Received fromEarly = collect(early);
  const Received fromLate = collect(late);

  std::vector<std::int64_t> all(commitsEach);
  // Fills all with 1 through 40, which is the full sequence each writer committed.
  for (int n = 0; n < commitsEach; ++n) all[n] = n + 1;
  for (int i = 0; i < writers; ++i) {
    EXPECT_EQ(fromEarly.values.at(users[i].uid), all) << "writer " << i;
    const auto& late = fromLate.values.at(users[i].uid);
    ASSERT_FALSE(late.empty());
    std::vector<std::int64_t> expected;
    // The late listener may start at any value but must then have no gap through 40. For example,
    // a first value of 17 expects 17 through 40.
    for (std::int64_t n = late.front(); n <= commitsEach; ++n) expected.push_back(n);
    EXPECT_EQ(late, expected) << "writer " << i;
    // What each writer was told is what the listeners saw.
    for (int n = 0; n < commitsEach; ++n) {
      // Every commitTime returned to a writer, whether over HTTP or over the socket, must appear
      // among the update times that the early listener received.
      EXPECT_NE(std::find(fromEarly.times.begin(), fromEarly.times.end(), commitTimes[i][n]),
                fromEarly.times.end());
    }
  }
  EXPECT_TRUE(std::is_sorted(fromEarly.times.begin(), fromEarly.times.end()));
  // Sorted with no two equal neighbours means the update times strictly increase. No two commits
  // share a time, and every change arrives in commit order.
  EXPECT_EQ(std::adjacent_find(fromEarly.times.begin(), fromEarly.times.end()), fromEarly.times.end());
}

TEST_F(ListenersTest, AListenerLosesDocumentsWhenTheirSharingEnds) {
  HttpClient client(port());
  const TestUser owner = signUp(client, "owner@example.org");
  const TestUser reader = signUp(client, "reader@example.org");
  const std::string playlist = "playlists/band";
  json::object data{{"userId", owner.uid}, {"title", "Band"}, {"shareUserIds", json::array{}}};
  ASSERT_EQ(client.post("/v1/store/commit", oneWrite("set", playlist, data), owner.idToken).status, 200u);

  ListenClient listener(port());
  listener.send({{"t", "auth"}, {"idToken", reader.idToken}});
  listener.expect("authed");
  // The OR filter matches playlists the reader owns or is shared on. The reader owns nothing here,
  // so only the sharing can bring the playlist in.
  listener.send(json::parse(R"({"t":"listen","id":5,"collection":"playlists","where":{"type":"or","filters":[
      {"type":"where","fieldPath":"userId","opStr":"==","value":")" + reader.uid + R"("},
      {"type":"where","fieldPath":"shareUserIds","opStr":"array-contains","value":")" + reader.uid + R"("}]}})"));
  EXPECT_TRUE(listener.expect("snapshot").at("changes").as_array().empty());

  // The update replaces the whole shareUserIds list; the owner's commit must succeed each time.
  auto share = [&](json::array ids) {
    ASSERT_EQ(client.post("/v1/store/commit",
                          oneWrite("update", playlist, {{"shareUserIds", std::move(ids)}}),
                          owner.idToken).status, 200u);
  };
  share({reader.uid.c_str()});
  auto change = listener.expect("snapshot").at("changes").at(0);
  EXPECT_EQ(change.at("type"), "added");
  EXPECT_EQ(change.at("data").at("title"), "Band");

  share({});
  change = listener.expect("snapshot").at("changes").at(0);
  // Losing access arrives as a removal carrying the bare document id, without the collection, and
  // null data.
  EXPECT_EQ(change.at("type"), "removed");
  EXPECT_EQ(change.at("id"), "band");
  EXPECT_TRUE(change.at("data").is_null());

  // Changes to the playlist while it is not shared never reach the reader.
  ASSERT_EQ(client.post("/v1/store/commit", oneWrite("update", playlist, {{"title", "Secret"}}),
                        owner.idToken).status, 200u);
  // Once the playlist is removed for the reader, an edit to it must produce no message within 300
  // ms.
  EXPECT_FALSE(listener.next(std::chrono::milliseconds(300)));
}

TEST_F(ListenersTest, UnlistenStopsSnapshotsAndPingIsAnswered) {
  HttpClient client(port());
  const TestUser user = signUp(client, "pinger@example.org");
  ListenClient listener(port());
  listener.send({{"t", "ping"}});
  listener.expect("pong");
  // This listen is sent without an auth message and is still answered with a snapshot.
  listener.send({{"t", "listen"}, {"id", 1}, {"path", "sessions/" + user.uid}});
  listener.expect("snapshot");
  listener.send({{"t", "unlisten"}, {"id", 1}});
  // The unlisten is queued before the commit below, so the commit finds it done.
  listener.send({{"t", "ping"}});
  // The pong comes after the unlisten on the same connection, so the server has handled the
  // unlisten by the time the commit is sent.
  listener.expect("pong");
  ASSERT_EQ(client.post("/v1/store/commit", oneWrite("set", "sessions/" + user.uid, {{"n", 1}}),
                        user.idToken).status, 200u);
  // The commit changes the document that was listened to, so any message here would mean the
  // unlisten did not take.
  EXPECT_FALSE(listener.next(std::chrono::milliseconds(300)));
}


TEST_F(ListenersTest, AFirstSnapshotLargerThanTheBacklogLimitArrivesWhole) {
  // A library of more than 8 MiB: its first snapshot answers the client's own request and must
  // not count as the client falling behind.
  HttpClient client(port());
  const TestUser user = signUp(client, "big-library@example.org");
  // 16 songs of 600 KiB each make 9600 KiB, about 9.4 MiB, which is above the 8 MiB limit named
  // above.
  const std::string lyrics(600 * 1024, 'x');
  constexpr int songs = 16;
  // The songs are written four per commit, over four commits. Each document stays under the 1 MiB
  // document limit.
  for (int batch = 0; batch < songs / 4; ++batch) {
    json::array writes;
    for (int i = batch * 4; i < batch * 4 + 4; ++i) {
      const std::string id = user.uid + ":song" + std::to_string(i);
      writes.push_back(json::object{{"op", "set"},
                                    {"path", "userSongs/" + id},
                                    {"data", {{"userId", user.uid}, {"content", lyrics}}}});
    }
    ASSERT_EQ(client.post("/v1/store/commit", json::object{{"writes", writes}}, user.idToken).status, 200u);
  }

  ListenClient listener(port());
  listener.send({{"t", "auth"}, {"idToken", user.idToken}});
  listener.expect("authed");
  listener.send(json::parse(R"({"t":"listen","id":1,"collection":"userSongs","where":)"
                            R"({"type":"where","fieldPath":"userId","opStr":"==","value":")" +
                            user.uid + R"("}})"));
  // The longer 20-second wait gives time for one snapshot carrying all 16 songs.
  EXPECT_EQ(listener.expect("snapshot", std::chrono::seconds(20)).at("changes").as_array().size(),
            static_cast<std::size_t>(songs));
  listener.send({{"t", "ping"}});
  // The pong shows the connection is still open after the large snapshot.
  listener.expect("pong");
}

}  // namespace
}  // namespace zorvane::testing_support
