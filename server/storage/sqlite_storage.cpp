/*
 * Stores JSON documents in one SQLite file, with one writer connection guarded by a mutex and a
 * pool of read-only connections leased through Impl::Reader. Each commit applies its batches
 * inside one transaction. applyWrite updates the document row, keeps tombstones for deleted paths
 * and rewrites only the changed field_index entries, while applied_writes records write keys and
 * meta holds the highest version. Queries compile a filter into a compound SELECT over field_index
 * and recheck documents when a term is a digest.
 */
#include "storage/sqlite_storage.h"

#include <algorithm>
#include <mutex>

#include "core/time.h"
#include "storage/sqlite.h"

namespace zorvane::storage {
namespace {

namespace json = boost::json;
using sqlite::Connection;

// field_index has one row per term and document, so a lookup by collection, field and term is a
// prefix scan of its primary key; doc holds the rowid from documents. The version indexes serve
// changesSince and pruning.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS meta(
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS documents(
  rowid INTEGER PRIMARY KEY,
  collection TEXT NOT NULL,
  id TEXT NOT NULL,
  data TEXT NOT NULL,
  version INTEGER NOT NULL,
  UNIQUE(collection, id)
);
CREATE INDEX IF NOT EXISTS documents_by_version ON documents(version);
CREATE TABLE IF NOT EXISTS field_index(
  collection TEXT NOT NULL,
  field TEXT NOT NULL,
  term TEXT NOT NULL,
  doc INTEGER NOT NULL,
  PRIMARY KEY(collection, field, term, doc)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS tombstones(
  collection TEXT NOT NULL,
  id TEXT NOT NULL,
  version INTEGER NOT NULL,
  PRIMARY KEY(collection, id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS tombstones_by_version ON tombstones(version);
CREATE TABLE IF NOT EXISTS applied_writes(
  write_key TEXT PRIMARY KEY,
  version INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS applied_writes_by_version ON applied_writes(version);
)sql";

// Write ids are remembered at least this long.
constexpr core::Micros writeKeyRetention = 7LL * 24 * 3600 * 1000 * 1000;
// Versions are compared with these microsecond spans, so pruning treats a version as a time in
// microseconds. Retention is 604,800,000,000 and the interval is 3,600,000,000.
constexpr core::Micros pruneInterval = 3600LL * 1000 * 1000;

// The smallest text greater than every text that begins with `prefix` (empty: no bound).
std::string prefixEnd(std::string prefix) {
  while (!prefix.empty()) {
    // Reading the byte as unsigned makes the 0xFF test work whether char is signed or not.
    // Example: "ab" gives "ac", "a\xFF" gives "b", and a prefix made only of 0xFF bytes gives
    // empty.
    auto& last = reinterpret_cast<unsigned char&>(prefix.back());
    if (last < 0xFF) {
      ++last;
      return prefix;
    }
    prefix.pop_back();
  }
  return prefix;
}

// Compiles a filter into a compound SELECT of document rowids, collecting its parameters.
void compileFilter(const model::Filter& filter, std::string& sql,
                   std::vector<std::string>& parameters) {
  using Kind = model::Filter::Kind;
  if (filter.kind() == Kind::equals || filter.kind() == Kind::arrayContains) {
    // Every leaf reuses ?1 for the collection. Each bare ? takes the next number after the largest
    // used so far, so parameters bind from 2 in the order they are pushed.
    sql += "SELECT doc FROM field_index WHERE collection = ?1 AND field = ? AND term = ?";
    parameters.push_back(filter.term().field);
    parameters.push_back(filter.term().key);
    return;
  }
  const char* joiner = filter.kind() == Kind::all ? " INTERSECT " : " UNION ";
  bool first = true;
  for (const auto& child : filter.children()) {
    if (!first) sql += joiner;
    first = false;
    // Each child is wrapped as a subquery so that a nested compound keeps its own grouping.
    // Example: and(a, b) becomes SELECT doc FROM (leaf a) INTERSECT SELECT doc FROM (leaf b).
    sql += "SELECT doc FROM (";
    compileFilter(child, sql, parameters);
    sql += ')';
  }
}

StoredDocument readDocument(const std::string& collection, const sqlite::Statement& row) {
  return {{collection, std::string(row.text(0))}, std::string(row.text(1)), row.integer(2)};
}

}  // namespace

struct SqliteStorage::Impl {
  std::string file;
  std::mutex writerMutex;
  std::unique_ptr<Connection> writer;
  core::Micros lastPrune = 0;

  std::mutex readersMutex;
  std::vector<std::unique_ptr<Connection>> idleReaders;

  // A read-only connection taken from the pool for the lifetime of the lease.
  class Reader {
   public:
    explicit Reader(Impl& impl) : impl_(impl) {
      {
        // Only the pop happens under the lock. A new connection is opened outside it, so other
        // leases are not held up.
        std::lock_guard lock(impl_.readersMutex);
        if (!impl_.idleReaders.empty()) {
          connection_ = std::move(impl_.idleReaders.back());
          impl_.idleReaders.pop_back();
        }
      }
      if (!connection_) {
        connection_ = std::make_unique<Connection>(impl_.file, Connection::Mode::readOnly);
        // Compound filters build temporary b-trees: keep them off the disk. Reading through a
        // memory map saves copying every page.
        connection_->execute("PRAGMA temp_store=MEMORY");
        connection_->execute("PRAGMA mmap_size=268435456");
      }
    }
    ~Reader() {
      std::lock_guard lock(impl_.readersMutex);
      // Every lease hands its connection back, so the pool grows to the largest number of leases
      // held at once.
      impl_.idleReaders.push_back(std::move(connection_));
    }
    Connection* operator->() { return connection_.get(); }

   private:
    Impl& impl_;
    std::unique_ptr<Connection> connection_;
  };

  void applyWrite(const DocumentWrite& write, Version version);
  void pruneWriteKeys(Version newest);
};

SqliteStorage::SqliteStorage(const std::string& file) : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  impl_->writer = std::make_unique<Connection>(file, Connection::Mode::readWrite);
  // WAL lets readers keep reading a snapshot while the writer commits, and synchronous=FULL syncs
  // the log at each commit. The schema uses IF NOT EXISTS, so running it at each start leaves an
  // existing database unchanged.
  impl_->writer->execute("PRAGMA journal_mode=WAL");
  impl_->writer->execute("PRAGMA synchronous=FULL");
  impl_->writer->execute(schema);
}

SqliteStorage::~SqliteStorage() = default;

std::optional<StoredDocument> SqliteStorage::get(const model::DocumentPath& path) {
  Impl::Reader reader(*impl_);
  auto row = reader->prepare("SELECT id, data, version FROM documents WHERE collection = ? AND id = ?");
  row.bind(1, path.collection).bind(2, path.id);
  if (!row.step()) return std::nullopt;
  return readDocument(path.collection, row);
}

std::vector<StoredDocument> SqliteStorage::query(const Query& query) {
  // With a filter the rows come from the field index alone (the compiled filter names the
  // collection as ?1); without one from the collection's range of the (collection, id) index.
  std::string sql = "SELECT id, data, version FROM documents WHERE ";
  std::vector<std::string> parameters;
  if (query.filter) {
    sql += "rowid IN (";
    compileFilter(*query.filter, sql, parameters);
    sql += ')';
  } else {
    sql += "collection = ?1";
  }
  // Example: the prefix "user" adds id >= "user" AND id < "uses". When prefixEnd is empty, only
  // the lower bound applies.
  const std::string prefixLimit = prefixEnd(query.idPrefix);
  if (!query.idPrefix.empty()) {
    sql += " AND id >= ?";
    parameters.push_back(query.idPrefix);
    if (!prefixLimit.empty()) {
      sql += " AND id < ?";
      parameters.push_back(prefixLimit);
    }
  }
  // Filtered rows are sorted here rather than by SQLite, whose sorter would copy every document.
  if (!query.filter) sql += " ORDER BY id";

  Impl::Reader reader(*impl_);
  // parameters is declared before the statement, so the bound texts, which SQLite does not copy,
  // outlive it.
  auto statement = reader->prepareOnce(sql);
  statement.bind(1, query.collection);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    statement.bind(static_cast<int>(i + 2), parameters[i]);
  }
  std::vector<StoredDocument> documents;
  // Documents are parsed and matched only when some term is a digest. Data that fails to parse or
  // is not an object is skipped.
  const bool check = query.filter && !query.filter->exactlyIndexed();
  while (statement.step()) {
    StoredDocument document = readDocument(query.collection, statement);
    if (check) {
      // The index may hold digests of long values; the filter itself has the last word.
      boost::system::error_code error;
      json::value data = json::parse(document.data, error);
      if (error || !data.is_object() || !query.filter->matches(data.get_object())) continue;
    }
    documents.push_back(std::move(document));
  }
  if (query.filter) {
    std::sort(documents.begin(), documents.end(),
              [](const StoredDocument& a, const StoredDocument& b) { return a.path.id < b.path.id; });
  }
  return documents;
}

void SqliteStorage::Impl::applyWrite(const DocumentWrite& write, Version version) {
  const auto& path = write.path;
  std::optional<std::int64_t> rowid;
  std::vector<model::IndexTerm> oldTerms;
  Version storedVersion = 0;
  {
    // The lookup sits in its own block so its statement is reset before the writes and the text
    // view into its row is not used afterward.
    auto row = writer->prepare(
        "SELECT rowid, data, version FROM documents WHERE collection = ? AND id = ?");
    row.bind(1, path.collection).bind(2, path.id);
    if (row.step()) {
      rowid = row.integer(0);
      storedVersion = row.integer(2);
      boost::system::error_code error;
      // Stored data that fails to parse contributes no old terms.
      json::value old = json::parse(row.text(1), error);
      if (!error && old.is_object()) oldTerms = model::indexTerms(old.get_object());
    }
  }
  // A missing document compares as version 0.
  if (write.expectedVersion != DocumentWrite::anyVersion && write.expectedVersion != storedVersion) {
    throw ConflictError("document changed since it was read: " + path.text());
  }

  std::vector<model::IndexTerm> newTerms;
  if (write.data) newTerms = model::indexTerms(*write.data);

  if (write.data && rowid) {
    auto update = writer->prepare("UPDATE documents SET data = ?, version = ? WHERE rowid = ?");
    // The rowid is kept, so index entries for unchanged terms stay valid.
    update.bind(1, write.text).bind(2, version).bind(3, *rowid).run();
  } else if (write.data) {
    auto insert = writer->prepare(
        "INSERT INTO documents(collection, id, data, version) VALUES(?, ?, ?, ?)");
    insert.bind(1, path.collection).bind(2, path.id).bind(3, write.text).bind(4, version).run();
    rowid = writer->lastInsertRowid();
    // A path that exists again loses its tombstone, so changesSince never reports it as both
    // present and deleted.
    auto untomb = writer->prepare("DELETE FROM tombstones WHERE collection = ? AND id = ?");
    untomb.bind(1, path.collection).bind(2, path.id).run();
  } else if (rowid) {
    auto remove = writer->prepare("DELETE FROM documents WHERE rowid = ?");
    remove.bind(1, *rowid).run();
    // INSERT OR REPLACE keeps one tombstone per path, carrying the version of the latest deletion.
    auto tomb = writer->prepare(
        "INSERT OR REPLACE INTO tombstones(collection, id, version) VALUES(?, ?, ?)");
    tomb.bind(1, path.collection).bind(2, path.id).bind(3, version).run();
  } else {
    // Nothing is written, so no change is recorded at this version.
    return;  // deleting a missing document
  }

  // Only the terms that differ are touched: an update of one field rewrites one index entry.
  std::vector<model::IndexTerm> removed, added;
  // Both lists come sorted from indexTerms, as set_difference needs. On insert oldTerms is empty
  // and every term is added; on delete newTerms is empty and every old entry is removed.
  std::set_difference(oldTerms.begin(), oldTerms.end(), newTerms.begin(), newTerms.end(),
                      std::back_inserter(removed));
  std::set_difference(newTerms.begin(), newTerms.end(), oldTerms.begin(), oldTerms.end(),
                      std::back_inserter(added));
  for (const auto& term : removed) {
    auto statement = writer->prepare(
        "DELETE FROM field_index WHERE collection = ? AND field = ? AND term = ? AND doc = ?");
    statement.bind(1, path.collection).bind(2, term.field).bind(3, term.key).bind(4, *rowid).run();
  }
  for (const auto& term : added) {
    auto statement = writer->prepare(
        "INSERT OR IGNORE INTO field_index(collection, field, term, doc) VALUES(?, ?, ?, ?)");
    statement.bind(1, path.collection).bind(2, term.field).bind(3, term.key).bind(4, *rowid).run();
  }
}

void SqliteStorage::Impl::pruneWriteKeys(Version newest) {
  // lastPrune lives only in memory and starts at 0, so the first commit after a start prunes.
  // After that, pruning happens at most once per hour of version time.
  if (newest - lastPrune < pruneInterval) return;
  lastPrune = newest;
  auto prune = writer->prepare("DELETE FROM applied_writes WHERE version < ?");
  // Keys whose batch version is more than seven days before the newest are dropped, and findWrite
  // no longer finds them.
  prune.bind(1, newest - writeKeyRetention).run();
}

void SqliteStorage::commit(std::span<const Batch> batches) {
  // An empty span returns before taking the lock or opening a transaction.
  if (batches.empty()) return;
  std::lock_guard lock(impl_->writerMutex);
  sqlite::Transaction transaction(*impl_->writer);
  for (const auto& batch : batches) {
    // Any throw, such as ConflictError, leaves the transaction uncommitted, and its destructor
    // rolls back every batch in the call.
    for (const auto& write : batch.writes) impl_->applyWrite(write, batch.version);
    if (!batch.writeKey.empty()) {
      auto record = impl_->writer->prepare(
          "INSERT OR REPLACE INTO applied_writes(write_key, version) VALUES(?, ?)");
      record.bind(1, batch.writeKey).bind(2, batch.version).run();
    }
  }
  // The last batch's version is taken as the newest, and max() keeps last_version from ever going
  // down.
  const Version newest = batches.back().version;
  auto meta = impl_->writer->prepare(
      "INSERT INTO meta(name, value) VALUES('last_version', ?1) "
      "ON CONFLICT(name) DO UPDATE SET value = max(value, ?1)");
  meta.bind(1, newest).run();
  impl_->pruneWriteKeys(newest);
  transaction.commit();
}

Version SqliteStorage::lastVersion() {
  Impl::Reader reader(*impl_);
  auto row = reader->prepare("SELECT value FROM meta WHERE name = 'last_version'");
  // Returns 0 until a commit has stored last_version.
  return row.step() ? row.integer(0) : 0;
}

std::optional<Version> SqliteStorage::findWrite(const std::string& writeKey) {
  Impl::Reader reader(*impl_);
  auto row = reader->prepare("SELECT version FROM applied_writes WHERE write_key = ?");
  row.bind(1, writeKey);
  if (!row.step()) return std::nullopt;
  return row.integer(0);
}

std::vector<Change> SqliteStorage::changesSince(Version after, std::size_t limit) {
  Impl::Reader reader(*impl_);
  // Rows are ordered by version, then collection, then id. Tombstones supply a NULL data column.
  auto rows = reader->prepare(
      "SELECT collection, id, data, version FROM documents WHERE version > ?1 "
      "UNION ALL SELECT collection, id, NULL, version FROM tombstones WHERE version > ?1 "
      "ORDER BY 4, 1, 2");
  rows.bind(1, after);
  std::vector<Change> changes;
  while (rows.step()) {
    const Version version = rows.integer(3);
    // Stop at a commit boundary once the limit is reached.
    if (changes.size() >= limit && version != changes.back().version) break;
    Change change{{std::string(rows.text(0)), std::string(rows.text(1))}, std::nullopt, version};
    // A NULL data column marks a deletion and leaves data empty.
    if (!rows.isNull(2)) change.data = std::string(rows.text(2));
    changes.push_back(std::move(change));
  }
  return changes;
}

}  // namespace zorvane::storage
