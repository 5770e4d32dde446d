// The access rules, a row per collection and operation, with two users and a signed-out caller.
#include <set>

#include "support/server_fixture.h"

namespace zorvane::testing_support {
namespace {

// Runs over HTTP and the listen socket against one server shared by the whole suite. The users and
// documents made in SetUpTestSuite are reused by every test. Each table row is one request, and
// its expectation is an HTTP status or a set of ids.
class AccessRulesTest : public ServerSuite {
 protected:
  // Signs up two users once, then ann commits all fixture documents in one batch: a private and a
  // shared song, a shared and a private playlist, a playlist entry shared with bob, a queue, a
  // session and ann's user record. The flag variable is set through the admin tool, because
  // commits to variables are refused.
  static void SetUpTestSuite() {
    ServerSuite::SetUpTestSuite();
    HttpClient client(port());
    ann = signUp(client, "ann@example.org");
    bob = signUp(client, "bob@example.org");
    const auto answer = client.post("/v1/store/commit", expand(R"({"writes":[
      {"op":"set","path":"userSongs/{A}:private","data":{"userId":"{A}","shareUserIds":[]}},
      {"op":"set","path":"userSongs/{A}:shared","data":{"userId":"{A}","shareUserIds":["{B}"]}},
      {"op":"set","path":"playlists/shared","data":{"userId":"{A}","shareUserIds":["{B}"]}},
      {"op":"set","path":"playlists/private","data":{"userId":"{A}","shareUserIds":[]}},
      {"op":"set","path":"playlistsSongs/entry","data":{"userId":"{A}","playlistId":"shared","shareUserIds":["{B}"]}},
      {"op":"set","path":"queues/{A}:private","data":{"userId":"{A}","songId":"private"}},
      {"op":"set","path":"sessions/{A}","data":{"sessionName":"abc"}},
      {"op":"set","path":"users/{A}","data":{"email":"ann@example.org"}}]})"), ann.idToken);
    ASSERT_EQ(answer.status, 200u) << answer.text;
    int exitCode = 0;
    // Runs the server's command-line tool against the same data directory, reporting its exit
    // status through exitCode.
    ServerProcess::runTool({"admin", "set-variable", "flag", "true", "--data-dir",
                            server().dataDir().string()}, exitCode);
    ASSERT_EQ(exitCode, 0);
  }

  // Static, so SetUpTestSuite fills them once and every test uses the same two users.
  static inline TestUser ann, bob;

