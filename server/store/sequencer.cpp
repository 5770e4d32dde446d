/*
 * Runs queued transactions in groups on one thread, stores each group with one storage commit,
 * then publishes each transaction's changes and reports its outcome. TransactionContext reads
 * first from its own writes, then from the overlay of earlier transactions in the group, then from
 * storage. It records the first state it sees of each document, which gives the net writes and
 * changes. run takes either a control task or a run of transactions from the mutex-guarded queue.
 */
#include "store/sequencer.h"

#include <algorithm>

#include "core/log.h"
#include "core/time.h"
#include "store/commit_request.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;
using core::ApiError;

// Keeps both the parsed object and the original text; as_object throws when the stored text is not
// a JSON object.
DocumentState stateOf(const storage::StoredDocument& stored) {
  json::value data = json::parse(stored.data);
  return {std::make_shared<const json::object>(std::move(data.as_object())),
          std::make_shared<const std::string>(stored.data), stored.version};
}

}  // namespace

TransactionContext::TransactionContext(storage::Storage& storage, const Overlay& earlier,
                                       storage::Version version, bool exclusive)
    : storage_(storage), earlier_(earlier), version_(version), exclusive_(exclusive) {}

// The first touch of a path records its prior state in touched_, and later reads and writes use
// own_, so before stays what was first seen. A document found nowhere gets a default state with
// null data and version 0.
DocumentState& TransactionContext::touch(const model::DocumentPath& path) {
  const std::string key = path.text();
  if (auto found = own_.find(key); found != own_.end()) return found->second;
  DocumentState state;
  if (auto found = earlier_.find(key); found != earlier_.end()) {
    state = found->second;
  } else if (auto stored = storage_.get(path)) {
    state = stateOf(*stored);
  }
  touched_.push_back({path, state});
  return own_.emplace(key, std::move(state)).first->second;
}

DocumentState TransactionContext::get(const model::DocumentPath& path) { return touch(path); }

std::vector<storage::StoredDocument> TransactionContext::query(const storage::Query& query) {
  if (!exclusive_) throw ApiError::internal("Only exclusive transactions may query.");
  return storage_.query(query);
}

void TransactionContext::put(const model::DocumentPath& path, json::object data) {
  auto text = std::make_shared<const std::string>(json::serialize(data));
  if (text->size() > maxDocumentBytes) {
    throw ApiError::invalidArgument("A document is at most 1 MiB.");
  }
  touch(path) = {std::make_shared<const json::object>(std::move(data)), std::move(text), version_};
}

void TransactionContext::remove(const model::DocumentPath& path) { touch(path) = {}; }

std::vector<storage::DocumentWrite> TransactionContext::writes() const {
  std::vector<storage::DocumentWrite> writes;
  for (const auto& touched : touched_) {
    const DocumentState& after = own_.at(touched.path.text());
    // A put sets version_, which nextVersion makes greater than any earlier version, and remove
    // sets 0. Example: removing a missing document leaves 0 == 0 and is skipped, and so is a put
    // followed by a remove of a missing document.
    if (after.version == touched.before.version) continue;  // only read
    writes.push_back({touched.path, after.data, after.text ? *after.text : std::string(),
                      touched.before.version});
  }
  return writes;
}

std::vector<DocumentChange> TransactionContext::changes() const {
  std::vector<DocumentChange> changes;
  for (const auto& touched : touched_) {
    const DocumentState& after = own_.at(touched.path.text());
    if (after.version == touched.before.version) continue;
    changes.push_back({touched.path, touched.before, after});
  }
  return changes;
}

Sequencer::Sequencer(storage::Storage& storage, Publisher publish)
    : storage_(storage), publish_(std::move(publish)), lastVersion_(storage.lastVersion()) {
  thread_ = std::thread([this] { run(); });
}

Sequencer::~Sequencer() { stop(); }

void Sequencer::submit(Transaction transaction) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) throw ApiError::internal("The server is shutting down.");
    if (queuedTransactions_ >= maxQueued) {
      throw ApiError::resourceExhausted("Too many commits are waiting; try again shortly.");
    }
    ++queuedTransactions_;
    queue_.emplace_back(std::move(transaction));
  }
  wake_.notify_one();
}

void Sequencer::submitControl(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.emplace_back(std::move(task));
  }
  wake_.notify_one();
}

