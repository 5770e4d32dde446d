// Acknowledged commits survive kill -9 in the middle of a commit storm.
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "support/server_fixture.h"

namespace zorvane::testing_support {
namespace {

// Four writers commit for about 1.5 seconds, the server is killed in the middle of that, and then
// it is restarted on the same data directory. Every id a writer saw acknowledged must be found
// after the restart.
TEST(DurabilityTest, AcknowledgedCommitsSurviveKillNineAndRestart) {
  TempDir dir;
  ServerProcess server(dir.path() / "data");
  server.start();
  std::vector<TestUser> users;
  {
    HttpClient client(server.port());
    for (int i = 0; i < 4; ++i) users.push_back(signUp(client, "storm" + std::to_string(i) + "@example.org"));
  }

  std::mutex mutex;
  // Holds only the ids whose commit answered 200. All four writers share it, so each insert
  // happens under the mutex.
  std::set<std::string> acknowledged;
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value and everything else by reference. users is complete before
    // any thread starts, so reading users[i] needs no lock.
    writers.emplace_back([&, i] {
      HttpClient client(server.port());
      for (int n = 0; !stop; ++n) {
        // Two documents per commit: both or neither must be there afterwards.
        const std::string id = users[i].uid + ":" + std::to_string(n);
        const json::object data{{"userId", users[i].uid}, {"n", n}};
        json::object body{{"writes", json::array{
            json::object{{"op", "set"}, {"path", "userSongs/" + id}, {"data", data}},
            json::object{{"op", "set"}, {"path", "queues/" + id}, {"data", data}}}}};
        try {
          const auto answer = client.post("/v1/store/commit", body, users[i].idToken);
          // Any failure ends the writer before its id is recorded. A commit that was in flight at
          // the kill is therefore never counted as acknowledged.
          if (answer.status != 200) return;
        } catch (const std::exception&) {
          return;  // the server is gone
        }
        std::lock_guard lock(mutex);
        acknowledged.insert(id);
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  server.kill();
  // stop is set only after the kill, so most writers leave through a failed post rather than
  // through the flag.
  stop = true;
  for (auto& writer : writers) writer.join();
  // Without enough acknowledged commits before the kill, the checks after the restart would prove
  // little.
  ASSERT_GT(acknowledged.size(), 50u);

  server.start();
  HttpClient client(server.port());
  std::set<std::string> songs, queue;
  for (const auto& user : users) {
    for (const auto& [collection, found] :
         {std::pair<std::string, std::set<std::string>*>{"userSongs", &songs}, {"queues", &queue}}) {
      const auto answer = client.post("/v1/store/query", json::object{{"collection", collection}}, user.idToken);
      ASSERT_EQ(answer.status, 200u);
      const auto body = answer.body();
      for (const auto& doc : body.at("docs").as_array()) found->emplace(doc.at("id").as_string());
    }
  }
  for (const auto& id : acknowledged) EXPECT_TRUE(songs.contains(id)) << id;
  EXPECT_EQ(songs, queue);  // no commit was half stored
  EXPECT_GE(songs.size(), acknowledged.size());
  // Each writer can have at most one unacknowledged commit that still landed. With four writers,
  // 120 acknowledged ids allow anywhere from 120 to 124 stored songs.
  EXPECT_LE(songs.size(), acknowledged.size() + 4);  // at most the one in flight per writer
}

}  // namespace
}  // namespace zorvane::testing_support
