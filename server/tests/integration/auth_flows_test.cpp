// Accounts end to end: sign-up, sign-in, throttle, refresh rotation, custom tokens, password reset
// through the outbox link.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/server_fixture.h"

namespace zorvane::testing_support {
namespace {

// Tests of the auth and functions routes. Each test signs up users with its own addresses, because
// the server and its accounts are shared across the suite.
class AuthFlowsTest : public ServerSuite {
 protected:
  HttpClient client{port()};

  HttpAnswer call(const std::string& route, const json::object& body, const std::string& token = {}) {
    return client.post("/v1/auth/" + route, body, token);
  }
  // Wraps the argument in a data field, the shape the functions route is called with, and sends
  // the optional id token.
  HttpAnswer function(const std::string& name, const json::object& data, const std::string& token = {}) {
    return client.post("/v1/functions/" + name, json::object{{"data", data}}, token);
  }

  // The reset link of the newest mail in the outbox to `email` (empty when there is none).
  std::string resetLink(const std::string& email) {
    // Reads every file in the outbox and keeps those with a To line for the address. It takes the
    // link from the most recently written of them. Because of >=, a tie on write time goes to the
    // file visited later.
    const auto outbox = server().dataDir() / "outbox";
    std::string link;
    auto newest = std::filesystem::file_time_type::min();
    // No outbox directory means no mail was written, so the empty link is returned.
    if (!std::filesystem::exists(outbox)) return link;
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      std::smatch match;
      const std::string mail = text.str();
      // The search is case-sensitive, so the tests look up the lowercase address even after
      // requesting a reset with capitals.
      if (mail.find("To: " + email) == std::string::npos) continue;
      // The pattern takes an http URL up to the first whitespace, ending in /v1/auth/reset?code=
      // followed by letters, digits, underscores and dashes.
      if (std::regex_search(mail, match, std::regex("http://[^\\s]+/v1/auth/reset\\?code=[A-Za-z0-9_-]+")) &&
          entry.last_write_time() >= newest) {
        newest = entry.last_write_time();
        link = match.str();
      }
    }
    return link;
  }
};

// Sign-up stores the address lowercased and returns a 28-character uid, an id token lasting 3600
// seconds, and a password provider entry.
TEST_F(AuthFlowsTest, SignUpAndSignIn) {
  const auto created = call("signUp", {{"email", "Dana@Example.org"}, {"password", "secret1"}});
  ASSERT_EQ(created.status, 200u) << created.text;
  const auto session = created.body();
  const auto& user = session.at("user");
  EXPECT_EQ(user.at("email"), "dana@example.org");
  EXPECT_EQ(user.at("uid").as_string().size(), 28u);
  EXPECT_EQ(session.at("expiresIn"), 3600);
  EXPECT_EQ(user.at("providerData").at(0).at("providerId"), "password");

  struct Row {
    const char* route;
    const char* email;
    const char* password;
    unsigned status;
    const char* code;
  };
  // A duplicate address in another case gives 409. A five-character password is weak, and both a
  // text without @ and an address at localhost are invalid. Signing in accepts the address in any
  // case.
  const Row rows[] = {
      {"signUp", "DANA@example.org", "secret1", 409, "auth/email-already-in-use"},
      {"signUp", "eve@example.org", "12345", 400, "auth/weak-password"},
      {"signUp", "not-an-address", "secret1", 400, "auth/invalid-email"},
      {"signUp", "eve@localhost", "secret1", 400, "auth/invalid-email"},
      {"signIn", "dana@example.org", "wrong!", 400, "auth/wrong-password"},
      {"signIn", "nobody@example.org", "secret1", 400, "auth/user-not-found"},
      {"signIn", "dana@EXAMPLE.org", "secret1", 200, ""},
  };
  for (const auto& row : rows) {
    const auto answer = call(row.route, {{"email", row.email}, {"password", row.password}});
    EXPECT_EQ(answer.status, row.status) << row.route << " " << row.email << ": " << answer.text;
    // Successful rows expect an empty error code.
    EXPECT_EQ(answer.errorCode(), row.code) << row.route << " " << row.email;
  }
  // signInMethods answers a known address, in any case, with password, and an unknown one with an
  // empty array rather than an error.
  EXPECT_EQ(call("signInMethods", {{"email", "DANA@example.org"}}).body().at("methods"), json::parse(R"(["password"])"));
  EXPECT_EQ(call("signInMethods", {{"email", "x@example.org"}}).body().at("methods"), json::array{});
}

// Five wrong passwords in a row are each answered as wrong. The sixth attempt, with a different
// password, is then answered 429 with too-many-requests.
TEST_F(AuthFlowsTest, RepeatedFailuresAreThrottled) {
  signUp(client, "frank@example.org");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(call("signIn", {{"email", "frank@example.org"}, {"password", "guess" + std::to_string(i)}}).errorCode(),
              "auth/wrong-password");
  }
  const auto throttled = call("signIn", {{"email", "frank@example.org"}, {"password", "secret1"}});
  EXPECT_EQ(throttled.status, 429u);
  EXPECT_EQ(throttled.errorCode(), "auth/too-many-requests");
}

