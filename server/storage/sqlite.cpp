/*
 * Wraps the SQLite C API in RAII types that turn every failing result code into an Error. A
 * Connection owns the database handle and a cache of prepared statements keyed by SQL text.
 * prepare hands out non-owning Statements over cached handles, which are reset on destruction,
 * while prepareOnce hands out owning Statements that are finalized. Transaction starts with BEGIN
 * IMMEDIATE and either commits or rolls back when destroyed.
 */
#include "storage/sqlite.h"

namespace zorvane::storage::sqlite {
namespace {

[[noreturn]] void fail(sqlite3* db, int code) {
  // With a handle, the connection's latest error message is used; without one, only the generic
  // text for the code.
  throw Error(code, std::string("sqlite: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

}  // namespace

Statement::~Statement() {
  // A moved-from Statement has a null handle and does nothing here.
  if (!statement_) return;
  if (owned_) {
    sqlite3_finalize(statement_);
    return;
  }
  // Resetting the statement and clearing its bindings leaves the cached handle ready for the next
  // prepare of the same SQL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

Statement& Statement::bind(int index, std::string_view text) {
  const int code = sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_STATIC);
  if (code != SQLITE_OK) fail(db_, code);
  return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
  const int code = sqlite3_bind_int64(statement_, index, number);
  if (code != SQLITE_OK) fail(db_, code);
  return *this;
}

Statement& Statement::bindNull(int index) {
  const int code = sqlite3_bind_null(statement_, index);
  if (code != SQLITE_OK) fail(db_, code);
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  fail(db_, code);
}

void Statement::run() {
  while (step()) {
  }
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string_view Statement::text(int column) const {
  // sqlite3_column_text is called before sqlite3_column_bytes so the length is that of the text
  // form. The view points into SQLite's memory and stays valid only until the next step or reset.
  // A NULL column gives an empty view.
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return data ? std::string_view(data, sqlite3_column_bytes(statement_, column))
              : std::string_view();
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Connection::Connection(const std::string& file, Mode mode) {
  // SQLITE_OPEN_NOMUTEX leaves the handle unserialized by SQLite, which is why a connection serves
  // one thread at a time.
  const int flags = (mode == Mode::readOnly ? SQLITE_OPEN_READONLY
                                            : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                    SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    const std::string message = std::string("sqlite: cannot open database: ") + sqlite3_errstr(code);
    // The handle can be allocated even when opening fails, so it is closed before throwing.
    sqlite3_close(db_);
    throw Error(code, message);
  }
  // Waits up to 10 seconds for a lock before a call fails with SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 10000);
}

Connection::~Connection() {
  for (auto& [sql, statement] : cache_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void Connection::backupTo(const std::string& file) {
  Connection target(file, Mode::readWrite);
  sqlite3_backup* copy = sqlite3_backup_init(target.db_, "main", db_, "main");
  if (!copy) fail(target.db_, sqlite3_errcode(target.db_));
  int code;
  do {
    code = sqlite3_backup_step(copy, -1);
  } while (code == SQLITE_BUSY || code == SQLITE_LOCKED);
  // finish runs before either code is checked, so the backup object is freed on every path.
  const int finished = sqlite3_backup_finish(copy);
  if (code != SQLITE_DONE) fail(nullptr, code);
  if (finished != SQLITE_OK) fail(nullptr, finished);
}

Statement Connection::prepare(const std::string& sql) {
  auto found = cache_.find(sql);
  if (found == cache_.end()) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (code != SQLITE_OK) fail(db_, code);
    found = cache_.emplace(sql, statement).first;
  }
  return Statement(db_, found->second, false);
}

Statement Connection::prepareOnce(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  const int code =
      sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
  if (code != SQLITE_OK) fail(db_, code);
  return Statement(db_, statement, true);
}

void Connection::execute(const std::string& sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    const std::string text = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    throw Error(code, "sqlite: " + text);
  }
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  // IMMEDIATE takes the write lock at once, so later writes in the transaction do not fail while
  // upgrading a read lock.
  connection_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    connection_.execute("ROLLBACK");
  } catch (const Error&) {
    // A failed COMMIT may already have rolled back; nothing is left to undo.
  }
}

void Transaction::commit() {
  connection_.execute("COMMIT");
  // done_ is set only after COMMIT succeeds. If COMMIT fails, the destructor still attempts a
  // ROLLBACK.
  done_ = true;
}

}  // namespace zorvane::storage::sqlite
