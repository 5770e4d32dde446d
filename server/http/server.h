#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "http/http_session.h"
#include "http/io_pool.h"

namespace zorvane::http {

// Accepts connections on one address and runs an HttpSession for each, spreading them over the
// pool's io_contexts. Keeps track of the WebSocket sessions so that they can be closed on
// shutdown.
class Server {
 public:
  Server(IoPool& pool, ServerContext context);

  // Binds and listens; throws std::runtime_error when the address cannot be used.
  void listen(const boost::asio::ip::tcp::endpoint& endpoint);
  // The address actually bound (the port chosen when 0 was asked for).
  boost::asio::ip::tcp::endpoint localEndpoint() const;

  // The protocol of WebSocket upgrades; set before the io_context runs.
  void setWebSocketProtocol(WebSocketProtocolFactory factory);

  // Stops accepting new connections.
  void stopAccepting();
  // Asks every open WebSocket session to close (code 1001).
  void closeWebSockets();

 private:
  void acceptNext();

  IoPool& pool_;
  std::vector<std::unique_ptr<WebSocketMailbox>> mailboxes_;  // one per io_context
  ServerContext context_;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retryTimer_;
  std::mutex sessionsMutex_;
  std::vector<std::weak_ptr<WebSocketSession>> webSockets_;
};

}  // namespace zorvane::http
