// The callable functions against the real server: looking up users, leaving a shared playlist
// (share lists kept right), deleting an account.
#include "support/server_fixture.h"

namespace zorvane::testing_support {
namespace {

// Each test gets its own HttpClient on the port of the server shared by the suite.
class FunctionsTest : public ServerSuite {
 protected:
  HttpClient client{port()};

  // Wraps data as {"data": ...}. The empty default token makes an unauthenticated call, which the
  // 401 checks rely on.
  HttpAnswer function(const std::string& name, const json::object& data, const std::string& token = {}) {
    return client.post("/v1/functions/" + name, json::object{{"data", data}}, token);
  }
  // writes is spliced in as raw JSON text, so callers must pass a well-formed array. A failing
  // ASSERT here returns only from this helper, not from the calling test.
  void commit(const TestUser& user, const std::string& writes) {
    const auto answer = client.post("/v1/store/commit", R"({"writes":)" + writes + "}", user.idToken);
    ASSERT_EQ(answer.status, 200u) << answer.text;
  }
  // Does no status check. A missing doc surfaces as an exception from at() rather than as an
  // assertion failure.
  json::value get(const TestUser& user, const std::string& path) {
    return client.post("/v1/store/get", json::object{{"path", path}}, user.idToken).body().at("doc").at("data");
  }
  // The ids are sorted so that comparisons do not depend on the order in which the server stores
  // the list.
  static std::vector<std::string> shareList(const json::value& data) {
    std::vector<std::string> ids;
    for (const auto& id : data.at("shareUserIds").as_array()) ids.emplace_back(id.as_string());
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(FunctionsTest, GetUserIdFromEmail) {
  const TestUser kim = signUp(client, "kim@example.org");
  // The address is asked for in upper case, so the lookup must match regardless of letter case.
  const auto found = function("getUserIdFromEmailV2", {{"email", "KIM@example.org"}});
  ASSERT_EQ(found.status, 200u);
  EXPECT_EQ(found.body().at("data"), (json::object{{"success", true}, {"userId", kim.uid}}));
  // An unknown address still answers 200, with success false and an error string. Only a request
  // without an email at all gets 400.
  const auto missing = function("getUserIdFromEmailV2", {{"email", "nobody@example.org"}}).body().at("data");
  EXPECT_EQ(missing.at("success"), false);
  EXPECT_TRUE(missing.at("error").is_string());
  EXPECT_EQ(function("getUserIdFromEmailV2", {}).status, 400u);
}

// Part of the band leaves: a song in playlists A (shared with X and Y) and B (shared with Y).
TEST_F(FunctionsTest, LeavingAPlaylistKeepsTheShareListsOfItsSongsRight) {
  const TestUser owner = signUp(client, "leader@example.org");
  const TestUser x = signUp(client, "x@example.org");
  const TestUser y = signUp(client, "y@example.org");
  const std::string o = owner.uid;
  // Replaces every occurrence of each placeholder, searching from the start of the text again
  // after each replacement.
  auto fill = [](std::string text, const std::map<std::string, std::string>& names) {
    for (const auto& [name, value] : names) {
      for (std::size_t at; (at = text.find(name)) != std::string::npos;) text.replace(at, name.size(), value);
    }
    return text;
  };
  const std::map<std::string, std::string> names{{"OWNER", o}, {"XUID", x.uid}, {"YUID", y.uid}};
  // Song "both" is listed in A (e1) and in B (e2), while "onlyA" is listed only in A (e3). This
  // lets the test tell apart a share that is lost from one that is kept through another playlist.
  commit(owner, fill(R"([
    {"op":"set","path":"playlists/A","data":{"userId":"OWNER","collaborators":["x@example.org","y@example.org"],"shareUserIds":["XUID","YUID"],"isShared":true}},
    {"op":"set","path":"playlists/B","data":{"userId":"OWNER","collaborators":["y@example.org"],"shareUserIds":["YUID"],"isShared":true}},
    {"op":"set","path":"userSongs/OWNER:both","data":{"userId":"OWNER","songId":"both","shareUserIds":["XUID","YUID"]}},
    {"op":"set","path":"userSongs/OWNER:onlyA","data":{"userId":"OWNER","songId":"onlyA","shareUserIds":["XUID","YUID"]}},
    {"op":"set","path":"playlistsSongs/e1","data":{"userId":"OWNER","playlistId":"A","songId":"both","shareUserIds":["XUID","YUID"]}},
    {"op":"set","path":"playlistsSongs/e2","data":{"userId":"OWNER","playlistId":"B","songId":"both","shareUserIds":["XUID","YUID"]}},
    {"op":"set","path":"playlistsSongs/e3","data":{"userId":"OWNER","playlistId":"A","songId":"onlyA","shareUserIds":["XUID","YUID"]}}])", names));

  // X listens to the songs shared with them while leaving.
  ListenClient listener(port());
  listener.send({{"t", "auth"}, {"idToken", x.idToken}});
  listener.expect("authed");
  listener.send(json::parse(R"({"t":"listen","id":1,"collection":"userSongs","where":{"type":"where",
      "fieldPath":"shareUserIds","opStr":"array-contains","value":")" + x.uid + R"("}})"));
  // Both of the owner's songs carry X in shareUserIds, so X's first snapshot holds two changes.
  EXPECT_EQ(listener.expect("snapshot").at("changes").as_array().size(), 2u);

  // Without a token the call is refused with 401 before the playlist is looked up. With a token,
  // an unknown playlist gives 404.
  EXPECT_EQ(function("removePlaylistCollaboratorV2", {{"playlistId", "A"}}).status, 401u);
  EXPECT_EQ(function("removePlaylistCollaboratorV2", {{"playlistId", "nope"}}, x.idToken).status, 404u);
  const auto left = function("removePlaylistCollaboratorV2", {{"playlistId", "A"}}, x.idToken);
  ASSERT_EQ(left.status, 200u) << left.text;
  EXPECT_EQ(left.body().at("data"), json::object{});

  const auto playlistA = get(owner, "playlists/A");
  // Only Y remains in the share list, and isShared stays true because one collaborator is left.
  EXPECT_EQ(shareList(playlistA), std::vector<std::string>{y.uid});
  EXPECT_EQ(playlistA.at("collaborators"), json::parse(R"(["y@example.org"])"));
  EXPECT_EQ(playlistA.at("isShared"), true);
  EXPECT_TRUE(playlistA.at("updatedAt").is_string());
  for (const char* path : {"userSongs/OWNER:both", "userSongs/OWNER:onlyA", "playlistsSongs/e1",
                           "playlistsSongs/e2", "playlistsSongs/e3"}) {
    // The paths are run through fill so that OWNER becomes the owner's uid. Each path is expected
    // to end with Y alone, since Y is still in both A and B.
    EXPECT_EQ(shareList(get(owner, fill(path, names))), std::vector<std::string>{y.uid}) << path;
  }
  // One snapshot holding both songs' removal: the function is one commit.
  const auto removed = listener.expect("snapshot").at("changes").as_array();
  // X lost both songs, and they must arrive together as removals in a single snapshot rather than
  // one snapshot per song.
  EXPECT_EQ(removed.size(), 2u);
  for (const auto& change : removed) EXPECT_EQ(change.at("type"), "removed");

  // Y leaves A but stays in B: songs in B keep Y.
  ASSERT_EQ(function("removePlaylistCollaboratorV2", {{"playlistId", "A"}}, y.idToken).status, 200u);
  // With no collaborator left, A is no longer shared. "both" keeps Y through its entry in B (e2),
  // while "onlyA" and its entry e3 lose Y entirely.
  EXPECT_EQ(get(owner, "playlists/A").at("isShared"), false);
  EXPECT_EQ(shareList(get(owner, fill("userSongs/OWNER:both", names))), std::vector<std::string>{y.uid});
  EXPECT_EQ(shareList(get(owner, fill("userSongs/OWNER:onlyA", names))), std::vector<std::string>{});
  EXPECT_EQ(shareList(get(owner, "playlistsSongs/e3")), std::vector<std::string>{});
  // Leaving again changes nothing.
  EXPECT_EQ(function("removePlaylistCollaboratorV2", {{"playlistId", "A"}}, y.idToken).status, 200u);
}

// Checks both sides of account deletion: the leaving user's own documents, and the references to
// that user held in another user's documents.
TEST_F(FunctionsTest, DeletingAnAccountRemovesItsDocumentsAndItsTracesInOthers) {
  const TestUser owner = signUp(client, "stays@example.org");
  const TestUser leaving = signUp(client, "leaves@example.org");
  const std::string l = leaving.uid, o = owner.uid;
  // One document in each collection is owned by the leaving user, so that the export afterwards
  // can show all of them gone.
  commit(leaving, R"([
    {"op":"set","path":"userSongs/)" + l + R"(:s","data":{"userId":")" + l + R"("}},
    {"op":"set","path":"playlists/mine","data":{"userId":")" + l + R"("}},
    {"op":"set","path":"playlistsSongs/mine","data":{"userId":")" + l + R"("}},
    {"op":"set","path":"queues/)" + l + R"(:s","data":{"userId":")" + l + R"("}},
    {"op":"set","path":"sessions/)" + l + R"(","data":{"sessionName":"bye"}},
    {"op":"set","path":"users/)" + l + R"(","data":{"email":"leaves@example.org"}}])");
  // The owner's playlist and song name the leaving user by address and by uid. These are the
  // traces that deletion must clear.
  commit(owner, R"([
    {"op":"set","path":"playlists/theirs","data":{"userId":")" + o + R"(","collaborators":["leaves@example.org"],"shareUserIds":[")" + l + R"("],"isShared":true}},
    {"op":"set","path":"userSongs/)" + o + R"(:t","data":{"userId":")" + o + R"(","shareUserIds":[")" + l + R"("]}}])");

