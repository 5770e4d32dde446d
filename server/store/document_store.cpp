/*
 * Serves clients' reads, queries, commits and live listeners over a Storage under the access
 * rules. get and query read storage directly on the calling thread. A commit becomes a Transaction
 * whose body runs checkWrite per write, and the transaction is handed to the sequencer. Connection
 * and listener changes are queued as sequencer control tasks, and the sequencer's callback
 * publishes each commit to the registry, so the registry is touched only from work given to the
 * sequencer. evaluate computes a target's current result for one caller, and both listen and
 * caller switches build on it.
 */
#include "store/document_store.h"

#include <map>

#include "core/api_error.h"
#include "store/access_rules.h"
#include "store/snapshot_messages.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;
using core::ApiError;

// Data is parsed only when the rule depends on it; unparseable or non-object data counts as
// unreadable.
bool readable(const Caller& caller, const storage::StoredDocument& document) {
  switch (readAccess(caller, document.path)) {
    case ReadAccess::never: return false;
    case ReadAccess::always: return true;
    case ReadAccess::byData: {
      boost::system::error_code error;
      json::value data = json::parse(document.data, error);
      return !error && data.is_object() && canRead(caller, document.path, data.get_object());
    }
  }
  return false;
}

// The documents of the target's result for this caller, ordered by id.
std::vector<storage::StoredDocument> evaluate(storage::Storage& storage, const Caller& caller,
                                              const ListenTarget& target) {
  // A document target is a single lookup. A missing or unreadable document gives an empty result,
  // not an error.
  if (target.document) {
    auto document = storage.get(*target.document);
    if (document && readable(caller, *document)) return {std::move(*document)};
    return {};
  }
  ReadScope scope = readScope(caller, target.collection);
  // Nothing readable means storage is not queried at all.
  if (scope.nothing) return {};
  auto documents =
      storage.query({target.collection, withinScope(target.filter, scope), scope.idPrefix});
  // The read scope's filter was applied by the query; what is left to check depends on the path.
  std::erase_if(documents, [&](const storage::StoredDocument& document) {
    // For example, for users the prefix "u1" also returns "u12", which readAccess marks never.
    return readAccess(caller, document.path) == ReadAccess::never;
  });
  return documents;
}

}  // namespace

// registry_ is declared before sequencer_, so the registry exists before the callback can publish
// into it.
DocumentStore::DocumentStore(storage::Storage& storage)
    : storage_(storage),
      sequencer_(storage, [this](const CommittedChanges& commit) { registry_.publish(commit); }) {}

// Stopping first lets queued work finish while the registry and storage are still alive.
DocumentStore::~DocumentStore() { stop(); }

void DocumentStore::stop() { sequencer_.stop(); }

std::string DocumentStore::get(const Caller& caller, const std::string& pathText) {
  const model::DocumentPath path = parseKnownPath(pathText);
  // A path the caller can never read is refused before storage is read, even when no document is
  // there.
  if (readAccess(caller, path) == ReadAccess::never) {
    throw ApiError::permissionDenied("Missing or insufficient permissions to read " + path.text() +
                                     ".");
  }
  auto document = storage_.get(path);
  // A missing document is answered with null data and version 0. Only the path check has run at
  // that point.
  if (!document) return encodeDocument(path, nullptr, 0);
  if (!readable(caller, *document)) {
    throw ApiError::permissionDenied("Missing or insufficient permissions to read " + path.text() +
                                     ".");
  }
  return encodeDocument(path, &document->data, document->version);
}

void DocumentStore::query(const Caller& caller, const std::string& collection,
                          const std::optional<model::Filter>& filter, std::string& out) {
  requireKnownCollection(collection);
  const auto documents = evaluate(storage_, caller, {std::nullopt, collection, filter});
  // The 2 covers the brackets. A 100-byte document in "playlists" with id "u1:p" adds 100 + 9 + 8
  // + 96 = 213.
  std::size_t size = out.size() + 2;
  // Each document writes its data, its path and its id again, and about 96 bytes of fields.
  for (const auto& document : documents) {
    const auto& path = document.path;
    size += document.data.size() + path.collection.size() + 2 * path.id.size() + 96;
  }
  // One reservation up front keeps the appends from reallocating the string as it grows.
  out.reserve(size);
  out += '[';
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (i) out += ',';
    appendDocument(out, documents[i].path, &documents[i].data, documents[i].version);
  }
  out += ']';
}

void DocumentStore::commit(const Caller& caller, CommitRequest request, Done done) {
  Transaction transaction;
  // The uid is joined with a newline, so the same writeId from two users gives distinct keys
  // ("u1\nabc").
  if (!request.writeId.empty()) transaction.writeKey = caller.uid + '\n' + request.writeId;
  transaction.done = std::move(done);
  // The caller and the writes are captured by value because the body runs later on the sequencer.
  transaction.body = [caller, writes = std::move(request.writes)](TransactionContext& context) {
    for (const WriteRequest& write : writes) {
      const DocumentState stored = context.get(write.path);
      switch (write.op) {
        case WriteRequest::Op::set:
          // A set is checked against both the stored data and its full new data.
          checkWrite(caller, write.path, stored.data.get(), &write.data);
          context.put(write.path, write.data);
          break;
        case WriteRequest::Op::update: {
          // An update of a missing document throws not-found.
          if (!stored.exists()) {
            throw ApiError::notFound("No document to update: " + write.path.text() + ".");
          }
          json::object merged = *stored.data;
          // The merge is shallow: top-level fields replace the stored ones whole. Stored
          // {a:1,b:{x:1}} updated with {b:{y:2}} becomes {a:1,b:{y:2}}.
          for (const auto& field : write.data) merged[field.key()] = field.value();
          // The merged result is what gets checked, so an update cannot change userId to another
          // user.
          checkWrite(caller, write.path, stored.data.get(), &merged);
          context.put(write.path, std::move(merged));
          break;
        }
        case WriteRequest::Op::remove:
          // With next null only the stored owner is checked. Deleting a missing document in an
          // owned collection passes.
          checkWrite(caller, write.path, stored.data.get(), nullptr);
          context.remove(write.path);
          break;
      }
    }
  };
  sequencer_.submit(std::move(transaction));
}

