// Bad input of every kind gets its error, the server stays up and nothing stored changes.
#include <thread>

#include "auth/token_signer.h"
#include "core/time.h"
#include "support/server_fixture.h"

namespace zorvane::testing_support {
namespace {

class MalformedInputTest : public ServerSuite {
 protected:
  // Runs once for the whole suite. It stores sessions/<uid> as {"title":"kept"}, which
  // expectUnchanged checks at the end of each test.
  static void SetUpTestSuite() {
    ServerSuite::SetUpTestSuite();
    HttpClient client(port());
    user = signUp(client, "careful@example.org");
    ASSERT_EQ(client.post("/v1/store/commit",
                          oneWrite("set", "sessions/" + user.uid, {{"title", "kept"}}),
                          user.idToken).status, 200u);
  }

  static void expectUnchanged() {
    HttpClient client(port());
    // Reads the session without a token, and checks it still holds exactly the data stored at
    // suite setup.
    const auto answer = client.post("/v1/store/get", json::object{{"path", "sessions/" + user.uid}});
    ASSERT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.body().at("doc").at("data"), json::parse(R"({"title":"kept"})"));
  }

  // Declared static inline so that the static SetUpTestSuite can set it and every test can read
  // it.
  static inline TestUser user;
};

TEST_F(MalformedInputTest, HttpRequestsGetTheirErrorCodes) {
  const std::string session = "sessions/" + user.uid;
  const std::string write = R"({"op":"set","path":")" + session + R"(","data":{"title":"changed"}})";
  // A 1 MiB value alone, so with its key and the rest of the document it goes over the 1 MiB
  // document limit.
  const std::string bigValue(1024 * 1024, 'x');
  std::string manyWrites = R"({"writes":[)";
  // i runs from 0 through 500 inclusive, which gives 501 writes: one more than the limit.
  for (int i = 0; i <= 500; ++i) manyWrites += (i ? "," : "") + write;
  manyWrites += "]}";

  struct Row {
    const char* name;
    std::string path;
    std::string body;
    unsigned status;
    const char* code;
  };
  // Many rows contain a valid set of the session. Because the title is still "kept" afterwards, no
  // rejected commit applied any part of itself.
  const Row rows[] = {
      {"not JSON", "/v1/store/commit", "{writes:", 400, "invalid-argument"},
      {"not an object", "/v1/store/commit", "[1,2]", 400, "invalid-argument"},
      {"writes not a list", "/v1/store/commit", R"({"writes":{}})", 400, "invalid-argument"},
      {"unknown op", "/v1/store/commit",
       R"({"writes":[{"op":"merge","path":")" + session + R"(","data":{}}]})", 400, "invalid-argument"},
      {"data not an object", "/v1/store/commit",
       R"({"writes":[{"op":"set","path":")" + session + R"(","data":[1]}]})", 400, "invalid-argument"},
      {"path without id", "/v1/store/commit",
       R"({"writes":[{"op":"set","path":"sessions","data":{}}]})", 400, "invalid-argument"},
      {"empty id", "/v1/store/commit",
       R"({"writes":[{"op":"set","path":"sessions/","data":{}}]})", 400, "invalid-argument"},
      {"three segments", "/v1/store/commit",
       R"({"writes":[{"op":"set","path":"sessions/a/b","data":{}}]})", 400, "invalid-argument"},
      {"empty collection", "/v1/store/commit",
       R"({"writes":[{"op":"set","path":"/x","data":{}}]})", 400, "invalid-argument"},
      {"id over 1500 bytes", "/v1/store/commit",
       R"({"writes":[{"op":"set","path":"queues/)" + user.uid + ":" + std::string(1500, 'q') +
           R"(","data":{}}]})", 400, "invalid-argument"},
      {"unknown collection", "/v1/store/commit",
       R"({"writes":[{"op":"set","path":"secrets/x","data":{}}]})", 400, "invalid-argument"},
      {"501 writes", "/v1/store/commit", manyWrites, 400, "invalid-argument"},
      {"document over 1 MiB", "/v1/store/commit",
       R"({"writes":[{"op":"set","path":")" + session + R"(","data":{"big":")" + bigValue + R"("}}]})",
       400, "invalid-argument"},
      {"writeId of the wrong type", "/v1/store/commit", R"({"writes":[],"writeId":5})", 400, "invalid-argument"},
      {"update of a missing document", "/v1/store/commit",
       R"({"writes":[)" + write + R"(,{"op":"update","path":"users/)" + user.uid + R"(","data":{"a":1}}]})",
       404, "not-found"},
      {"get without path", "/v1/store/get", R"({"path":7})", 400, "invalid-argument"},
      {"query with a bad filter", "/v1/store/query",
       R"({"collection":"sessions","where":{"type":"where","fieldPath":"a","opStr":">","value":1}})", 400,
       "invalid-argument"},
      {"query of an unknown collection", "/v1/store/query", R"({"collection":"nope"})", 400, "invalid-argument"},
      {"unknown route", "/v1/store/drop", "{}", 404, "not-found"},
      {"unknown function", "/v1/functions/dropAll", R"({"data":{}})", 404, "not-found"},
      {"function data not an object", "/v1/functions/getUserIdFromEmailV2", R"({"data":[]})", 400,
       "invalid-argument"},
      {"sign-in without password", "/v1/auth/signIn", R"({"email":"a@b.cz"})", 400, "invalid-argument"},
  };
  HttpClient client(port());
  // Every row is sent with a valid token, so each error comes from the input and not from
  // authentication.
  for (const auto& row : rows) {
    const auto answer = client.post(row.path, row.body, user.idToken);
    EXPECT_EQ(answer.status, row.status) << row.name << ": " << answer.text.substr(0, 200);
    EXPECT_EQ(answer.errorCode(), row.code) << row.name;
    // Error text must not mention sqlite.
    EXPECT_EQ(answer.text.find("sqlite"), std::string::npos) << row.name;
  }

  // Exactly 1,500 bytes is still an id.
  const auto longest = client.post(
      "/v1/store/commit", oneWrite("set", "queues/" + user.uid + ":" + std::string(1499 - user.uid.size(), 'q')),
      user.idToken);
  // The id is the uid, a colon and 1499 minus the uid's length in q characters, so exactly 1500
  // bytes. A 28-byte uid, for example, gives 28 + 1 + 1471 = 1500.
  EXPECT_EQ(longest.status, 200u) << longest.text;

  // A body over 16 MiB is refused before it is read whole.
  const auto huge = client.post("/v1/store/commit", std::string(17 * 1024 * 1024, ' '), user.idToken);
  // 17 MiB of spaces is over the 16 MiB body limit and must be refused with 400.
  EXPECT_EQ(huge.status, 400u);
  expectUnchanged();
}