  EXPECT_EQ(function("deleteAccountV2", {}).status, 401u);
  const auto deleted = function("deleteAccountV2", {}, leaving.idToken);
  ASSERT_EQ(deleted.status, 200u) << deleted.text;
  EXPECT_EQ(deleted.body().at("data"), (json::object{{"success", true}}));

  int exitCode = 0;
  // Runs the admin export directly against the server's data directory. After deletion the account
  // must be null and every collection's document list must be empty.
  const auto exported = json::parse(ServerProcess::runTool(
      {"admin", "export-user", l, "--data-dir", server().dataDir().string()}, exitCode));
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(exported.at("account").is_null());
  for (const auto& [collection, documents] : exported.at("documents").as_object()) {
    EXPECT_TRUE(documents.as_array().empty()) << collection;
  }
  const auto theirs = get(owner, "playlists/theirs");
  // Removing the last collaborator empties the collaborators list and also turns isShared off.
  EXPECT_EQ(theirs.at("collaborators"), json::array{});
  EXPECT_EQ(theirs.at("isShared"), false);
  EXPECT_EQ(shareList(get(owner, "userSongs/" + o + ":t")), std::vector<std::string>{});

  // The account is gone: its token no longer works and its address is free.
  EXPECT_EQ(client.post("/v1/store/get", json::object{{"path", "users/" + l}}, leaving.idToken).status, 401u);
  // Signing in with the deleted address now reports user-not-found rather than a wrong password.
  EXPECT_EQ(client.post("/v1/auth/signIn", json::object{{"email", "leaves@example.org"}, {"password", "secret1"}})
                .errorCode(),
            "auth/user-not-found");
}

}  // namespace
}  // namespace zorvane::testing_support
