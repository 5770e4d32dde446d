#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/document_path.h"
#include "model/filter.h"

namespace zorvane::storage {

// A commit's position in the store's history: its commit time in microseconds since the Unix
// epoch. Strictly increasing from commit to commit.
using Version = std::int64_t;

// A document as stored: its data as JSON text and the version of the commit that last wrote it.
struct StoredDocument {
  model::DocumentPath path;
  std::string data;
  Version version = 0;
};

// Which documents a query reads: one collection, optionally narrowed by a filter and by a prefix
// of the document id.
struct Query {
  std::string collection;
  std::optional<model::Filter> filter;
  std::string idPrefix;
};

// One document written by a batch: its new data, or none to delete it.
struct DocumentWrite {
  // The version the writer read the document at (0: it was missing). The storage refuses the
  // batch with ConflictError when the document has changed since.
  static constexpr Version anyVersion = -1;

  model::DocumentPath path;
  std::shared_ptr<const boost::json::object> data;  // null: delete
  std::string text;                                 // data serialized, as it is stored
  Version expectedVersion = anyVersion;
};

// The writes of one commit, all stamped with its version.
struct Batch {
  Version version = 0;
  std::vector<DocumentWrite> writes;
  // When set, the storage records it, so that findWrite can recognise a retried commit.
  std::string writeKey;
};

// One entry of the change history: the document's state after `version` (data empty when it was
// deleted).
struct Change {
  model::DocumentPath path;
  std::optional<std::string> data;
  Version version = 0;
};

// A batch whose expected versions no longer hold.
class ConflictError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where documents are kept. Implementations are safe to call from several threads at once.
class Storage {
 public:
  virtual ~Storage() = default;

  // The document at `path`, or nullopt when there is none.
  virtual std::optional<StoredDocument> get(const model::DocumentPath& path) = 0;

  // Documents of the query's collection that match its filter, ordered by id. The filter's
  // conditions are answered through the field index (documents found through digests of long
  // values are checked against the filter itself).
  virtual std::vector<StoredDocument> query(const Query& query) = 0;

  // Applies the batches in order as one durable transaction: when this returns every write is
  // stored and survives a crash; when it throws nothing is.
  virtual void commit(std::span<const Batch> batches) = 0;

  // The version of the latest commit (0 for an empty store).
  virtual Version lastVersion() = 0;

  // The version of the commit recorded under `writeKey`, if any.
  virtual std::optional<Version> findWrite(const std::string& writeKey) = 0;

  // Documents written or deleted by commits after `after`, oldest first, at most about `limit`
  // (never splitting one commit). Used to follow commits made elsewhere.
  virtual std::vector<Change> changesSince(Version after, std::size_t limit) = 0;
};

}  // namespace zorvane::storage