// Each refresh returns a new refresh token and an id token that the store accepts. After signOut,
// both the latest token and a made-up one are refused with the same code.
TEST_F(AuthFlowsTest, RefreshTokensRotateAndSignOutRevokes) {
  const TestUser grace = signUp(client, "grace@example.org");
  const auto first = call("refresh", {{"refreshToken", grace.refreshToken}});
  ASSERT_EQ(first.status, 200u) << first.text;
  const std::string rotated(first.body().at("refreshToken").as_string());
  EXPECT_NE(rotated, grace.refreshToken);
  const std::string idToken(first.body().at("idToken").as_string());
  EXPECT_EQ(client.post("/v1/store/get", json::object{{"path", "users/" + grace.uid}}, idToken).status, 200u);

  const auto second = call("refresh", {{"refreshToken", rotated}});
  ASSERT_EQ(second.status, 200u);
  const std::string latest(second.body().at("refreshToken").as_string());

  EXPECT_EQ(call("signOut", {{"refreshToken", latest}}).status, 200u);
  for (const std::string& token : {latest, std::string("made-up")}) {
    const auto refused = call("refresh", {{"refreshToken", token}});
    EXPECT_EQ(refused.status, 400u);
    EXPECT_EQ(refused.errorCode(), "auth/user-token-expired");
  }
}

// Creating a custom token needs a signed-in caller, else 401. It also needs the caller's own
// address, in any case, else 403. The token contains no slash. It signs in once; after that, the
// same token, an empty one or one with a slash all give invalid-custom-token.
TEST_F(AuthFlowsTest, CustomTokensAreForTheCallersOwnAddressAndWorkOnce) {
  const TestUser hana = signUp(client, "hana@example.org");
  signUp(client, "ivan@example.org");

  EXPECT_EQ(function("createCustomTokenV2", {{"email", "hana@example.org"}}).status, 401u);
  const auto foreign = function("createCustomTokenV2", {{"email", "ivan@example.org"}}, hana.idToken);
  EXPECT_EQ(foreign.status, 403u);
  EXPECT_EQ(foreign.errorCode(), "permission-denied");

  const auto made = function("createCustomTokenV2", {{"email", "HANA@example.org"}}, hana.idToken);
  ASSERT_EQ(made.status, 200u) << made.text;
  const std::string token(made.body().at("data").at("customToken").as_string());
  EXPECT_EQ(token.find('/'), std::string::npos);

  const auto signedIn = call("signInWithCustomToken", {{"token", token}});
  ASSERT_EQ(signedIn.status, 200u);
  EXPECT_EQ(signedIn.body().at("user").at("uid"), hana.uid.c_str());
  for (const std::string& again : {token, std::string(""), std::string("x/y")}) {
    const auto refused = call("signInWithCustomToken", {{"token", again}});
    EXPECT_EQ(refused.status, 400u);
    EXPECT_EQ(refused.errorCode(), "auth/invalid-custom-token");
  }
}

TEST_F(AuthFlowsTest, PasswordResetThroughTheMailedLink) {
  const TestUser jana = signUp(client, "jana@example.org", "old-secret");
  // An unknown address is still answered 200 but no mail is written for it, so the answer is the
  // same for known and unknown addresses.
  EXPECT_EQ(call("sendPasswordReset", {{"email", "nobody@example.org"}}).status, 200u);
  EXPECT_EQ(resetLink("nobody@example.org"), "");
  EXPECT_EQ(call("sendPasswordReset", {{"email", "Jana@example.org"}}).status, 200u);
  const std::string link = resetLink("jana@example.org");
  ASSERT_FALSE(link.empty());
  // The scheme and host are dropped so the request goes through this client's port. The code is
  // everything after code=, which ends the link because the pattern stops there.
  const std::string target = link.substr(link.find("/v1/"));
  const std::string code = link.substr(link.find("code=") + 5);

  // A GET of the link returns a form page marked no-store.
  const auto page = client.request(boost::beast::http::verb::get, target);
  EXPECT_EQ(page.status, 200u);
  EXPECT_NE(page.text.find("<form"), std::string::npos);
  EXPECT_EQ(page.headers.at("cache-control"), "no-store");

  // The form posts urlencoded fields, where + encodes a space, so the new password is "new
  // secret". The mismatched confirm gets 400 and does not use up the code, since the next post
  // with the same code succeeds.
  const std::map<std::string, std::string> form = {{"Content-Type", "application/x-www-form-urlencoded"}};
  const auto mismatch = client.request(boost::beast::http::verb::post, "/v1/auth/reset",
                                       "code=" + code + "&password=new+secret&confirm=other", form);
  EXPECT_EQ(mismatch.status, 400u);
  const auto done = client.request(boost::beast::http::verb::post, "/v1/auth/reset",
                                   "code=" + code + "&password=new+secret&confirm=new+secret", form);
  EXPECT_EQ(done.status, 200u) << done.text;
  EXPECT_NE(done.text.find("Password changed"), std::string::npos);

  EXPECT_EQ(call("signIn", {{"email", "jana@example.org"}, {"password", "old-secret"}}).errorCode(),
            "auth/wrong-password");
  const auto signedIn = call("signIn", {{"email", "jana@example.org"}, {"password", "new secret"}});
  ASSERT_EQ(signedIn.status, 200u);
  // Completing a reset through the mailed link also marks the address verified.
  EXPECT_EQ(signedIn.body().at("user").at("emailVerified"), true);
  // The old session ended with the reset.
  EXPECT_EQ(call("refresh", {{"refreshToken", jana.refreshToken}}).errorCode(), "auth/user-token-expired");

  // The used code is now rejected on the JSON resetPassword route as well.
  const auto reused = call("resetPassword", {{"code", code}, {"newPassword", "another1"}});
  EXPECT_EQ(reused.status, 400u);
  EXPECT_EQ(reused.errorCode(), "auth/invalid-action-code");
}

}  // namespace
}  // namespace zorvane::testing_support
