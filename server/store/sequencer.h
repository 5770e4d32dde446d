#pragma once

#include <boost/json.hpp>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/api_error.h"
#include "storage/storage.h"

namespace zorvane::store {

// A document as a transaction sees it.
struct DocumentState {
  std::shared_ptr<const boost::json::object> data;  // null: the document is missing
  std::shared_ptr<const std::string> text;          // data as stored (JSON text)
  storage::Version version = 0;                     // 0 when missing

  bool exists() const { return data != nullptr; }
};

// What one commit did to one document.
struct DocumentChange {
  model::DocumentPath path;
  DocumentState before;
  DocumentState after;
};

// A stored commit, as the listeners learn of it.
struct CommittedChanges {
  storage::Version version = 0;
  std::vector<DocumentChange> changes;
};

// Reads and writes of one transaction. Reads see the latest state: what is stored, plus the
// writes of the commits ordered before this one, plus this transaction's own writes.
class TransactionContext {
 public:
  using Overlay = std::unordered_map<std::string, DocumentState>;

  TransactionContext(storage::Storage& storage, const Overlay& earlier, storage::Version version,
                     bool exclusive);

  // The commit time every write of this transaction carries.
  storage::Version version() const { return version_; }

  DocumentState get(const model::DocumentPath& path);

  // A query of the stored state. Only exclusive transactions may query (they run alone, so what
  // is stored is the latest state); it does not see this transaction's own writes.
  std::vector<storage::StoredDocument> query(const storage::Query& query);

  // Replaces the document; throws ApiError invalid-argument when it is over 1 MiB.
  void put(const model::DocumentPath& path, boost::json::object data);
  void remove(const model::DocumentPath& path);

  // The net writes and changes, one per document touched, in the order first touched.
  std::vector<storage::DocumentWrite> writes() const;
  std::vector<DocumentChange> changes() const;
  const Overlay& overlay() const { return own_; }

 private:
  struct Touched {
    model::DocumentPath path;
    DocumentState before;
  };
  DocumentState& touch(const model::DocumentPath& path);

  storage::Storage& storage_;
  const Overlay& earlier_;
  storage::Version version_;
  bool exclusive_;
  Overlay own_;
  std::vector<Touched> touched_;
};

// The result of a transaction.
struct TransactionOutcome {
  std::optional<core::ApiError> error;
  storage::Version version = 0;  // the commit time, when it succeeded
};

// A unit of work for the sequencer.
struct Transaction {
  // Reads and writes through the context; throws core::ApiError to abort with that error.
  std::function<void(TransactionContext&)> body;
  // When set, a transaction already stored under this key is answered with its first result
  // and not run again.
  std::string writeKey;
  // Runs alone, after everything before it is stored; may query.
  bool exclusive = false;
  // Called on the sequencer thread once the outcome is known (after the listeners were told).
  std::function<void(const TransactionOutcome&)> done;
};

// Orders every change to the store on one thread. Transactions queued together are stored in one
// durable storage transaction (group commit) while each stays atomic on its own; after storing,
// each committed transaction's changes are published in commit order, then its caller is told.
// Control tasks (listener changes) run on the same thread between groups, so they see a state
// that no commit is changing.
class Sequencer {
 public:
  using Publisher = std::function<void(const CommittedChanges&)>;

  // Transactions waiting beyond this many are refused with resource-exhausted.
  static constexpr std::size_t maxQueued = 20000;
  // The most transactions stored in one storage transaction.
  static constexpr std::size_t maxGroup = 512;

  Sequencer(storage::Storage& storage, Publisher publish);
  ~Sequencer();

  // Queues a transaction; throws ApiError resource-exhausted when too many are waiting, or
  // internal once stopping.
  void submit(Transaction transaction);
  // Queues a task for the sequencer thread; ignored once stopping.
  void submitControl(std::function<void()> task);

  // Finishes everything queued, then ends the thread.
  void stop();

 private:
  using Job = std::variant<Transaction, std::function<void()>>;

  void run();
  void runGroup(std::vector<Transaction>& group);
  storage::Version nextVersion();

  storage::Storage& storage_;
  Publisher publish_;
  storage::Version lastVersion_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::size_t queuedTransactions_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace zorvane::store
