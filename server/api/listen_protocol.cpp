/*
 * Carries the listener-connection messages over a WebSocket channel. The constructor opens a store
 * connection that listen, unlisten and setCaller refer to, and onClose releases it. onMessage
 * parses each text frame and dispatches on "t". An ApiError from any handler is sent back as an
 * error message tagged with the message's id when it had one. The channel is held weakly, so sends
 * after it closes are dropped.
 */
#include "api/listen_protocol.h"

#include "core/json.h"
#include "core/time.h"
#include "store/snapshot_messages.h"

namespace zorvane::api {
namespace {

namespace json = boost::json;
using core::ApiError;

// The message's id when it is a whole number.
std::optional<std::int64_t> idOf(const json::object& message) {
  const auto* id = message.if_contains("id");
  if (!id) return std::nullopt;
  if (id->is_int64()) return id->get_int64();
  // An id stored as a double, even 3.0, or one above INT64_MAX counts as missing.
  if (id->is_uint64() && id->get_uint64() <= std::uint64_t(INT64_MAX)) {
    return static_cast<std::int64_t>(id->get_uint64());
  }
  return std::nullopt;
}

std::int64_t requireId(const json::object& message) {
  auto id = idOf(message);
  if (!id) throw ApiError::invalidArgument("This message needs a whole-number \"id\".");
  return *id;
}

}  // namespace

ListenProtocol::ListenProtocol(store::DocumentStore& store, auth::AccountService& accounts,
                               std::weak_ptr<http::WebSocketChannel> channel)
    : store_(store), accounts_(accounts), channel_(std::move(channel)) {
  connection_ = store_.openConnection(channel_);
}

void ListenProtocol::onClose() { store_.closeConnection(connection_); }

void ListenProtocol::send(std::string text) {
  if (auto channel = channel_.lock()) channel->send({std::move(text), nullptr});
}

void ListenProtocol::onMessage(std::string_view text) {
  boost::system::error_code parseError;
  json::value parsed = json::parse(text, parseError);
  // Malformed JSON ends the connection with close code 1007 after the error is sent; an error
  // inside a well-formed object leaves the connection open.
  if (parseError || !parsed.is_object()) {
    send(store::errorMessage(nullptr, "invalid-argument", "A message must be a JSON object."));
    if (auto channel = channel_.lock()) channel->closeWith(1007, "not a JSON object");
    return;
  }
  const json::object& message = parsed.get_object();
  // The id is read before dispatch so the catch can echo it; when it is not a whole number it is
  // nullopt, and the error goes out without one.
  const auto id = idOf(message);
  try {
    const std::string_view type = core::stringOr(message, "t");
    if (type == "auth") {
      authenticate(message);
    } else if (type == "listen") {
      const std::int64_t listenerId = requireId(message);
      store_.listen(connection_, listenerId, store::parseListenTarget(message));
    } else if (type == "unlisten") {
      store_.unlisten(connection_, requireId(message));
    } else if (type == "commit") {
      commit(requireId(message), message);
    } else if (type == "ping") {
      send(R"({"t":"pong"})");
    } else {
      throw ApiError::invalidArgument("Unknown message type.");
    }
  } catch (const ApiError& error) {
    send(store::errorMessage(id ? &*id : nullptr, error.code(), error.what()));
  }
}

void ListenProtocol::authenticate(const json::object& message) {
  auth::IdTokenClaims claims;
  try {
    claims = accounts_.verifyIdToken(core::requireString(message, "idToken"));
  } catch (const ApiError& error) {
    // Any token rejection is reported as unauthenticated, whatever code the ApiError carried, and
    // the connection is closed with 4401.
    send(store::errorMessage(nullptr, "unauthenticated", error.what()));
    if (auto channel = channel_.lock()) channel->closeWith(closeUnauthenticated, "unauthenticated");
    return;
  }
  store::Caller caller{claims.uid, claims.email};
  // The store is told only when the identity changes; a fresh token for the same user just moves
  // the expiry.
  if (caller != caller_) {
    caller_ = caller;
    store_.setCaller(connection_, caller);
  }
  expiresAt_ = claims.expiresAt;
  send(json::serialize(json::object{{"t", "authed"}, {"uid", claims.uid}, {"exp", claims.expiresAt}}));

  auto channel = channel_.lock();
  if (!channel) return;
  const auto expiry = std::chrono::system_clock::time_point(std::chrono::seconds(claims.expiresAt));
  // Each auth arms a new timer, and older timers still fire. Example: after a token expiring at
  // 1000 and then one at 2000, the 1000 timer sees expiresAt_ == 2000 and returns early.
  channel->runAt(expiry, [this, expiresAt = claims.expiresAt] {
    // A newer token moved the expiry on; this timer belongs to an older one.
    if (expiresAt != expiresAt_) return;
    send(store::errorMessage(nullptr, "unauthenticated", "The id token expired."));
    if (auto open = channel_.lock()) open->closeWith(closeUnauthenticated, "id token expired");
  });
}

void ListenProtocol::commit(std::int64_t id, const json::object& message) {
  auto request = store::parseCommitRequest(message);
  // The completion captures the weak channel, not this, so it stays valid if the protocol is
  // destroyed before the commit finishes; a closed channel drops the answer.
  store_.commit(caller_, std::move(request), [channel = channel_, id](const store::TransactionOutcome& outcome) {
    auto open = channel.lock();
    if (!open) return;
    if (outcome.error) {
      open->send({store::errorMessage(&id, outcome.error->code(), outcome.error->what()), nullptr});
      return;
    }
    open->send({json::serialize(json::object{{"t", "committed"},
                                             {"id", id},
                                             {"commitTime", core::formatMicros(outcome.version)}}),
                nullptr});
  });
}

}  // namespace zorvane::api