  // "{A}" stands for ann's uid, "{B}" for bob's.
  static std::string expand(std::string text) {
    // Each pass replaces the first remaining placeholder until find returns npos. For example,
    // "userSongs/{A}:shared" becomes userSongs/, then ann's uid, then :shared.
    for (std::size_t at; (at = text.find("{A}")) != std::string::npos;) text.replace(at, 3, ann.uid);
    for (std::size_t at; (at = text.find("{B}")) != std::string::npos;) text.replace(at, 3, bob.uid);
    return text;
  }
  // Any letter other than A or B, here '-', gives an empty token, which the tables use for the
  // signed-out caller.
  static std::string tokenOf(char who) {
    return who == 'A' ? ann.idToken : who == 'B' ? bob.idToken : std::string();
  }
  // Any letter other than A gives bob's uid. The Commit loop calls this only when owner is not
  // '-'.
  static std::string uidOf(char who) { return who == 'A' ? ann.uid : bob.uid; }
};

// bob gets 200 for a song id under ann's prefix that does not exist, but 403 for ann's existing
// private song. The signed-out caller reads sessions and variables but not users.
TEST_F(AccessRulesTest, Get) {
  struct Row {
    char caller;  // 'A', 'B' or '-' (signed out)
    const char* path;
    unsigned status;
  };
  const Row rows[] = {
      {'A', "userSongs/{A}:private", 200}, {'B', "userSongs/{A}:private", 403}, {'-', "userSongs/{A}:private", 403},
      {'B', "userSongs/{A}:shared", 200},  {'B', "userSongs/{A}:missing", 200},
      {'B', "playlists/shared", 200},    {'B', "playlists/private", 403},   {'-', "playlists/shared", 403},
      {'B', "playlistsSongs/entry", 200}, {'-', "playlistsSongs/entry", 403},
      {'A', "queues/{A}:private", 200},    {'B', "queues/{A}:private", 403},
      {'-', "sessions/{A}", 200},          {'B', "sessions/{A}", 200},
      {'-', "variables/flag", 200},
      {'A', "users/{A}", 200},             {'B', "users/{A}", 403},             {'-', "users/{A}", 403},
  };
  HttpClient client(port());
  for (const auto& row : rows) {
    const auto answer = client.post("/v1/store/get", json::object{{"path", expand(row.path)}},
                                    tokenOf(row.caller));
    EXPECT_EQ(answer.status, row.status) << row.caller << " get " << row.path << ": " << answer.text;
    // A refusal must also carry permission-denied as the error code in its body.
    if (row.status == 403) {
      EXPECT_EQ(answer.errorCode(), "permission-denied");
    }
  }
}

// A query answers 200 even when nothing is readable, and simply leaves out the documents the
// caller may not read. Ids are compared as sets because the order of docs is not checked.
TEST_F(AccessRulesTest, QueryLeavesOutWhatTheCallerMayNotRead) {
  struct Row {
    char caller;
    const char* collection;
    std::set<std::string> ids;
  };
  const Row rows[] = {
      {'A', "userSongs", {"{A}:private", "{A}:shared"}},
      {'B', "userSongs", {"{A}:shared"}},
      {'-', "userSongs", {}},
      {'B', "playlists", {"shared"}},
      {'B', "playlistsSongs", {"entry"}},
      {'A', "queues", {"{A}:private"}},
      {'B', "queues", {}},
      {'-', "sessions", {"{A}"}},
      {'-', "variables", {"flag"}},
      {'A', "users", {"{A}"}},
      {'B', "users", {}},
  };
  HttpClient client(port());
  for (const auto& row : rows) {
    const auto answer = client.post("/v1/store/query", json::object{{"collection", row.collection}},
                                    tokenOf(row.caller));
    ASSERT_EQ(answer.status, 200u) << answer.text;
    std::set<std::string> ids, expected;
    const auto body = answer.body();
    for (const auto& doc : body.at("docs").as_array()) ids.insert(std::string(doc.at("id").as_string()));
    for (const auto& id : row.ids) expected.insert(expand(id));
    EXPECT_EQ(ids, expected) << row.caller << " queries " << row.collection;
  }
}

// Each row commits one write with data {n: 1}, plus userId unless owner is '-'. bob may not plant
// ann's uid, even under his own id prefix. ann may not hand her shared playlist to bob through
// update. Queues, sessions and user records of another uid are refused.
TEST_F(AccessRulesTest, Commit) {
  struct Row {
    char caller;
    const char* op;
    const char* path;
    char owner;  // whose uid goes into data.userId ('-': none)
    unsigned status;
  };
  const Row rows[] = {
      {'B', "set", "userSongs/{B}:own", 'B', 200},
      {'B', "set", "userSongs/{A}:planted", 'A', 403},
      {'B', "set", "userSongs/{B}:planted", 'A', 403},
      {'B', "update", "userSongs/{A}:shared", 'A', 403},
      {'B', "delete", "userSongs/{A}:shared", '-', 403},
      {'B', "set", "playlists/shared", 'B', 403},
      {'A', "update", "playlists/shared", 'B', 403},
      {'A', "update", "playlists/private", 'A', 200},
      {'B', "delete", "playlistsSongs/entry", '-', 403},
      {'B', "set", "queues/{A}:q", '-', 403},
      {'A', "set", "queues/{A}:q", '-', 200},
      {'B', "set", "sessions/{A}", '-', 403},
      {'B', "set", "sessions/{B}", '-', 200},
      {'-', "set", "sessions/{A}", '-', 403},
      {'A', "set", "variables/flag", '-', 403},
      {'B', "set", "users/{A}", '-', 403},
      {'B', "set", "users/{B}", '-', 200},
  };
  HttpClient client(port());
  for (const auto& row : rows) {
    json::object data{{"n", 1}};
    if (row.owner != '-') data["userId"] = uidOf(row.owner);
    const auto answer = client.post("/v1/store/commit", oneWrite(row.op, expand(row.path), data),
                                    tokenOf(row.caller));
    EXPECT_EQ(answer.status, row.status) << row.caller << " " << row.op << " " << row.path << ": " << answer.text;
  }
  // Nothing refused was stored.
  const auto shared = client.post("/v1/store/get", json::object{{"path", expand("userSongs/{A}:shared")}}, ann.idToken);
  // bob's refused update of ann's shared song would have merged n into its data, so the absence of
  // n shows nothing was stored.
  EXPECT_FALSE(shared.body().at("doc").at("data").as_object().contains("n"));
}

// The third write of bob's batch targets ann's private playlist and is refused. The two earlier
// writes, each allowed on its own, must therefore leave both documents exactly as they were read
// before.
TEST_F(AccessRulesTest, ABatchWithOneForbiddenWriteChangesNothing) {
  HttpClient client(port());
  auto read = [&](const std::string& path) {
    return client.post("/v1/store/get", json::object{{"path", expand(path)}}, bob.idToken).body();
  };
  const auto sessionBefore = read("sessions/{B}");
  const auto songBefore = read("userSongs/{B}:kept");
  const auto answer = client.post("/v1/store/commit", expand(R"({"writes":[
      {"op":"set","path":"sessions/{B}","data":{"title":"allowed alone"}},
      {"op":"set","path":"userSongs/{B}:kept","data":{"userId":"{B}"}},
      {"op":"set","path":"playlists/private","data":{"userId":"{B}"}}]})"), bob.idToken);
  EXPECT_EQ(answer.status, 403u);
  EXPECT_EQ(answer.errorCode(), "permission-denied");
  EXPECT_EQ(read("sessions/{B}"), sessionBefore);
  EXPECT_EQ(read("userSongs/{B}:kept"), songBefore);
  // A missing document reads as null data, so this confirms the song did not exist before the
  // refused batch.
  EXPECT_TRUE(songBefore.at("doc").at("data").is_null());
}

