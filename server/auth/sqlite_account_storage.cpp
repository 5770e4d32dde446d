/*
 * Keeps accounts, refresh tokens, one-time codes and id-token revocations in one SQLite file
 * through the storage::sqlite wrapper. Each method holds mutex_ for its whole statement, so one
 * connection serves all threads. remove also commits its three deletes in one transaction. Secrets
 * arrive already hashed, and the tables are keyed on those hashes.
 */
#include "auth/sqlite_account_storage.h"

#include "core/time.h"
#include "storage/sqlite.h"

namespace zorvane::auth {
namespace {

using storage::sqlite::Connection;

// email UNIQUE enforces one account per address, and create turns a violation into
// EmailTakenError. The uid and family indexes serve the bulk deletes.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  uid TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  email_verified INTEGER NOT NULL DEFAULT 0,
  created_ms INTEGER NOT NULL,
  last_sign_in_ms INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS refresh_tokens(
  hash TEXT PRIMARY KEY,
  uid TEXT NOT NULL,
  family TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  used_at INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS refresh_tokens_by_uid ON refresh_tokens(uid);
CREATE INDEX IF NOT EXISTS refresh_tokens_by_family ON refresh_tokens(family);
CREATE TABLE IF NOT EXISTS one_time_codes(
  hash TEXT PRIMARY KEY,
  kind INTEGER NOT NULL,
  uid TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  used INTEGER NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS one_time_codes_by_uid ON one_time_codes(uid);
CREATE TABLE IF NOT EXISTS id_token_revocations(
  uid TEXT PRIMARY KEY,
  not_before INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

// These numbers are written into stored rows, so changing them would leave existing codes
// unmatched.
std::int64_t kindNumber(CodeKind kind) { return kind == CodeKind::customToken ? 1 : 2; }

}  // namespace

SqliteAccountStorage::SqliteAccountStorage(const std::string& file)
    : db_(std::make_unique<Connection>(file, Connection::Mode::readWrite)) {
  db_->execute("PRAGMA journal_mode=WAL");
  db_->execute("PRAGMA synchronous=FULL");
  db_->execute(schema);
  // Expired codes and tokens are of no use; drop them at start.
  const auto now = core::nowMicros() / 1000000;
  db_->prepare("DELETE FROM one_time_codes WHERE expires_at < ?").bind(1, now).run();
  db_->prepare("DELETE FROM refresh_tokens WHERE expires_at < ?").bind(1, now).run();
}

SqliteAccountStorage::~SqliteAccountStorage() = default;

void SqliteAccountStorage::create(const Account& account) {
  std::lock_guard lock(mutex_);
  auto insert = db_->prepare(
      "INSERT INTO accounts(uid, email, password_hash, email_verified, created_ms, "
      "last_sign_in_ms) VALUES(?, ?, ?, ?, ?, ?)");
  insert.bind(1, account.uid).bind(2, account.email).bind(3, account.passwordHash);
  insert.bind(4, std::int64_t(account.emailVerified)).bind(5, account.createdMs);
  insert.bind(6, account.lastSignInMs);
  try {
    insert.run();
  } catch (const storage::sqlite::Error& error) {
    // The low byte holds SQLite's primary result code. Any constraint failure, including a uid
    // collision on the primary key, is reported as EmailTakenError.
    if ((error.code() & 0xFF) == SQLITE_CONSTRAINT) throw EmailTakenError();
    throw;
  }
}

std::optional<Account> SqliteAccountStorage::findBy(const char* sql, const std::string& key) {
  std::lock_guard lock(mutex_);
  auto row = db_->prepare(sql);
  row.bind(1, key);
  if (!row.step()) return std::nullopt;
  // The column order of both lookup queries must match the field order of Account.
  return Account{std::string(row.text(0)), std::string(row.text(1)), std::string(row.text(2)),
                 row.integer(3) != 0,       row.integer(4),           row.integer(5)};
}

std::optional<Account> SqliteAccountStorage::findByEmail(const std::string& email) {
  return findBy(
      "SELECT uid, email, password_hash, email_verified, created_ms, last_sign_in_ms "
      "FROM accounts WHERE email = ?",
      email);
}

std::optional<Account> SqliteAccountStorage::findByUid(const std::string& uid) {
  return findBy(
      "SELECT uid, email, password_hash, email_verified, created_ms, last_sign_in_ms "
      "FROM accounts WHERE uid = ?",
      uid);
}

void SqliteAccountStorage::recordSignIn(const std::string& uid, std::int64_t timeMs) {
  std::lock_guard lock(mutex_);
  db_->prepare("UPDATE accounts SET last_sign_in_ms = ? WHERE uid = ?").bind(1, timeMs).bind(2, uid).run();
}

void SqliteAccountStorage::setPassword(const std::string& uid, const std::string& passwordHash,
                                       bool emailVerified) {
  std::lock_guard lock(mutex_);
  auto update = db_->prepare(
      "UPDATE accounts SET password_hash = ?, email_verified = max(email_verified, ?) WHERE uid = ?");
  update.bind(1, passwordHash).bind(2, std::int64_t(emailVerified)).bind(3, uid).run();
}

void SqliteAccountStorage::remove(const std::string& uid) {
  std::lock_guard lock(mutex_);
  // The account and its tokens and codes are deleted together under one commit.
  storage::sqlite::Transaction transaction(*db_);
  db_->prepare("DELETE FROM accounts WHERE uid = ?").bind(1, uid).run();
  db_->prepare("DELETE FROM refresh_tokens WHERE uid = ?").bind(1, uid).run();
  db_->prepare("DELETE FROM one_time_codes WHERE uid = ?").bind(1, uid).run();
  transaction.commit();
}

void SqliteAccountStorage::addRefreshToken(const RefreshTokenRecord& token) {
  std::lock_guard lock(mutex_);
  auto insert = db_->prepare(
      "INSERT INTO refresh_tokens(hash, uid, family, expires_at, used_at) VALUES(?, ?, ?, ?, ?)");
  insert.bind(1, token.hash).bind(2, token.uid).bind(3, token.family).bind(4, token.expiresAt);
  insert.bind(5, token.usedAt).run();
}

std::optional<RefreshTokenRecord> SqliteAccountStorage::findRefreshToken(const std::string& hash) {
  std::lock_guard lock(mutex_);
  auto row = db_->prepare(
      "SELECT hash, uid, family, expires_at, used_at FROM refresh_tokens WHERE hash = ?");
  row.bind(1, hash);
  if (!row.step()) return std::nullopt;
  return RefreshTokenRecord{std::string(row.text(0)), std::string(row.text(1)),
                            std::string(row.text(2)), row.integer(3), row.integer(4)};
}

bool SqliteAccountStorage::useRefreshToken(const std::string& hash, std::int64_t now) {
  std::lock_guard lock(mutex_);
  // The used_at = 0 condition lets the update succeed only once. An unknown hash also changes no
  // rows, and with the mutex held exactly one concurrent caller sees 1.
  db_->prepare("UPDATE refresh_tokens SET used_at = ? WHERE hash = ? AND used_at = 0")
      .bind(1, now).bind(2, hash).run();
  return db_->changes() == 1;
}

void SqliteAccountStorage::revokeRefreshToken(const std::string& hash) {
  std::lock_guard lock(mutex_);
  db_->prepare("DELETE FROM refresh_tokens WHERE hash = ?").bind(1, hash).run();
}

void SqliteAccountStorage::revokeRefreshTokenFamily(const std::string& family) {
  std::lock_guard lock(mutex_);
  db_->prepare("DELETE FROM refresh_tokens WHERE family = ?").bind(1, family).run();
}

void SqliteAccountStorage::revokeRefreshTokensOf(const std::string& uid) {
  std::lock_guard lock(mutex_);
  db_->prepare("DELETE FROM refresh_tokens WHERE uid = ?").bind(1, uid).run();
}

void SqliteAccountStorage::addCode(CodeKind kind, const std::string& hash, const std::string& uid,
                                   std::int64_t expiresAt) {
  std::lock_guard lock(mutex_);
  auto insert = db_->prepare(
      "INSERT INTO one_time_codes(hash, kind, uid, expires_at) VALUES(?, ?, ?, ?)");
  insert.bind(1, hash).bind(2, kindNumber(kind)).bind(3, uid).bind(4, expiresAt).run();
}

std::optional<std::string> SqliteAccountStorage::consumeCode(CodeKind kind, const std::string& hash,
                                                             std::int64_t now) {
  std::lock_guard lock(mutex_);
  // Checking and marking happen in one statement, so a code cannot be consumed twice. RETURNING
  // hands back the uid on the first step, and run() finishes the statement afterwards.
  auto row = db_->prepare(
      "UPDATE one_time_codes SET used = 1 WHERE hash = ? AND kind = ? AND used = 0 "
      "AND expires_at > ? RETURNING uid");
  row.bind(1, hash).bind(2, kindNumber(kind)).bind(3, now);
  if (!row.step()) return std::nullopt;
  std::string uid(row.text(0));
  row.run();
  return uid;
}

void SqliteAccountStorage::dropCodes(CodeKind kind, const std::string& uid) {
  std::lock_guard lock(mutex_);
  db_->prepare("DELETE FROM one_time_codes WHERE kind = ? AND uid = ?")
      .bind(1, kindNumber(kind)).bind(2, uid).run();
}

void SqliteAccountStorage::revokeIdTokens(const std::string& uid, std::int64_t notBefore) {
  std::lock_guard lock(mutex_);
  auto upsert = db_->prepare(
      "INSERT INTO id_token_revocations(uid, not_before) VALUES(?1, ?2) "
      "ON CONFLICT(uid) DO UPDATE SET not_before = max(not_before, ?2)");
  upsert.bind(1, uid).bind(2, notBefore).run();
}

std::unordered_map<std::string, std::int64_t> SqliteAccountStorage::idTokenRevocations() {
  std::lock_guard lock(mutex_);
  // Id tokens live an hour; older revocations no longer matter.
  const auto hourAgo = core::nowMicros() / 1000000 - 3600;
  db_->prepare("DELETE FROM id_token_revocations WHERE not_before < ?").bind(1, hourAgo).run();
  std::unordered_map<std::string, std::int64_t> revocations;
  auto rows = db_->prepare("SELECT uid, not_before FROM id_token_revocations");
  while (rows.step()) revocations.emplace(std::string(rows.text(0)), rows.integer(1));
  return revocations;
}

}  // namespace zorvane::auth