TEST_F(MalformedInputTest, ForgedExpiredAndGarbledTokensAreUnauthenticated) {
  // A token signed with the server's own key but expired, and one signed with another key.
  const auto key = auth::TokenSigner::loadOrCreate(server().dataDir() / "signing-key");
  // Converts microseconds to whole seconds.
  const std::int64_t now = core::nowMicros() / 1000000;
  // Both times are in the past: one two hours ago and one an hour ago.
  const std::string expired = key.sign({user.uid, user.email, now - 7200, now - 3600});
  const std::string forged =
      auth::TokenSigner(std::string(32, '\x07')).sign({user.uid, user.email, now, now + 3600});

  HttpClient client(port());
  const std::string write = json::serialize(oneWrite("set", "sessions/" + user.uid, {{"title", "x"}}));
  // Four bad tokens: expired, signed with the wrong key, not a token at all, and a valid token
  // with one extra character.
  for (const std::string& token : {expired, forged, std::string("garbage"), user.idToken + "x"}) {
    const auto answer = client.post("/v1/store/commit", write, token);
    EXPECT_EQ(answer.status, 401u) << token;
    EXPECT_EQ(answer.errorCode(), "unauthenticated");
  }
  // An Authorization header with the Basic scheme instead of a token must also be refused.
  const auto basic = client.post("/v1/store/commit", write, "", {{"Authorization", "Basic abc"}});
  EXPECT_EQ(basic.status, 401u);

  ListenClient socket(port());
  socket.send({{"t", "auth"}, {"idToken", forged}});
  EXPECT_EQ(socket.expect("error").at("error").at("code"), "unauthenticated");
  EXPECT_FALSE(socket.next());
  EXPECT_TRUE(socket.closed());
  // After the error for a bad token, the socket gets nothing more and is closed with code 4401.
  EXPECT_EQ(socket.closeCode(), 4401);
  expectUnchanged();
}