void DocumentStore::runExclusive(std::function<void(TransactionContext&)> body, Done done) {
  // The body runs without checkWrite and with no write key.
  sequencer_.submit({std::move(body), {}, true, std::move(done)});
}

DocumentStore::ConnectionId DocumentStore::openConnection(std::weak_ptr<MessageSink> sink) {
  // The id is taken at once on the calling thread, starting at 1, so the caller can use it before
  // registration runs.
  const ConnectionId connection = nextConnection_++;
  sequencer_.submitControl([this, connection, sink = std::move(sink)]() mutable {
    registry_.addConnection(connection, std::move(sink));
  });
  return connection;
}

void DocumentStore::closeConnection(ConnectionId connection) {
  sequencer_.submitControl([this, connection] {
    registry_.removeConnection(connection);
    // listenerCount reads this counter with relaxed ordering, so it is only refreshed here and in
    // the other control tasks.
    listeners_ = registry_.totalListeners();
  });
}

void DocumentStore::setCaller(ConnectionId connection, Caller caller) {
  sequencer_.submitControl([this, connection, caller = std::move(caller)]() mutable {
    // Calls for a closed or unknown connection are dropped without a message.
    if (registry_.hasConnection(connection)) switchCaller(connection, std::move(caller));
  });
}

void DocumentStore::listen(ConnectionId connection, std::int64_t id, ListenTarget target) {
  sequencer_.submitControl([this, connection, id, target = std::move(target)]() mutable {
    if (registry_.hasConnection(connection)) startListening(connection, id, std::move(target));
  });
}

void DocumentStore::unlisten(ConnectionId connection, std::int64_t id) {
  sequencer_.submitControl([this, connection, id] {
    registry_.remove(connection, id);
    listeners_ = registry_.totalListeners();
  });
}

void DocumentStore::startListening(ConnectionId connection, std::int64_t id,
                                   ListenTarget target) {
  auto sink = registry_.sink(connection);
  // With no sink there is nowhere to send results, so no listener is added.
  if (!sink) return;
  // Listen failures are sent to the connection as error messages tagged with the listen id, not
  // thrown.
  auto refuse = [&](const ApiError& error) {
    sink->send({errorMessage(&id, error.code(), error.what()), nullptr});
  };
  if (registry_.hasListener(connection, id)) {
    return refuse(ApiError::alreadyExists("A listener with this id is open."));
  }
  if (registry_.listenerCount(connection) >= maxListenersPerConnection) {
    return refuse(ApiError::resourceExhausted("A connection holds at most 1000 listeners."));
  }
  const Caller& caller = registry_.caller(connection);
  // Only document targets are refused here; a query target just yields what its scope allows.
  if (target.document && readAccess(caller, *target.document) == ReadAccess::never) {
    return refuse(ApiError::permissionDenied("Missing or insufficient permissions to read " +
                                             target.document->text() + "."));
  }
  ChangeListBuilder changes;
  for (const auto& document : evaluate(storage_, caller, target)) {
    changes.add(encodeChange(ChangeType::added, document.path, &document.data, document.version));
  }
  // Every current document is sent as added in a snapshot flagged true, and the listener is
  // registered only afterwards.
  sink->send(snapshotMessage(id, true, changes.finish()));
  registry_.add(connection, id, std::move(target));
  listeners_ = registry_.totalListeners();
}

void DocumentStore::switchCaller(ConnectionId connection, Caller caller) {
  // This is a copy, because setCaller below replaces the stored caller.
  const Caller previous = registry_.caller(connection);
  // An unchanged caller sends nothing.
  if (previous == caller) return;
  auto sink = registry_.sink(connection);
  registry_.forEachListener(connection, [&](std::int64_t id, const ListenTarget& target) {
    // Both results are keyed by path text to compute their difference.
    std::map<std::string, storage::StoredDocument> before, after;
    for (auto& document : evaluate(storage_, previous, target)) {
      before.emplace(document.path.text(), std::move(document));
    }
    for (auto& document : evaluate(storage_, caller, target)) {
      after.emplace(document.path.text(), std::move(document));
    }
    ChangeListBuilder changes;
    bool any = false;
    // Documents in both results are not resent. For example, switching from signed out to "u1" on
    // playlists leaves before empty and sends all of u1's playlists as added.
    for (const auto& [key, document] : before) {
      if (after.contains(key)) continue;
      changes.add(encodeChange(ChangeType::removed, document.path, nullptr, document.version));
      any = true;
    }
    for (const auto& [key, document] : after) {
      if (before.contains(key)) continue;
      changes.add(encodeChange(ChangeType::added, document.path, &document.data, document.version));
      any = true;
    }
    // A snapshot flagged false goes out only when something changed.
    if (any && sink) sink->send(snapshotMessage(id, false, changes.finish()));
  });
  // The new caller is stored after every listener has been diffed against the old one.
  registry_.setCaller(connection, std::move(caller));
}

}  // namespace zorvane::store
