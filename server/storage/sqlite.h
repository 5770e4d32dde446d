#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace zorvane::storage::sqlite {

// A failed SQLite call. The message is for the server's log only; it is never answered.
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// A prepared statement, reset when the holder is done with it.
class Statement {
 public:
  // `owned`: the statement is finalized when done (else reset for its next use).
  Statement(sqlite3* db, sqlite3_stmt* statement, bool owned)
      : db_(db), statement_(statement), owned_(owned) {}
  Statement(Statement&& other) noexcept
      : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)), owned_(other.owned_) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Binds parameters by position (starting at 1). Text is copied by SQLite only when needed:
  // the caller keeps it alive until the statement is done.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, std::int64_t number);
  Statement& bindNull(int index);

  // Advances to the next row; false when there are no more.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  std::int64_t integer(int column) const;
  std::string_view text(int column) const;
  bool isNull(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_;
  bool owned_;
};

// One connection to a database file, used by one thread at a time. Statements are prepared once
// and kept.
class Connection {
 public:
  enum class Mode { readWrite, readOnly };

  Connection(const std::string& file, Mode mode);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // A cached prepared statement; only one use of the same SQL may be live at a time.
  Statement prepare(const std::string& sql);
  // A statement prepared for one use (SQL that varies, such as compiled filters).
  Statement prepareOnce(const std::string& sql);
  void execute(const std::string& sql);
  // Copies the whole database into a new database `file` (SQLite's online backup: in WAL mode it
  // reads one snapshot while other connections go on committing). Throws Error.
  void backupTo(const std::string& file);

  std::int64_t lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }
  int changes() const { return sqlite3_changes(db_); }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> cache_;
};

// BEGIN IMMEDIATE ... COMMIT; rolls back when left without commit().
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  void commit();

 private:
  Connection& connection_;
  bool done_ = false;
};

}  // namespace zorvane::storage::sqlite
