/*
 * Keeps each connection's listeners and routes each committed change only to the listeners it may
 * affect. Document listeners are indexed in byDocument_ by path text. Query listeners go into a
 * per-collection bucket, either under each required term of their filter combined with the
 * caller's read scope, or in the unkeyed set. publish finds each change's listeners through these
 * indexes, collects the changes that enter, leave or stay in each result, and sends one snapshot
 * per touched listener.
 */
#include "store/listener_registry.h"

#include <algorithm>
#include <array>
#include <map>

#include "store/access_rules.h"
#include "store/snapshot_messages.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;

// The NUL separator keeps field and key apart so unindex can split them again; field "a" with key
// "bc" gives "a\0bc", unlike field "ab" with key "c".
std::string termKey(const model::IndexTerm& term) { return term.field + '\0' + term.key; }

}  // namespace

// Recurses over the filter tree. A leaf yields its own term. An all-node may take any one child's
// set, since a match meets every child. An any-node needs a set from every child, since a match
// may meet only one.
std::optional<std::vector<model::IndexTerm>> requiredTerms(const model::Filter& filter) {
  using Kind = model::Filter::Kind;
  switch (filter.kind()) {
    case Kind::equals:
    case Kind::arrayContains: return std::vector{filter.term()};
    case Kind::all: {
      // Any child's terms will do; the fewest keep the listener in the fewest buckets.
      std::optional<std::vector<model::IndexTerm>> best;
      for (const auto& child : filter.children()) {
        auto terms = requiredTerms(child);
        if (terms && (!best || terms->size() < best->size())) best = std::move(terms);
      }
      return best;
    }
    // Example: any(a equals 1, tags contains x) yields both terms, and each match holds one of
    // them; a single child with no set makes the whole node yield nullopt.
    case Kind::any: {
      std::vector<model::IndexTerm> all;
      for (const auto& child : filter.children()) {
        auto terms = requiredTerms(child);
        if (!terms) return std::nullopt;
        all.insert(all.end(), terms->begin(), terms->end());
      }
      return all;
    }
  }
  return std::nullopt;
}

struct ListenerRegistry::Listener {
  Connection* connection;
  std::int64_t id;
  ListenTarget target;
  std::vector<std::string> termKeys;  // the buckets it is in; empty: unkeyed (or a document)
  // The changes of the commit being published, as (change index, type).
  std::uint64_t round = 0;
  // round records which publish call last filled pending, so a stale list is cleared on first
  // touch instead of after every commit.
  std::vector<std::pair<std::size_t, ChangeType>> pending;
};

struct ListenerRegistry::Connection {
  std::weak_ptr<MessageSink> sink;
  Caller caller;
  std::unordered_map<std::int64_t, std::unique_ptr<Listener>> listeners;
};

struct ListenerRegistry::CollectionListeners {
  std::unordered_map<std::string, std::unordered_set<Listener*>> byTerm;
  std::unordered_set<Listener*> unkeyed;
  // Counts listeners keyed on each field so publish probes only fields that some listener is keyed
  // on.
  std::map<std::string, std::size_t> keyedFields;  // field → listeners keyed on it
};

ListenerRegistry::ListenerRegistry() = default;
ListenerRegistry::~ListenerRegistry() = default;

void ListenerRegistry::addConnection(ConnectionId connection, std::weak_ptr<MessageSink> sink) {
  auto state = std::make_unique<Connection>();
  state->sink = std::move(sink);
  connections_.emplace(connection, std::move(state));
}

void ListenerRegistry::removeConnection(ConnectionId connection) {
  auto found = connections_.find(connection);
  if (found == connections_.end()) return;
  for (auto& [id, listener] : found->second->listeners) unindex(*listener);
  total_ -= found->second->listeners.size();
  connections_.erase(found);
}

bool ListenerRegistry::hasConnection(ConnectionId connection) const {
  return connections_.contains(connection);
}

const Caller& ListenerRegistry::caller(ConnectionId connection) const {
  return connections_.at(connection)->caller;
}

