// Running the server: admin commands, the web application's files, cross-origin rules, health,
// clean shutdown.
#include <fstream>

#include "support/server_fixture.h"

namespace zorvane::testing_support {
namespace {

using boost::beast::http::verb;

// Exercises the server binary end to end, through its admin subcommands, HTTP endpoints and the
// listen WebSocket. The first test creates a user and variables with the admin tool on a bare data
// directory. It then starts a server on that directory and checks that later admin writes reach an
// open listener. It also checks that export and backup work while the server holds the directory,
// and that a backup copy plus the signing key runs as its own server. The second test covers
// static files, fallback routing, path escapes, CORS preflight, WebSocket origin checks, health
// and the close code sent at shutdown.
TEST(OperationsTest, AdminCommandsWorkOnTheDataDirectoryWithAndWithoutARunningServer) {
  TempDir dir;
  const std::string data = (dir.path() / "data").string();
  int exitCode = 0;
  // Without a server.
  const std::string uid = ServerProcess::runTool({"admin", "create-user", "Op@Example.org", "-", "--data-dir", data},
                                                 exitCode, "op-secret\n");
  ASSERT_EQ(exitCode, 0);
  ASSERT_EQ(uid.size(), 29u);  // 28 characters and a line break
  // The same address with different letter case is refused with exit code 1, and the sign-in below
  // uses the lower-case form of the mixed-case address created above.
  ServerProcess::runTool({"admin", "create-user", "op@example.org", "another", "--data-dir", data}, exitCode);
  EXPECT_EQ(exitCode, 1);
  // The value argument is JSON text, so the raw literal keeps the quotes and stores the JSON
  // string "1.2.0".
  ServerProcess::runTool({"admin", "set-variable", "minVersion", R"("1.2.0")", "--data-dir", data}, exitCode);
  ASSERT_EQ(exitCode, 0);
  // Text that is not JSON must fail, but any nonzero code is accepted here.
  ServerProcess::runTool({"admin", "set-variable", "bad", "{not json", "--data-dir", data}, exitCode);
  EXPECT_NE(exitCode, 0);

  // With a server: the change reaches open listeners.
  ServerProcess server(dir.path() / "data");
  server.start();
  HttpClient client(server.port());
  const auto signedIn = client.post("/v1/auth/signIn", json::object{{"email", "op@example.org"}, {"password", "op-secret"}});
  ASSERT_EQ(signedIn.status, 200u) << signedIn.text;
  ListenClient listener(server.port());
  listener.send({{"t", "listen"}, {"id", 1}, {"collection", "variables"}});
  // Only minVersion shows up, so the refused "bad" variable left nothing behind.
  const auto initial = listener.expect("snapshot").at("changes").as_array();
  ASSERT_EQ(initial.size(), 1u);
  EXPECT_EQ(initial[0].at("data"), json::parse(R"({"value":"1.2.0"})"));
  // The tool writes through the data directory while the server owns it, and the listener must get
  // a follow-up snapshot whose one change is the newly added variable.
  ServerProcess::runTool({"admin", "set-variable", "maintenance", R"({"on":true})", "--data-dir", data}, exitCode);
  ASSERT_EQ(exitCode, 0);
  const auto change = listener.expect("snapshot").at("changes").at(0);
  EXPECT_EQ(change.at("type"), "added");
  EXPECT_EQ(change.at("id"), "maintenance");

  const std::string token(signedIn.body().at("idToken").as_string());
  // Drops the trailing line break from the tool's output, leaving the 28-character id.
  const std::string id = uid.substr(0, 28);
  ASSERT_EQ(client.post("/v1/store/commit", oneWrite("set", "users/" + id, {{"language", "cs"}}), token).status, 200u);
  const auto exported = json::parse(ServerProcess::runTool({"admin", "export-user", id, "--data-dir", data}, exitCode));
  EXPECT_EQ(exported.at("account").at("email"), "op@example.org");
  // The export carries account fields but must never include the password hash.
  EXPECT_FALSE(exported.at("account").as_object().contains("passwordHash"));
  EXPECT_EQ(exported.at("documents").at("users").at(0).at("data").at("language"), "cs");

  // A second server on the same data directory refuses to start.
  ServerProcess second(dir.path() / "data");
  // start throws when the child's first output line lacks "listening on", which is what happens
  // while the first server holds the directory.
  EXPECT_THROW(second.start(), std::runtime_error);

  // A backup taken while the server runs restores into a working server.
  const auto restored = dir.path() / "restored";
  std::filesystem::create_directories(restored);
  // The backup is written straight into the directory the restored server will use, under the
  // database file name it expects.
  ServerProcess::runTool({"admin", "backup", (restored / "zorvane.db").string(), "--data-dir", data}, exitCode);
  ASSERT_EQ(exitCode, 0);
  // stop returns the raw wait status, so 0 means a normal exit with code 0 after SIGTERM.
  EXPECT_EQ(server.stop(), 0);
  // The restored server needs the same signing key, or the idToken issued by the first server
  // would not be accepted in the last request below.
  std::filesystem::copy_file(dir.path() / "data" / "signing-key", restored / "signing-key");
  ServerProcess fromBackup(restored);
  fromBackup.start();
  HttpClient restoredClient(fromBackup.port());
  const auto variable = restoredClient.post("/v1/store/get", json::object{{"path", "variables/maintenance"}});
  EXPECT_EQ(variable.body().at("doc").at("data"), json::parse(R"({"value":{"on":true}})"));
  EXPECT_EQ(restoredClient.post("/v1/store/get", json::object{{"path", "users/" + id}}, token).status, 200u);
}

TEST(OperationsTest, ServesTheWebApplicationWithItsRoutesAndCrossOriginRules) {
  TempDir dir;
  // secret.txt sits beside the web root, not inside it, so the traversal requests below can prove
  // it is never served.
  std::filesystem::create_directories(dir.path() / "web" / "assets");
  std::ofstream(dir.path() / "web" / "index.html") << "<!doctype html><title>app</title>";
  std::ofstream(dir.path() / "web" / "assets" / "app-1a2b.js") << "console.log(1)";
  std::ofstream(dir.path() / "secret.txt") << "outside";
  ServerProcess server(dir.path() / "data",
                       {"--web-root", (dir.path() / "web").string(), "--cors-origin", "https://songs.example.org"});
  server.start();
  HttpClient client(server.port());

  const auto index = client.request(verb::get, "/");
  EXPECT_EQ(index.status, 200u);
  EXPECT_EQ(index.headers.at("content-type"), "text/html; charset=utf-8");
  // Paths with no matching file get index.html, so client-side routes such as this one load the
  // app.
  EXPECT_EQ(client.request(verb::get, "/song/abc:def").text, index.text);  // the app's own routes
  EXPECT_EQ(client.request(verb::get, "/../secret.txt").text, index.text);
  // The percent-encoded form of ".." must be handled like the plain one: both fall back to the
  // index instead of leaving the web root.
  EXPECT_EQ(client.request(verb::get, "/%2e%2e/secret.txt").text, index.text);
  const auto script = client.request(verb::get, "/assets/app-1a2b.js");
  EXPECT_EQ(script.text, "console.log(1)");
  EXPECT_EQ(script.headers.at("content-type"), "text/javascript; charset=utf-8");
  // The hashed asset name gets a cache-control value containing "immutable".
  EXPECT_NE(script.headers.at("cache-control").find("immutable"), std::string::npos);
  EXPECT_EQ(client.request(verb::get, "/v1/unknown").status, 404u);  // the API never falls back
  EXPECT_EQ(client.request(verb::get, "/healthz").body(), json::parse(R"({"status":"ok"})"));

  // The desktop origin is accepted without being configured, and the other one comes from
  // --cors-origin; in both cases the preflight echoes the origin back.
  for (const std::string origin : {"zorvane-app://localhost", "https://songs.example.org"}) {
    const auto preflight = client.request(verb::options, "/v1/store/commit", "",
                                          {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}});
    EXPECT_EQ(preflight.status, 204u);
    EXPECT_EQ(preflight.headers.at("access-control-allow-origin"), origin);
    EXPECT_NE(preflight.headers.at("access-control-allow-headers").find("Authorization"), std::string::npos);
  }
  // An unlisted origin still gets its answer, only without the allow-origin header, which leaves
  // blocking to the browser.
  const auto foreign = client.request(verb::get, "/healthz", "", {{"Origin", "https://evil.example"}});
  EXPECT_FALSE(foreign.headers.contains("access-control-allow-origin"));

  // The constructor performs the handshake, so refusal of a foreign origin surfaces as an
  // exception here.
  EXPECT_THROW(ListenClient(server.port(), "https://evil.example"), std::exception);
  ListenClient desktop(server.port(), "zorvane-app://localhost");
  desktop.send({{"t", "ping"}});
  desktop.expect("pong");
  // An origin equal to the server's own address is accepted even though it was never configured.
  ListenClient sameOrigin(server.port(), "http://127.0.0.1:" + std::to_string(server.port()));
  sameOrigin.send({{"t", "ping"}});
  sameOrigin.expect("pong");

  // Shutting down says goodbye to open listeners.
  EXPECT_EQ(server.stop(), 0);
  // next returns nullopt once the socket closes, and the recorded code 1001 is the WebSocket
  // "going away" code.
  EXPECT_FALSE(desktop.next());
  EXPECT_EQ(desktop.closeCode(), 1001);
}

}  // namespace
}  // namespace zorvane::testing_support