// A signed-out client gets ann's public session and an empty userSongs snapshot. After auth as
// bob, a refused listen arrives as an error carrying its id. A listen on ann's private song yields
// an empty snapshot rather than an error. The userSongs collection includes ann's shared song but
// not her private one.
TEST_F(AccessRulesTest, Listen) {
  ListenClient signedOut(port());
  signedOut.send({{"t", "listen"}, {"id", 1}, {"path", expand("sessions/{A}")}});
  EXPECT_EQ(signedOut.expect("snapshot").at("changes").as_array().size(), 1u);
  signedOut.send({{"t", "listen"}, {"id", 2}, {"collection", "userSongs"}});
  EXPECT_EQ(signedOut.expect("snapshot").at("changes").as_array().size(), 0u);

  ListenClient client(port());
  client.send({{"t", "auth"}, {"idToken", bob.idToken}});
  EXPECT_EQ(client.expect("authed").at("uid"), bob.uid.c_str());
  client.send({{"t", "listen"}, {"id", 1}, {"path", expand("users/{A}")}});
  const auto refused = client.expect("error");
  EXPECT_EQ(refused.at("id"), 1);
  EXPECT_EQ(refused.at("error").at("code"), "permission-denied");
  client.send({{"t", "listen"}, {"id", 2}, {"path", expand("userSongs/{A}:private")}});
  EXPECT_EQ(client.expect("snapshot").at("changes").as_array().size(), 0u);
  client.send({{"t", "listen"}, {"id", 3}, {"collection", "userSongs"}});
  std::set<std::string> annsSongs;
  const auto snapshot = client.expect("snapshot");
  for (const auto& change : snapshot.at("changes").as_array()) {
    const std::string id(change.at("id").as_string());
    // Only songs under ann's uid are collected, so bob's own songs from other tests do not affect
    // the comparison.
    if (id.starts_with(ann.uid)) annsSongs.insert(id);
  }
  EXPECT_EQ(annsSongs, std::set<std::string>{expand("{A}:shared")});
}

}  // namespace
}  // namespace zorvane::testing_support