// Unindexing must happen before the switch because the read scope, and so the buckets, depend on
// the caller; unindex walks the stored termKeys rather than recomputing them.
void ListenerRegistry::setCaller(ConnectionId connection, Caller caller) {
  auto& state = *connections_.at(connection);
  for (auto& [id, listener] : state.listeners) unindex(*listener);
  state.caller = std::move(caller);
  for (auto& [id, listener] : state.listeners) index(*listener);
}

std::shared_ptr<MessageSink> ListenerRegistry::sink(ConnectionId connection) const {
  return connections_.at(connection)->sink.lock();
}

bool ListenerRegistry::hasListener(ConnectionId connection, std::int64_t id) const {
  auto found = connections_.find(connection);
  return found != connections_.end() && found->second->listeners.contains(id);
}

std::size_t ListenerRegistry::listenerCount(ConnectionId connection) const {
  auto found = connections_.find(connection);
  return found == connections_.end() ? 0 : found->second->listeners.size();
}

void ListenerRegistry::add(ConnectionId connection, std::int64_t id, ListenTarget target) {
  auto& state = *connections_.at(connection);
  auto listener = std::make_unique<Listener>();
  listener->connection = &state;
  listener->id = id;
  listener->target = std::move(target);
  index(*listener);
  state.listeners[id] = std::move(listener);
  ++total_;
}

void ListenerRegistry::remove(ConnectionId connection, std::int64_t id) {
  auto found = connections_.find(connection);
  if (found == connections_.end()) return;
  auto& listeners = found->second->listeners;
  auto listener = listeners.find(id);
  if (listener == listeners.end()) return;
  unindex(*listener->second);
  listeners.erase(listener);
  --total_;
}

void ListenerRegistry::forEachListener(
    ConnectionId connection,
    const std::function<void(std::int64_t, const ListenTarget&)>& visit) const {
  auto found = connections_.find(connection);
  if (found == connections_.end()) return;
  for (const auto& [id, listener] : found->second->listeners) visit(id, listener->target);
}

void ListenerRegistry::index(Listener& listener) {
  const ListenTarget& target = listener.target;
  if (target.document) {
    byDocument_[target.document->text()].insert(&listener);
    return;
  }
  auto& bucket = byCollection_[target.collection];
  if (!bucket) bucket = std::make_unique<CollectionListeners>();

  const auto condition =
      withinScope(target.filter, readScope(listener.connection->caller, target.collection));
  std::optional<std::vector<model::IndexTerm>> terms;
  if (condition) terms = requiredTerms(*condition);

  listener.termKeys.clear();
  if (!terms) {
    bucket->unkeyed.insert(&listener);
    return;
  }
  for (const auto& term : *terms) {
    const std::string key = termKey(term);
    // insert(...).second is false for a term already listed, so duplicate terms from an any-node
    // add neither a second key nor a second field count.
    if (bucket->byTerm[key].insert(&listener).second) {
      listener.termKeys.push_back(key);
      ++bucket->keyedFields[term.field];
    }
  }
}

void ListenerRegistry::unindex(Listener& listener) {
  const ListenTarget& target = listener.target;
  if (target.document) {
    auto found = byDocument_.find(target.document->text());
    if (found == byDocument_.end()) return;
    found->second.erase(&listener);
    if (found->second.empty()) byDocument_.erase(found);
    return;
  }
  auto& bucket = *byCollection_.at(target.collection);
  bucket.unkeyed.erase(&listener);
  for (const auto& key : listener.termKeys) {
    auto found = bucket.byTerm.find(key);
    if (found == bucket.byTerm.end()) continue;
    found->second.erase(&listener);
    if (found->second.empty()) bucket.byTerm.erase(found);
    // Recovers the field from the key prefix; when its count reaches zero the field is erased, so
    // publish stops probing it.
    const std::string field = key.substr(0, key.find('\0'));
    if (--bucket.keyedFields[field] == 0) bucket.keyedFields.erase(field);
  }
  listener.termKeys.clear();
}

