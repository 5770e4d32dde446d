#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "auth/account_storage.h"
#include "auth/throttle.h"
#include "auth/token_signer.h"
#include "mail/mailer.h"
#include "store/caller.h"

namespace zorvane::auth {

// The tokens handed to a signed-in client.
struct SessionTokens {
  std::string idToken;
  std::string refreshToken;
  std::int64_t expiresIn = 0;  // seconds
};

// A signed-in account with its tokens.
struct Session {
  Account account;
  SessionTokens tokens;
};

// {idToken, refreshToken, expiresIn, user: {...}} as the sign-in routes answer it.
boost::json::object sessionJson(const Session& session);
// {idToken, refreshToken, expiresIn}.
boost::json::object tokensJson(const SessionTokens& tokens);

// Accounts and their credentials: sign-up, sign-in with a password or a custom token, rotating
// refresh tokens, password reset by mail, id-token verification. Every failure is a
// core::ApiError with an "auth/..." code or a store code. Calls block (password hashing, storage,
// mail): run them off the network threads. Safe to call from several threads.
class AccountService {
 public:
  struct Options {
    std::string publicUrl;                    // the server's address, for links in mails
    std::int64_t idTokenLifetime = 3600;      // seconds
  };

  AccountService(AccountStorage& storage, TokenSigner signer, mail::Mailer& mailer,
                 Options options);

  // `client` identifies the caller's machine (its address) for the throttles.
  Session signUp(const std::string& email, const std::string& password, const std::string& client);
  Session signIn(const std::string& email, const std::string& password, const std::string& client);
  Session signInWithCustomToken(const std::string& token);
  SessionTokens refresh(const std::string& refreshToken);
  void signOut(const std::string& refreshToken);
  std::vector<std::string> signInMethods(const std::string& email);
  void sendPasswordReset(const std::string& email, const std::string& client);
  // Sets the new password for the account of the reset code; answers its address.
  std::string resetPassword(const std::string& code, const std::string& newPassword,
                            const std::string& client);

  // A one-time sign-in token for the caller's own account; permission-denied for any other
  // address.
  std::string createCustomToken(const store::Caller& caller, const std::string& email);
  // The uid registered under the address, if any.
  std::optional<std::string> uidForEmail(const std::string& email);

  // The claims of a valid, unexpired, unrevoked id token; throws ApiError unauthenticated.
  IdTokenClaims verifyIdToken(const std::string& token);

  // Creates an account without signing in (operators' create-user). Same checks as sign-up.
  Account createUser(const std::string& email, const std::string& password);
  // Removes the account, its refresh tokens and codes, and revokes its id tokens.
  void deleteAccount(const std::string& uid);

  const TokenSigner& signer() const { return signer_; }

 private:
  Session startSession(Account account, std::string family = {});
  // Records a sign-in and starts its session.
  Session signedIn(Account account);
  void revokeIdTokens(const std::string& uid, std::int64_t notBefore);

  AccountStorage& storage_;
  TokenSigner signer_;
  mail::Mailer& mailer_;
  Options options_;

  Throttle failedSignInsPerAddress_;
  Throttle failedSignInsPerClient_;
  Throttle signUpsPerClient_;
  Throttle resetMailsPerAddress_;
  Throttle resetMailsPerClient_;
  Throttle failedResetsPerClient_;

  std::mutex mutex_;
  std::unordered_map<std::string, std::int64_t> revokedBefore_;  // uid → not-before (seconds)
  std::unordered_map<std::string, IdTokenClaims> verified_;       // token → claims
};

}  // namespace zorvane::auth
