#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "auth/account_service.h"
#include "http/websocket_session.h"
#include "store/document_store.h"

namespace zorvane::api {

// The messages of one listener connection (`/v1/store/listen`): auth, listen, unlisten, commit
// and ping from the client; authed, snapshot, committed, error and pong from the server.
// Runs on the connection's thread.
class ListenProtocol final : public http::WebSocketProtocol {
 public:
  static constexpr std::uint16_t closeUnauthenticated = 4401;

  ListenProtocol(store::DocumentStore& store, auth::AccountService& accounts,
                 std::weak_ptr<http::WebSocketChannel> channel);

  void onMessage(std::string_view text) override;
  void onClose() override;

 private:
  void authenticate(const boost::json::object& message);
  void commit(std::int64_t id, const boost::json::object& message);
  void send(std::string text);

  store::DocumentStore& store_;
  auth::AccountService& accounts_;
  std::weak_ptr<http::WebSocketChannel> channel_;
  store::DocumentStore::ConnectionId connection_;
  store::Caller caller_;
  std::int64_t expiresAt_ = 0;
};

}  // namespace zorvane::api
