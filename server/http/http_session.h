#pragma once

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "http/message.h"
#include "http/metrics.h"
#include "http/origin_policy.h"
#include "http/router.h"
#include "http/websocket_session.h"

namespace zorvane::http {

// What every connection shares: routes, the origin policy, the listener protocol, counters.
struct ServerContext {
  const Router& router;
  const OriginPolicy& origins;
  // Spoken on WebSocket upgrades of `webSocketPath`.
  std::string webSocketPath;
  WebSocketProtocolFactory webSocketProtocol;
  Metrics& metrics;
  // Called with every WebSocket session started, so that shutdown can close them.
  std::function<void(const std::shared_ptr<WebSocketSession>&)> onWebSocket;
};

// One HTTP connection: reads requests one after another (keep-alive), answers each through the
// router with CORS headers, and hands WebSocket upgrades to a WebSocketSession.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  static constexpr std::size_t maxBodyBytes = 16 * 1024 * 1024;

  // `mailbox` belongs to the io_context the socket runs on (for a later WebSocket upgrade).
  HttpSession(boost::asio::ip::tcp::socket&& socket, ServerContext& context,
              WebSocketMailbox& mailbox);

  void start();

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;

  void readNext();
  void onRead(boost::beast::error_code error, std::size_t bytes);
  void answer(const Request& request, Response response,
              std::chrono::steady_clock::time_point started);
  void onWrite(bool keepAlive, boost::beast::error_code error, std::size_t bytes);
  void upgrade(Request request);

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<void> pendingResponse_;
  ServerContext& context_;
  WebSocketMailbox& mailbox_;
  std::string client_;
};

}  // namespace zorvane::http
