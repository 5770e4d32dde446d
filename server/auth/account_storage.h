#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace zorvane::auth {

// A user account.
struct Account {
  std::string uid;
  std::string email;  // lower-cased
  std::string passwordHash;
  bool emailVerified = false;
  std::int64_t createdMs = 0;
  std::int64_t lastSignInMs = 0;
};

// A refresh token as stored: only its hash.
struct RefreshTokenRecord {
  std::string hash;
  std::string uid;
  std::string family;           // shared by every token rotated from one sign-in
  std::int64_t expiresAt = 0;   // seconds since the Unix epoch
  std::int64_t usedAt = 0;      // 0 while unused
};

// The kinds of one-time codes.
enum class CodeKind { customToken, passwordReset };

// An address is already taken by another account.
class EmailTakenError : public std::runtime_error {
 public:
  EmailTakenError() : std::runtime_error("email address in use") {}
};

// Where accounts, refresh tokens and one-time codes are kept. Secrets are stored only as hashes.
// Implementations are safe to call from several threads at once.
class AccountStorage {
 public:
  virtual ~AccountStorage() = default;

  // Throws EmailTakenError when the address has an account.
  virtual void create(const Account& account) = 0;
  virtual std::optional<Account> findByEmail(const std::string& email) = 0;
  virtual std::optional<Account> findByUid(const std::string& uid) = 0;
  virtual void recordSignIn(const std::string& uid, std::int64_t timeMs) = 0;
  virtual void setPassword(const std::string& uid, const std::string& passwordHash,
                           bool emailVerified) = 0;
  // Removes the account with its refresh tokens and codes.
  virtual void remove(const std::string& uid) = 0;

  virtual void addRefreshToken(const RefreshTokenRecord& token) = 0;
  virtual std::optional<RefreshTokenRecord> findRefreshToken(const std::string& hash) = 0;
  // Marks an unused token used; false when it was used already (or is unknown).
  virtual bool useRefreshToken(const std::string& hash, std::int64_t now) = 0;
  virtual void revokeRefreshToken(const std::string& hash) = 0;
  virtual void revokeRefreshTokenFamily(const std::string& family) = 0;
  virtual void revokeRefreshTokensOf(const std::string& uid) = 0;

  virtual void addCode(CodeKind kind, const std::string& hash, const std::string& uid,
                       std::int64_t expiresAt) = 0;
  // Uses the code once: the owner's uid when it exists, is of this kind, unused and unexpired
  // at `now`; nullopt otherwise.
  virtual std::optional<std::string> consumeCode(CodeKind kind, const std::string& hash,
                                                 std::int64_t now) = 0;
  virtual void dropCodes(CodeKind kind, const std::string& uid) = 0;

  // Id tokens of `uid` issued before `notBefore` (seconds) stop being accepted.
  virtual void revokeIdTokens(const std::string& uid, std::int64_t notBefore) = 0;
  virtual std::unordered_map<std::string, std::int64_t> idTokenRevocations() = 0;
};

}  // namespace zorvane::auth