void ListenerRegistry::publish(const CommittedChanges& commit) {
  // A fresh round number marks which listeners this commit has reached.
  const std::uint64_t round = ++round_;
  std::vector<Listener*> touched;

  auto consider = [&](Listener* listener, std::size_t index, const DocumentChange& change) {
    const Caller& caller = listener->connection->caller;
    // was and is test membership in the result before and after the change. Both true gives
    // modified, only is gives added, only was gives removed, and neither means the listener cannot
    // see the change.
    const bool was = change.before.exists() &&
                     listener->target.includes(caller, change.path, *change.before.data);
    const bool is = change.after.exists() &&
                    listener->target.includes(caller, change.path, *change.after.data);
    if (!was && !is) return;
    if (listener->round != round) {
      listener->round = round;
      listener->pending.clear();
      touched.push_back(listener);
    }
    // A listener reached through two buckets sees each change once.
    if (!listener->pending.empty() && listener->pending.back().first == index) return;
    // Change indices arrive in increasing order, so a repeat of the same change can only be the
    // last entry.
    listener->pending.emplace_back(index, was && is ? ChangeType::modified
                                          : is      ? ChangeType::added
                                                    : ChangeType::removed);
  };

  for (std::size_t index = 0; index < commit.changes.size(); ++index) {
    const DocumentChange& change = commit.changes[index];
    if (auto found = byDocument_.find(change.path.text()); found != byDocument_.end()) {
      for (Listener* listener : found->second) consider(listener, index, change);
    }
    auto bucketFound = byCollection_.find(change.path.collection);
    if (bucketFound == byCollection_.end()) continue;
    CollectionListeners& bucket = *bucketFound->second;
    for (Listener* listener : bucket.unkeyed) consider(listener, index, change);
    // Both the before and after data are probed, so a document leaving a result is found through
    // its old value. Example: tags going from ["a"] to ["b"] visits the equality keys of both
    // arrays and containsTerm(tags, a) and containsTerm(tags, b).
    for (const auto& [field, count] : bucket.keyedFields) {
      for (const DocumentState* state : {&change.before, &change.after}) {
        if (!state->exists()) continue;
        const json::value* value = state->data->if_contains(field);
        if (!value) continue;
        auto visit = [&](const model::IndexTerm& term) {
          auto listeners = bucket.byTerm.find(termKey(term));
          if (listeners == bucket.byTerm.end()) return;
          for (Listener* listener : listeners->second) consider(listener, index, change);
        };
        visit(model::equalsTerm(field, *value));
        if (const auto* array = value->if_array()) {
          for (const auto& element : *array) visit(model::containsTerm(field, element));
        }
      }
    }
  }

  // Encode each change once per type, and each distinct list of changes once.
  std::vector<std::array<std::string, 3>> encoded(commit.changes.size());
  // Caches one text per change index and type, where an empty string means not yet encoded. A
  // removed change is encoded without data.
  auto encodedChange = [&](std::size_t index, ChangeType type) -> const std::string& {
    std::string& text = encoded[index][static_cast<int>(type)];
    if (text.empty()) {
      const DocumentChange& change = commit.changes[index];
      text = encodeChange(type, change.path,
                          type == ChangeType::removed ? nullptr : change.after.text.get(),
                          commit.version);
    }
    return text;
  };
  // Keyed by the exact list of (index, type) pairs, so listeners with equal pending lists share
  // one body pointer.
  std::map<std::vector<std::pair<std::size_t, ChangeType>>, std::shared_ptr<const std::string>>
      bodies;
  for (Listener* listener : touched) {
    auto& body = bodies[listener->pending];
    if (!body) {
      ChangeListBuilder builder;
      for (const auto& [index, type] : listener->pending) builder.add(encodedChange(index, type));
      body = builder.finish();
    }
    // A sink that no longer exists is skipped; the listener stays registered until
    // removeConnection.
    if (auto sink = listener->connection->sink.lock()) {
      sink->send(snapshotMessage(listener->id, false, body));
    }
  }
}

}  // namespace zorvane::store
