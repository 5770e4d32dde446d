/*
 * Implements the account flows on top of AccountStorage, TokenSigner, Mailer and six Throttle
 * members. Refresh tokens, reset codes and custom tokens are random strings that storage keeps
 * only as BLAKE2b hex digests, so each lookup hashes the presented value first. Every sign-in ends
 * in startSession, which signs an id token and stores a new refresh token under a family id.
 * refresh marks the old token used and issues a successor in the same family. verifyIdToken caches
 * verified claims and checks them against revokedBefore_, which is loaded from storage at
 * construction and raised by revokeIdTokens; mutex_ guards both maps.
 */
#include "auth/account_service.h"

#include <sodium.h>

#include "auth/email_address.h"
#include "auth/password_hash.h"
#include "core/api_error.h"
#include "core/log.h"
#include "core/random.h"
#include "core/time.h"

namespace zorvane::auth {
namespace {

namespace json = boost::json;
using core::ApiError;
using namespace std::chrono_literals;

// Refresh tokens last 60 days: 60 × 24 × 3600 = 5,184,000 seconds.
constexpr std::int64_t refreshTokenLifetime = 60LL * 24 * 3600;
// Seconds during which a refresh token that is already used may be presented again without
// revoking its family; see refresh.
constexpr std::int64_t refreshReuseGrace = 60;
// Reset codes and custom tokens expire one hour after issue, which matches the wording of the
// reset mail.
constexpr std::int64_t codeLifetime = 3600;
constexpr std::size_t maxPasswordBytes = 1024;
constexpr std::size_t minPasswordCharacters = 6;
// signInWithCustomToken and resetPassword reject input of any other length before hashing it or
// querying storage.
constexpr std::size_t secretLength = 43;  // core::randomSecret()
// When this size is reached, verifyIdToken empties the whole cache rather than evicting single
// entries.
constexpr std::size_t maxVerifiedTokensCached = 10000;

// Integer division truncates: 2,500,000 µs gives 2 seconds here and 2,500 ms below.
std::int64_t nowSeconds() { return core::nowMicros() / 1000000; }
std::int64_t nowMillis() { return core::nowMicros() / 1000; }

// Secrets are stored as BLAKE2b digests: a stolen database holds no usable token.
std::string secretHash(const std::string& secret) {
  unsigned char digest[32];
  // The digest is unkeyed (null key), so equal secrets always give equal hashes, and storage can
  // find a record by hash.
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()),
                     secret.size(), nullptr, 0);
  // 32 bytes become 64 hex digits, plus one byte for the terminating NUL.
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

ApiError authError(const char* code, const char* message) { return ApiError(code, message); }

// The address is normalized before validation, so the check and every storage query see the same
// lower-cased form.
std::string checkedEmail(const std::string& email) {
  const std::string normalized = normalizeEmail(email);
  if (!isValidEmail(normalized)) throw authError("auth/invalid-email", "The email address is not valid.");
  return normalized;
}

void checkPasswordStrength(const std::string& password) {
  // The byte limit is checked first, so the count below never scans more than 1024 bytes.
  if (password.size() > maxPasswordBytes) {
    throw ApiError::invalidArgument("A password is at most 1024 bytes.");
  }
  // Count characters, not bytes: every byte that does not continue a UTF-8 sequence.
  const auto characters = std::count_if(password.begin(), password.end(), [](char c) {
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence. For example, "héllo!" is 7 bytes, and
    // é is 0xC3 0xA9. Because 0xA9 & 0xC0 == 0x80, that byte is not counted, so the password has 6
    // characters and passes.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  });
  if (static_cast<std::size_t>(characters) < minPasswordCharacters) {
    throw authError("auth/weak-password", "The password must have at least 6 characters.");
  }
}

ApiError tooManyRequests() {
  return authError("auth/too-many-requests", "Too many attempts; try again later.");
}

}  // namespace

json::object tokensJson(const SessionTokens& tokens) {
  return {{"idToken", tokens.idToken},
          {"refreshToken", tokens.refreshToken},
          {"expiresIn", tokens.expiresIn}};
}

// displayName is always null and isAnonymous always false, and the only provider entry is
// "password", with the address as its uid.
json::object sessionJson(const Session& session) {
  const Account& account = session.account;
  json::object user{
      {"uid", account.uid},
      {"email", account.email},
      {"displayName", nullptr},
      {"emailVerified", account.emailVerified},
      {"isAnonymous", false},
      {"metadata", {{"creationTime", account.createdMs}, {"lastSignInTime", account.lastSignInMs}}},
      {"providerData", json::array{json::object{{"providerId", "password"},
                                                {"uid", account.email},
                                                {"email", account.email},
                                                {"displayName", nullptr}}}}};
  // The token fields come first, and the user object is then added under "user".
  json::object out = tokensJson(session.tokens);
  out["user"] = std::move(user);
  return out;
}

// Each Throttle is built with a count and a duration, such as 5 and 15 minutes for failed sign-ins
// per address. revokedBefore_ is read from storage once, here.
AccountService::AccountService(AccountStorage& storage, TokenSigner signer, mail::Mailer& mailer,
                               Options options)
    : storage_(storage),
      signer_(std::move(signer)),
      mailer_(mailer),
      options_(std::move(options)),
      failedSignInsPerAddress_(5, 15min),
      failedSignInsPerClient_(20, 15min),
      signUpsPerClient_(20, 1h),
      resetMailsPerAddress_(3, 1h),
      resetMailsPerClient_(20, 1h),
      failedResetsPerClient_(20, 15min),
      revokedBefore_(storage.idTokenRevocations()) {}

// The id token carries issuedAt = now and expiresAt = now + idTokenLifetime, so the default gives
// now + 3600. An empty family marks a fresh sign-in and gets a new 20-character id. refresh passes
// the old family instead, and usedAt 0 marks the token unused.
Session AccountService::startSession(Account account, std::string family) {
  const std::int64_t now = nowSeconds();
  SessionTokens tokens;
  tokens.expiresIn = options_.idTokenLifetime;
  tokens.idToken = signer_.sign({account.uid, account.email, now, now + options_.idTokenLifetime});
  tokens.refreshToken = core::randomSecret();
  if (family.empty()) family = core::randomAlphanumeric(20);
  storage_.addRefreshToken({secretHash(tokens.refreshToken), account.uid, std::move(family),
                            now + refreshTokenLifetime, 0});
  return {std::move(account), std::move(tokens)};
}

Session AccountService::signedIn(Account account) {
  // The sign-in time is set on the returned account as well as in storage, so the session JSON
  // shows it.
  account.lastSignInMs = nowMillis();
  storage_.recordSignIn(account.uid, account.lastSignInMs);
  return startSession(std::move(account));
}

Account AccountService::createUser(const std::string& email, const std::string& password) {
  const std::string address = checkedEmail(email);
  checkPasswordStrength(password);
  const std::int64_t now = nowMillis();
  // The uid is 28 random alphanumerics. The account starts unverified, and its creation and last
  // sign-in times are the same moment.
  Account account{core::randomAlphanumeric(28), address, hashPassword(password), false, now, now};
  try {
    storage_.create(account);
  } catch (const EmailTakenError&) {
    throw authError("auth/email-already-in-use", "An account with this email address exists.");
  }
  return account;
}

Session AccountService::signUp(const std::string& email, const std::string& password,
                               const std::string& client) {
  // The throttle is checked before the account is created but recorded only after creation
  // succeeds. An invalid address, a weak password or a taken address therefore does not count
  // against the client.
  if (!signUpsPerClient_.allows(client)) throw tooManyRequests();
  Account account = createUser(email, password);
  signUpsPerClient_.record(client);
  return startSession(std::move(account));
}

Session AccountService::signIn(const std::string& email, const std::string& password,
                               const std::string& client) {
  const std::string address = checkedEmail(email);
  if (password.size() > maxPasswordBytes) {
    throw ApiError::invalidArgument("A password is at most 1024 bytes.");
  }
  // Both throttles are checked before the costly password verification, so a throttled request
  // never reaches argon2.
  if (!failedSignInsPerAddress_.allows(address) || !failedSignInsPerClient_.allows(client)) {
    throw tooManyRequests();
  }
  auto account = storage_.findByEmail(address);
  // Unknown addresses and wrong passwords are both counted as failures, but they answer with
  // distinct error codes.
  if (!account || !verifyPassword(account->passwordHash, password)) {
    failedSignInsPerAddress_.record(address);
    failedSignInsPerClient_.record(client);
    if (!account) throw authError("auth/user-not-found", "No account has this email address.");
    throw authError("auth/wrong-password", "The password is wrong.");
  }
  // Only the per-address count is cleared; failures from this client still count.
  failedSignInsPerAddress_.clear(address);
  return signedIn(std::move(*account));
}

Session AccountService::signInWithCustomToken(const std::string& token) {
  const auto invalid = [] {
    return authError("auth/invalid-custom-token", "The custom token is invalid, expired or used.");
  };
  if (token.size() != secretLength) throw invalid();
  // consumeCode marks the code used, so a second sign-in with the same token fails. Every failure
  // answers with the same error.
  auto uid = storage_.consumeCode(CodeKind::customToken, secretHash(token), nowSeconds());
  if (!uid) throw invalid();
  auto account = storage_.findByUid(*uid);
  if (!account) throw invalid();
  return signedIn(std::move(*account));
}

SessionTokens AccountService::refresh(const std::string& refreshToken) {
  const auto expired = [] {
    return authError("auth/user-token-expired", "The refresh token is no longer valid; sign in again.");
  };
  const std::string hash = secretHash(refreshToken);
  auto record = storage_.findRefreshToken(hash);
  const std::int64_t now = nowSeconds();
  // An expired record is refused before it is marked used.
  if (!record || record->expiresAt <= now) throw expired();
  // useRefreshToken returns false when the token was already used. The record is then read again
  // to learn when. For example, a reuse 30 seconds later is within the 60-second grace and still
  // gets new tokens, but a reuse 90 seconds later deletes every token of the family. A record that
  // vanished between the two reads is treated the same way.
  if (!storage_.useRefreshToken(hash, now)) {
    // Used before: two windows refreshing at once are forgiven for a moment; later use means
    // the token was copied, so the whole line of tokens from that sign-in ends.
    auto used = storage_.findRefreshToken(hash);
    if (!used || now - used->usedAt > refreshReuseGrace) {
      storage_.revokeRefreshTokenFamily(record->family);
      core::logWarning("a used refresh token was presented again; its sign-in was revoked");
      throw expired();
    }
  }
  auto account = storage_.findByUid(record->uid);
  if (!account) throw expired();
  // The successor keeps the family, so a later reuse of any token from this sign-in revokes them
  // all. The used token stays stored.
  return startSession(std::move(*account), record->family).tokens;
}

void AccountService::signOut(const std::string& refreshToken) {
  // Only the refresh token is removed; id tokens already issued stay valid until they expire.
  storage_.revokeRefreshToken(secretHash(refreshToken));
}

std::vector<std::string> AccountService::signInMethods(const std::string& email) {
  // Nothing is validated here: any string that matches no stored address gives an empty list.
  if (storage_.findByEmail(normalizeEmail(email))) return {"password"};
  return {};
}

void AccountService::sendPasswordReset(const std::string& email, const std::string& client) {
  const std::string address = checkedEmail(email);
  // take spends the client's allowance on every request, before the lookup. The per-address
  // allowance is spent only for existing accounts.
  if (!resetMailsPerClient_.take(client)) throw tooManyRequests();
  auto account = storage_.findByEmail(address);
  // Unknown addresses and too many mails to one address answer the same as a sent mail.
  if (!account || !resetMailsPerAddress_.take(address)) return;
  const std::string code = core::randomSecret();
  storage_.addCode(CodeKind::passwordReset, secretHash(code), account->uid,
                   nowSeconds() + codeLifetime);
  // The link carries the code itself; storage holds only its hash.
  const std::string link = options_.publicUrl + "/v1/auth/reset?code=" + code;
  mailer_.send({account->email, "Reset your Zorvane password",
                "Hello,\n\nSomeone asked to reset the password of the Zorvane account " +
                    account->email +
                    ".\nTo choose a new password, open this link within one hour:\n\n" + link +
                    "\n\nIf you did not ask for this, ignore this mail; your password stays as it "
                    "is.\n"});
  core::logInfo("password reset mail sent");
}

std::string AccountService::resetPassword(const std::string& code, const std::string& newPassword,
                                          const std::string& client) {
  // Only failed resets are recorded. The password strength is checked before consumeCode, so a
  // weak password leaves the code unused.
  if (!failedResetsPerClient_.allows(client)) throw tooManyRequests();
  checkPasswordStrength(newPassword);
  std::optional<std::string> uid;
  // A code of the wrong length skips storage and is still recorded as a failure.
  if (code.size() == secretLength) {
    uid = storage_.consumeCode(CodeKind::passwordReset, secretHash(code), nowSeconds());
  }
  auto account = uid ? storage_.findByUid(*uid) : std::nullopt;
  if (!account) {
    failedResetsPerClient_.record(client);
    throw authError("auth/invalid-action-code", "The reset link is invalid, expired or used.");
  }
  // Passing true marks the address verified, because the link was opened from that mailbox. The
  // remaining reset codes are then dropped, and all refresh tokens and id tokens issued before now
  // are revoked. The sign-in throttle for the address is cleared.
  storage_.setPassword(account->uid, hashPassword(newPassword), true);
  storage_.dropCodes(CodeKind::passwordReset, account->uid);
  storage_.revokeRefreshTokensOf(account->uid);
  revokeIdTokens(account->uid, nowSeconds());
  failedSignInsPerAddress_.clear(account->email);
  return account->email;
}

std::string AccountService::createCustomToken(const store::Caller& caller,
                                              const std::string& email) {
  if (!caller.signedIn()) throw ApiError::unauthenticated("Sign in to call this function.");
  auto account = storage_.findByUid(caller.uid);
  if (!account) throw ApiError::unauthenticated("The account no longer exists.");
  // The caller's stored address is already lower-cased, so the argument is normalized before the
  // comparison.
  if (normalizeEmail(email) != account->email) {
    throw ApiError::permissionDenied("A sign-in token can be made only for your own address.");
  }
  const std::string token = core::randomSecret();
  storage_.addCode(CodeKind::customToken, secretHash(token), account->uid,
                   nowSeconds() + codeLifetime);
  return token;
}

std::optional<std::string> AccountService::uidForEmail(const std::string& email) {
  auto account = storage_.findByEmail(normalizeEmail(email));
  if (!account) return std::nullopt;
  return account->uid;
}

IdTokenClaims AccountService::verifyIdToken(const std::string& token) {
  const std::int64_t now = nowSeconds();
  std::optional<IdTokenClaims> claims;
  {
    // Signature checks run outside the lock; the lock covers only the map accesses.
    std::lock_guard lock(mutex_);
    if (auto found = verified_.find(token); found != verified_.end()) claims = found->second;
  }
  if (!claims) {
    claims = signer_.verify(token, now);
    if (!claims) throw ApiError::unauthenticated("The id token is invalid or expired.");
    std::lock_guard lock(mutex_);
    // Cached claims can outlive their token, so the expiry below is checked on every call, hit or
    // miss.
    if (verified_.size() >= maxVerifiedTokensCached) verified_.clear();
    verified_.emplace(token, *claims);
  }
  if (now >= claims->expiresAt) throw ApiError::unauthenticated("The id token expired.");
  std::lock_guard lock(mutex_);
  // For example, a token issued at second 1000 is rejected once the not-before for its uid is
  // 1005, but one issued at 1005 is accepted.
  if (auto revoked = revokedBefore_.find(claims->uid);
      revoked != revokedBefore_.end() && claims->issuedAt < revoked->second) {
    throw ApiError::unauthenticated("The id token was revoked; sign in again.");
  }
  return *claims;
}

void AccountService::deleteAccount(const std::string& uid) {
  storage_.remove(uid);
  // Using now + 1 also rejects tokens issued in this very second, because revocation compares
  // issuedAt < notBefore.
  revokeIdTokens(uid, nowSeconds() + 1);
}

void AccountService::revokeIdTokens(const std::string& uid, std::int64_t notBefore) {
  storage_.revokeIdTokens(uid, notBefore);
  std::lock_guard lock(mutex_);
  auto& entry = revokedBefore_[uid];
  // std::max keeps the later cutoff, so an earlier notBefore never re-admits tokens; storage
  // applies the same max.
  entry = std::max(entry, notBefore);
}

}  // namespace zorvane::auth
