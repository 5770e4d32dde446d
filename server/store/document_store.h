#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/filter.h"
#include "storage/storage.h"
#include "store/caller.h"
#include "store/commit_request.h"
#include "store/listener_registry.h"
#include "store/message_sink.h"
#include "store/sequencer.h"

namespace zorvane::store {

// The document store as clients see it: reads, queries and commits under the access rules, and
// live listeners. One-off reads block on storage (call them off the network threads); commits and
// listener changes are ordered by the sequencer.
class DocumentStore {
 public:
  using ConnectionId = ListenerRegistry::ConnectionId;
  using Done = std::function<void(const TransactionOutcome&)>;

  // The most listeners one connection may hold.
  static constexpr std::size_t maxListenersPerConnection = 1000;

  explicit DocumentStore(storage::Storage& storage);
  ~DocumentStore();

  // {"path", "id", "data", "updateTime"} of the document; throws ApiError (invalid-argument,
  // permission-denied).
  std::string get(const Caller& caller, const std::string& path);

  // Appends to `out` the JSON array of the readable documents of `collection` matching
  // `filter`, ordered by id. (Appending lets a large answer be written once, in place.)
  void query(const Caller& caller, const std::string& collection,
             const std::optional<model::Filter>& filter, std::string& out);

  // Applies a client's commit under the access rules; `done` runs on the sequencer thread.
  // Throws ApiError resource-exhausted when too many commits are waiting.
  void commit(const Caller& caller, CommitRequest request, Done done);

  // Runs a transaction for the server itself (no access rules), alone, after everything queued
  // before it; `done` runs on the sequencer thread.
  void runExclusive(std::function<void(TransactionContext&)> body, Done done);

  // Live listeners of one client connection. Results reach the connection's sink; listen errors
  // are sent to it as error messages.
  ConnectionId openConnection(std::weak_ptr<MessageSink> sink);
  void closeConnection(ConnectionId connection);
  // Switches the identity the connection's listeners are evaluated for; documents that become
  // readable or unreadable are sent as "added" or "removed".
  void setCaller(ConnectionId connection, Caller caller);
  void listen(ConnectionId connection, std::int64_t id, ListenTarget target);
  void unlisten(ConnectionId connection, std::int64_t id);

  std::size_t listenerCount() const { return listeners_.load(std::memory_order_relaxed); }

  // Finishes the queued commits and listener changes; later calls are refused.
  void stop();

 private:
  void startListening(ConnectionId connection, std::int64_t id, ListenTarget target);
  void switchCaller(ConnectionId connection, Caller caller);

  storage::Storage& storage_;
  ListenerRegistry registry_;
  Sequencer sequencer_;
  std::atomic<ConnectionId> nextConnection_{1};
  std::atomic<std::size_t> listeners_{0};
};

}  // namespace zorvane::store
