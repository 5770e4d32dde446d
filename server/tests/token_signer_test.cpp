/*
 * Tests TokenSigner end to end: a signer accepts its own tokens until they expire, and refuses
 * tokens signed with another key, tokens whose payload was swapped, tokens with a broken or
 * missing signature, and text that is not a token at all. Tokens are treated as three
 * dot-separated parts, which the forged cases cut apart and splice. loadOrCreate must keep its key
 * in an owner-only file that a second load reads back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "auth/token_signer.h"
#include "core/base64url.h"
#include "temp_dir.h"

namespace zorvane::auth {
namespace {

// A fixed clock passed to both sign and verify, so the expiry checks never depend on the real
// time.
constexpr std::int64_t now = 1'800'000'000;

TEST(TokenSignerTest, VerifiesItsOwnTokensUntilTheyExpire) {
  const TokenSigner signer(std::string(32, '\x01'));
  const std::string token = signer.sign({"uid1", "ann@example.org", now, now + 3600});
  const auto claims = signer.verify(token, now + 10);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->uid, "uid1");
  EXPECT_EQ(claims->email, "ann@example.org");
  EXPECT_EQ(claims->expiresAt, now + 3600);
  // Verifying at exactly the expiry time fails, so a token is good only for times strictly before
  // exp.
  EXPECT_FALSE(signer.verify(token, now + 3600));  // expired at exp
}

TEST(TokenSignerTest, RefusesForgedAndMalformedTokens) {
  const TokenSigner signer(std::string(32, '\x01'));
  const TokenSigner stranger(std::string(32, '\x02'));
  const std::string token = signer.sign({"uid1", "ann@example.org", now, now + 3600});
  const auto firstDot = token.find('.');
  const auto lastDot = token.rfind('.');

  // The payload swapped for one naming another user, signature kept.
  const std::string otherPayload = core::base64urlEncode(
      R"({"iss":"zorvane-server","sub":"uid2","uid":"uid2","email":"eve@example.org","iat":1800000000,"exp":1800003600})");
  // Keeps the real header and signature and replaces only the middle part, so the signature no
  // longer matches the payload it sits on.
  const std::string swapped =
      token.substr(0, firstDot + 1) + otherPayload + token.substr(lastDot);

  const std::string cases[] = {
      stranger.sign({"uid1", "ann@example.org", now, now + 3600}),  // another key
      swapped,
      token.substr(0, lastDot) + ".AAAA",  // broken signature
      token.substr(0, lastDot),            // no signature
      "",
      "a.b.c",
      "not a token",
  };
  for (const auto& forged : cases) EXPECT_FALSE(signer.verify(forged, now)) << forged;
}

TEST(TokenSignerTest, KeepsItsKeyInAPrivateFileAcrossRestarts) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "signing-key";
  const std::string token =
      TokenSigner::loadOrCreate(file).sign({"uid1", "ann@example.org", now, now + 3600});
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // Masks to the permission bits: only owner read and write may be set.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // A second loadOrCreate on the same path must return the same key, or this earlier token would
  // not verify.
  EXPECT_TRUE(TokenSigner::loadOrCreate(file).verify(token, now));
}

}  // namespace
}  // namespace zorvane::auth