void Sequencer::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

storage::Version Sequencer::nextVersion() {
  // Versions are microsecond clock readings, moved to one past the last when the clock has not
  // advanced. Example: last 1000 and clock 998 give 1001.
  lastVersion_ = std::max(core::nowMicros(), lastVersion_ + 1);
  return lastVersion_;
}

void Sequencer::run() {
  std::vector<Transaction> group;
  for (;;) {
    std::function<void()> control;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything is done
      if (auto* task = std::get_if<std::function<void()>>(&queue_.front())) {
        control = std::move(*task);
        queue_.pop_front();
      } else {
        // Consecutive transactions form a group; an exclusive one always runs alone.
        while (!queue_.empty() && group.size() < maxGroup) {
          auto* transaction = std::get_if<Transaction>(&queue_.front());
          if (!transaction) break;
          // An exclusive transaction behind a nonempty group waits for the next group; one at the
          // front is taken and then ends the group.
          if (transaction->exclusive && !group.empty()) break;
          const bool exclusive = transaction->exclusive;
          group.push_back(std::move(*transaction));
          queue_.pop_front();
          if (exclusive) break;
        }
        // Only transactions count against maxQueued; control tasks do not.
        queuedTransactions_ -= group.size();
      }
    }
    if (control) {
      try {
        control();
      } catch (const std::exception& error) {
        core::logWarning(std::string("listener task failed: ") + error.what());
      }
    } else {
      runGroup(group);
      group.clear();
    }
  }
}

void Sequencer::runGroup(std::vector<Transaction>& group) {
  struct Result {
    TransactionOutcome outcome;
    std::vector<DocumentChange> changes;
  };
  std::vector<Result> results(group.size());
  std::vector<storage::Batch> batches;
  TransactionContext::Overlay overlay;
  std::unordered_map<std::string, storage::Version> keysInGroup;

  for (std::size_t i = 0; i < group.size(); ++i) {
    Transaction& transaction = group[i];
    Result& result = results[i];
    try {
      // The in-group map is needed because this group's batches are not stored yet; a key already
      // seen there or in storage returns the earlier version without running the body.
      if (!transaction.writeKey.empty()) {
        auto replay = keysInGroup.find(transaction.writeKey);
        std::optional<storage::Version> earlier =
            replay != keysInGroup.end() ? std::optional(replay->second)
                                        : storage_.findWrite(transaction.writeKey);
        if (earlier) {
          result.outcome.version = *earlier;
          continue;
        }
      }
      const storage::Version version = nextVersion();
      TransactionContext context(storage_, overlay, version, transaction.exclusive);
      transaction.body(context);
      // If body throws, nothing from this context reaches batches or overlay, so only that
      // transaction aborts; after success, later transactions in the group read its writes through
      // the overlay.
      batches.push_back({version, context.writes(), transaction.writeKey});
      result.changes = context.changes();
      result.outcome.version = version;
      for (const auto& [path, state] : context.overlay()) overlay[path] = state;
      if (!transaction.writeKey.empty()) keysInGroup[transaction.writeKey] = version;
    } catch (const ApiError& error) {
      result.outcome.error = error;
    } catch (const std::exception& error) {
      core::logWarning(std::string("transaction failed: ") + error.what());
      result.outcome.error = ApiError::internal("The commit failed.");
    }
  }

  try {
    // If the single storage commit fails, every transaction that had succeeded gets an internal
    // error and loses its changes, so nothing unstored is published.
    storage_.commit(batches);
  } catch (const std::exception& error) {
    core::logError(std::string("storing a commit failed: ") + error.what());
    for (auto& result : results) {
      if (result.outcome.error) continue;
      result.outcome.error = ApiError::internal("The commit could not be stored.");
      result.changes.clear();
    }
  }

  // Each transaction is published before its done callback runs, in group order. Transactions
  // answered by a write key have no changes and publish nothing.
  for (std::size_t i = 0; i < group.size(); ++i) {
    Result& result = results[i];
    if (!result.changes.empty()) {
      try {
        publish_({result.outcome.version, std::move(result.changes)});
      } catch (const std::exception& error) {
        core::logWarning(std::string("publishing a commit failed: ") + error.what());
      }
    }
    if (group[i].done) group[i].done(result.outcome);
  }
}

}  // namespace zorvane::store
