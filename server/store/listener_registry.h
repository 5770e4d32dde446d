#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/document_path.h"
#include "model/filter.h"
#include "store/caller.h"
#include "store/listen_target.h"
#include "store/message_sink.h"
#include "store/sequencer.h"

namespace zorvane::store {

// The open listeners of every connection, indexed so that a commit reaches only the listeners it
// may affect: document listeners by path, query listeners by a condition every document of their
// result must meet (an equality or array-contains term of their filter or of the caller's read
// scope); query listeners without such a term are visited for every change in their collection.
// Used from the sequencer thread only.
class ListenerRegistry {
 public:
  using ConnectionId = std::uint64_t;

  ListenerRegistry();
  ~ListenerRegistry();

  // The registry holds the sink weakly: a connection that is gone simply receives nothing.
  void addConnection(ConnectionId connection, std::weak_ptr<MessageSink> sink);
  // Drops the connection and all its listeners.
  void removeConnection(ConnectionId connection);
  bool hasConnection(ConnectionId connection) const;

  // The identity the connection's listeners are evaluated for.
  const Caller& caller(ConnectionId connection) const;
  // Changes the identity; listeners are re-indexed for it (their results are not re-sent).
  void setCaller(ConnectionId connection, Caller caller);

  // The connection's sink; null once the connection is gone.
  std::shared_ptr<MessageSink> sink(ConnectionId connection) const;

  bool hasListener(ConnectionId connection, std::int64_t id) const;
  std::size_t listenerCount(ConnectionId connection) const;
  std::size_t totalListeners() const { return total_; }

  void add(ConnectionId connection, std::int64_t id, ListenTarget target);
  void remove(ConnectionId connection, std::int64_t id);
  void forEachListener(ConnectionId connection,
                       const std::function<void(std::int64_t, const ListenTarget&)>& visit) const;

  // Sends every listener whose result the commit changed one snapshot holding those changes.
  // Listeners receiving the same changes share the encoded bytes.
  void publish(const CommittedChanges& commit);

 private:
  struct Listener;
  struct Connection;
  struct CollectionListeners;

  void index(Listener& listener);
  void unindex(Listener& listener);

  std::unordered_map<ConnectionId, std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::string, std::unordered_set<Listener*>> byDocument_;
  std::unordered_map<std::string, std::unique_ptr<CollectionListeners>> byCollection_;
  std::uint64_t round_ = 0;
  std::size_t total_ = 0;
};

// A set of index terms of which every document matching `filter` holds at least one; nullopt
// when the filter has no such set (a listener on it must see every change of its collection).
std::optional<std::vector<model::IndexTerm>> requiredTerms(const model::Filter& filter);

}  // namespace zorvane::store