TEST_F(MalformedInputTest, WebSocketGarbageGetsAnErrorOrACloseAndTheServerStaysUp) {
  {
    ListenClient socket(port());
    // An unknown message type is answered with an error carrying the same id, and the connection
    // stays open for the next message.
    socket.sendText(R"({"t":"dance","id":3})");
    const auto error = socket.expect("error");
    EXPECT_EQ(error.at("id"), 3);
    EXPECT_EQ(error.at("error").at("code"), "invalid-argument");
    socket.sendText(R"({"t":"listen","id":4,"collection":"sessions","where":{"type":"nor"}})");
    EXPECT_EQ(socket.expect("error").at("id"), 4);
    socket.sendText(R"({"t":"listen","id":"five","path":"sessions/x"})");
    EXPECT_EQ(socket.expect("error").at("error").at("code"), "invalid-argument");
    // A commit on a socket that never authenticated is refused with permission-denied.
    socket.sendText(R"({"t":"commit","id":6,"writes":[{"op":"set","path":"sessions/x","data":{}}]})");
    EXPECT_EQ(socket.expect("error").at("error").at("code"), "permission-denied");
    socket.sendText("this is not json");
    // Reads whatever the server sends in reply to text that is not JSON. After that the socket
    // must be closed with code 1007.
    socket.next();
    EXPECT_FALSE(socket.next());
    EXPECT_EQ(socket.closeCode(), 1007);
  }
  HttpClient client(port());
  // The health check after the closed socket shows the server itself is still up.
  EXPECT_EQ(client.request(boost::beast::http::verb::get, "/healthz").status, 200u);
  expectUnchanged();
}

TEST_F(MalformedInputTest, AStalledListenerIsDisconnectedWithoutSlowingAnyoneElse) {
  HttpClient client(port());
  const TestUser host = signUp(client, "host@example.org");
  const std::string session = "sessions/" + host.uid;
  ASSERT_EQ(client.post("/v1/store/commit", oneWrite("set", session, {{"n", 0}}), host.idToken).status, 200u);

  // Sends its listen but never reads, so the snapshots meant for it pile up on the server's side.
  ListenClient stalled(port());  // listens, then never reads
  stalled.send({{"t", "listen"}, {"id", 1}, {"path", session}});
  ListenClient follower(port());
  follower.send({{"t", "listen"}, {"id", 1}, {"path", session}});
  follower.expect("snapshot");

  // About 40 MiB of updates: far more than the stalled client's socket and queue can hold.
  const std::string content(200 * 1024, 'c');
  const auto started = std::chrono::steady_clock::now();
  int seen = 0;
  // 200 commits of about 200 KiB each add up to roughly 40 MiB.
  for (int n = 1; n <= 200; ++n) {
    ASSERT_EQ(client.post("/v1/store/commit", oneWrite("set", session, {{"n", n}, {"content", content}}),
                          host.idToken).status, 200u);
    // The follower must receive each snapshot, with the matching n, before the next commit is
    // sent.
    const auto snapshot = follower.expect("snapshot");
    EXPECT_EQ(snapshot.at("changes").at(0).at("data").at("n"), n);
    ++seen;
  }
  EXPECT_EQ(seen, 200);
  // All 200 rounds must finish within 60 seconds, so the stalled client does not slow the others.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));

  // The stalled client finds its connection ended once it reads again (with close code 4008 when
  // it came back in time for the close frame, else cut).
  while (stalled.next(std::chrono::milliseconds(2000))) {
  }
  // Draining until two seconds of silence must end with the stalled connection closed.
  EXPECT_TRUE(stalled.closed());
  const auto metrics = client.request(boost::beast::http::verb::get, "/metrics").text;
  // The counter is exactly 1, so only this one connection on the suite's server was cut for being
  // too slow.
  EXPECT_NE(metrics.find("zorvane_websockets_too_slow_total 1"), std::string::npos);
}

}  // namespace
}  // namespace zorvane::testing_support
