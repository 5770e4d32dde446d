/*
 * Declares account storage that implements the AccountStorage interface over a SQLite connection
 * opened from a file path. Its only state is one owned Connection and a mutex beside it. The
 * private findBy takes an SQL text and one key string and returns an optional Account.
 */
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "auth/account_storage.h"

namespace zorvane::storage::sqlite {
// Only a forward declaration, so this header needs no SQLite include; every member that touches
// the connection must be defined where Connection is complete.
class Connection;
}

namespace zorvane::auth {

// Accounts in the server's SQLite database (their own tables beside the documents).
class SqliteAccountStorage final : public AccountStorage {
 public:
  explicit SqliteAccountStorage(const std::string& file);
  // Declared here and not defined inline, because destroying a unique_ptr to the incomplete
  // Connection needs the full type.
  ~SqliteAccountStorage() override;

  void create(const Account& account) override;
  std::optional<Account> findByEmail(const std::string& email) override;
  std::optional<Account> findByUid(const std::string& uid) override;
  void recordSignIn(const std::string& uid, std::int64_t timeMs) override;
  void setPassword(const std::string& uid, const std::string& passwordHash,
                   bool emailVerified) override;
  void remove(const std::string& uid) override;

  void addRefreshToken(const RefreshTokenRecord& token) override;
  std::optional<RefreshTokenRecord> findRefreshToken(const std::string& hash) override;
  bool useRefreshToken(const std::string& hash, std::int64_t now) override;
  void revokeRefreshToken(const std::string& hash) override;
  void revokeRefreshTokenFamily(const std::string& family) override;
  void revokeRefreshTokensOf(const std::string& uid) override;

  void addCode(CodeKind kind, const std::string& hash, const std::string& uid,
               std::int64_t expiresAt) override;
  std::optional<std::string> consumeCode(CodeKind kind, const std::string& hash,
                                         std::int64_t now) override;
  void dropCodes(CodeKind kind, const std::string& uid) override;

  void revokeIdTokens(const std::string& uid, std::int64_t notBefore) override;
  std::unordered_map<std::string, std::int64_t> idTokenRevocations() override;

 private:
  // Runs the given SQL with one bound key and returns the matching account, or nullopt.
  std::optional<Account> findBy(const char* sql, const std::string& key);

  std::mutex mutex_;
  // Owned connection; the raw SQL handed to findBy runs on it.
  std::unique_ptr<storage::sqlite::Connection> db_;
};

}  // namespace zorvane::auth
