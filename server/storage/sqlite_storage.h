#pragma once

#include <memory>
#include <string>

#include "storage/storage.h"

namespace zorvane::storage {

// Storage in one SQLite database file in WAL mode with synchronous=FULL, so that a commit
// survives a crash of the process or the machine once commit() has returned. Every top-level
// field value and every element of a top-level array is entered in a field index, so filtered
// queries read only the documents they return. Reads use a pool of read-only connections and run
// in parallel with the single writer connection.
class SqliteStorage final : public Storage {
 public:
  // Opens (or creates) the database file and brings its schema up to date.
  explicit SqliteStorage(const std::string& file);
  ~SqliteStorage() override;

  std::optional<StoredDocument> get(const model::DocumentPath& path) override;
  std::vector<StoredDocument> query(const Query& query) override;
  void commit(std::span<const Batch> batches) override;
  Version lastVersion() override;
  std::optional<Version> findWrite(const std::string& writeKey) override;
  std::vector<Change> changesSince(Version after, std::size_t limit) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zorvane::storage
