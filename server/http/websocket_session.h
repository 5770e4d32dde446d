#pragma once

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/metrics.h"
#include "store/message_sink.h"

namespace zorvane::http {

// What a WebSocket connection offers the protocol spoken over it. Every call is safe from any
// thread.
class WebSocketChannel : public store::MessageSink {
 public:
  // Sends what is already queued, then closes with this code.
  virtual void closeWith(std::uint16_t code, std::string reason) = 0;
  // Runs `task` on the connection's thread at `when` (replacing an earlier one), unless the
  // connection has ended by then.
  virtual void runAt(std::chrono::system_clock::time_point when, std::function<void()> task) = 0;
};

// The protocol of one connection: it receives each text message, on the connection's thread.
class WebSocketProtocol {
 public:
  virtual ~WebSocketProtocol() = default;
  virtual void onMessage(std::string_view text) = 0;
  // The connection has ended; no more messages will come.
  virtual void onClose() = 0;
};

class WebSocketSession;

// Hands messages from other threads to the WebSocket sessions of one io_context in batches: a
// commit followed by thousands of listeners wakes each io_context once, not once per listener.
class WebSocketMailbox {
 public:
  explicit WebSocketMailbox(boost::asio::io_context& io) : io_(io) {}

  void post(std::shared_ptr<WebSocketSession> session, store::OutgoingMessage message);
  // A graceful close, ordered after the messages posted before it.
  void postClose(std::shared_ptr<WebSocketSession> session, std::uint16_t code, std::string reason);

 private:
  struct Item {
    std::shared_ptr<WebSocketSession> session;
    store::OutgoingMessage message;
    std::optional<std::pair<std::uint16_t, std::string>> close;
  };
  void add(Item item);
  void drain();

  boost::asio::io_context& io_;
  std::mutex mutex_;
  std::vector<Item> items_;
  bool scheduled_ = false;
};

using WebSocketProtocolFactory =
    std::function<std::unique_ptr<WebSocketProtocol>(std::weak_ptr<WebSocketChannel> channel)>;

// One accepted WebSocket connection: reads messages and hands them to the protocol; sends queued
// messages one after another. A client that lets more than 8 MiB or 10,000 pushed messages pile
// up is disconnected (close code 4008) so that it cannot hold memory or slow anyone down. First
// snapshots answer the client's own listen requests and may be as large as a whole library: they
// have a budget of their own (128 MiB), so a large first answer does not count as falling behind.
class WebSocketSession final : public WebSocketChannel,
                               public std::enable_shared_from_this<WebSocketSession> {
 public:
  static constexpr std::size_t maxQueuedBytes = 8 * 1024 * 1024;
  static constexpr std::size_t maxQueuedAnswerBytes = 128 * 1024 * 1024;
  static constexpr std::size_t maxQueuedMessages = 10000;
  static constexpr std::size_t maxMessageBytes = 16 * 1024 * 1024;
  static constexpr std::uint16_t closeTooSlow = 4008;

  // Takes over the connection's socket; the WebSocket stream keeps its own timers, so the plain
  // socket (lighter than a timed stream) is all it needs.
  // `mailbox` belongs to the io_context the socket runs on.
  WebSocketSession(boost::asio::ip::tcp::socket&& socket, Metrics& metrics,
                   WebSocketMailbox& mailbox);
  ~WebSocketSession() override;

  // Completes the upgrade of `request`, then runs the protocol made by `factory`.
  void start(boost::beast::http::request<boost::beast::http::string_body> request,
             WebSocketProtocolFactory factory);

  void send(store::OutgoingMessage message) override;
  void closeWith(std::uint16_t code, std::string reason) override;
  void runAt(std::chrono::system_clock::time_point when, std::function<void()> task) override;

 private:
  friend class WebSocketMailbox;

  void onAccept(boost::beast::error_code error);
  void readNext();
  void onRead(boost::beast::error_code error, std::size_t bytes);
  void enqueue(store::OutgoingMessage message);
  bool overBudget(const store::OutgoingMessage& message) const;
  void countQueued(const store::OutgoingMessage& message, bool added);
  void writeNext();
  void onWrite(boost::beast::error_code error, std::size_t bytes);
  void beginClose(std::uint16_t code, std::string reason, bool dropQueued);
  void finish();
  void closeSocket();

  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
  boost::beast::flat_buffer buffer_;
  Metrics& metrics_;
  WebSocketMailbox& mailbox_;
  WebSocketProtocolFactory factory_;
  std::unique_ptr<WebSocketProtocol> protocol_;

  std::deque<store::OutgoingMessage> queue_;
  std::size_t queuedBytes_ = 0;        // pushed changes waiting to be sent
  std::size_t queuedAnswerBytes_ = 0;  // first snapshots waiting to be sent
  bool writing_ = false;
  std::optional<boost::beast::websocket::close_reason> closeReason_;
  bool closeSent_ = false;
  bool finished_ = false;
  boost::asio::steady_timer taskTimer_;
  boost::asio::steady_timer teardownTimer_;
};

}  // namespace zorvane::http
