/*
 * Runs one WebSocket connection on its io_context: a read loop hands text messages to the
 * protocol, and a write chain sends queued outgoing messages one at a time. Other threads reach a
 * session only through send and closeWith, which go through the io_context's mailbox; the mailbox
 * batches them and applies them in order on the session's thread. Closing is staged: beginClose
 * stores a reason and lets the queue drain before the close frame goes out, a teardown timer cuts
 * the socket if that stalls, and finish, reached when a read fails, stops everything and tells the
 * protocol.
 */
#include "http/websocket_session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include "core/log.h"

namespace zorvane::http {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using namespace std::chrono_literals;

void WebSocketMailbox::post(std::shared_ptr<WebSocketSession> session,
                            store::OutgoingMessage message) {
  add({std::move(session), std::move(message), std::nullopt});
}

void WebSocketMailbox::postClose(std::shared_ptr<WebSocketSession> session, std::uint16_t code,
                                 std::string reason) {
  add({std::move(session), {}, std::pair(code, std::move(reason))});
}

void WebSocketMailbox::add(Item item) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
    // Only the first item since the last drain posts a drain, so 1,000 posts before the io_context
    // runs cost one handler.
    wake = !std::exchange(scheduled_, true);
  }
  if (wake) net::post(io_, [this] { drain(); });
}

void WebSocketMailbox::drain() {
  std::vector<Item> items;
  {
    std::lock_guard lock(mutex_);
    items.swap(items_);
    // Cleared under the lock before the items run, so anything added meanwhile schedules a new
    // drain instead of being left waiting.
    scheduled_ = false;
  }
  for (auto& item : items) {
    if (item.close) {
      // dropQueued is false here, so messages already queued still go out before the close frame.
      item.session->beginClose(item.close->first, std::move(item.close->second), false);
    } else {
      item.session->enqueue(std::move(item.message));
    }
  }
}

WebSocketSession::WebSocketSession(net::ip::tcp::socket&& socket, Metrics& metrics,
                                   WebSocketMailbox& mailbox)
    : ws_(std::move(socket)),
      metrics_(metrics),
      mailbox_(mailbox),
      taskTimer_(ws_.get_executor()),
      teardownTimer_(ws_.get_executor()) {
  metrics_.websocketsOpened.fetch_add(1, std::memory_order_relaxed);
  metrics_.websocketsOpen.fetch_add(1, std::memory_order_relaxed);
}

WebSocketSession::~WebSocketSession() {
  metrics_.websocketsOpen.fetch_sub(1, std::memory_order_relaxed);
}

void WebSocketSession::start(beast::http::request<beast::http::string_body> request,
                             WebSocketProtocolFactory factory) {
  factory_ = std::move(factory);
  // The WebSocket stream keeps its own timers: a ping after 30 s of silence, the end after 60 s.
  websocket::stream_base::timeout timeout{30s, 60s, true};
  ws_.set_option(timeout);
  ws_.read_message_max(maxMessageBytes);
  ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
    response.set(beast::http::field::server, "zorvane-server");
  }));
  // The handler holds a shared_ptr and keeps the session alive until the handshake completes; on
  // failure no further operation holds it.
  ws_.async_accept(request, beast::bind_front_handler(&WebSocketSession::onAccept,
                                                      shared_from_this()));
}

void WebSocketSession::onAccept(beast::error_code error) {
  if (error) return;
  // The protocol gets only a weak pointer, so it cannot keep the session alive; factory_ is
  // released once it has been used.
  protocol_ = factory_(weak_from_this());
  factory_ = nullptr;
  readNext();
}

void WebSocketSession::readNext() {
  ws_.async_read(buffer_, beast::bind_front_handler(&WebSocketSession::onRead, shared_from_this()));
}

void WebSocketSession::onRead(beast::error_code error, std::size_t) {
  if (error) {
    // Protocol errors (a message over the limit: 1009) were answered by the stream itself.
    finish();
    return;
  }
  // Messages that arrive after a close began are read and dropped.
  if (!closeReason_) {
    if (!ws_.got_text()) {
      // A binary message closes the connection with 1003 and drops whatever is queued.
      beginClose(1003, "text messages only", true);
    } else {
      const auto data = buffer_.data();
      protocol_->onMessage(std::string_view(static_cast<const char*>(data.data()), data.size()));
    }
  }
  // The buffer is emptied whether or not the message was handled, so each read starts with an
  // empty buffer.
  buffer_.consume(buffer_.size());
  // Reading goes on while closing, so that the peer's close frame completes the handshake.
  readNext();
}

void WebSocketSession::send(store::OutgoingMessage message) {
  mailbox_.post(shared_from_this(), std::move(message));
}

void WebSocketSession::enqueue(store::OutgoingMessage message) {
  // Once closing has begun or the session has finished, new messages are dropped silently.
  if (closeReason_ || finished_) return;
  if (overBudget(message)) {
    metrics_.websocketsTooSlow.fetch_add(1, std::memory_order_relaxed);
    core::logInfo("a listener connection fell too far behind and was closed");
    // Queued pushes are dropped, but a message already being written finishes first.
    beginClose(closeTooSlow, "too far behind", true);
    return;
  }
  countQueued(message, true);
  queue_.push_back(std::move(message));
  // Starts the write chain only when it is idle; otherwise onWrite picks the message up.
  if (!writing_) writeNext();
}

bool WebSocketSession::overBudget(const store::OutgoingMessage& message) const {
  // Answers are checked only against their own 128 MiB. Pushes are checked against the
  // 10,000-message count, which includes answers, and against 8 MiB of pushes: with 7 MiB of
  // pushes queued, a 2 MiB push closes the connection.
  if (message.answersRequest) return queuedAnswerBytes_ + message.size() > maxQueuedAnswerBytes;
  return queue_.size() >= maxQueuedMessages || queuedBytes_ + message.size() > maxQueuedBytes;
}

void WebSocketSession::countQueued(const store::OutgoingMessage& message, bool added) {
  // Uses the same answersRequest choice as overBudget, so a message is subtracted from the counter
  // it was added to.
  std::size_t& counter = message.answersRequest ? queuedAnswerBytes_ : queuedBytes_;
  if (added) {
    counter += message.size();
  } else {
    counter -= message.size();
  }
}

void WebSocketSession::writeNext() {
  if (finished_) {
    writing_ = false;
    return;
  }
  if (queue_.empty()) {
    writing_ = false;
    if (closeReason_ && !closeSent_) {
      closeSent_ = true;
      // Sent at most once, after the queue is empty; the handler only keeps the session alive
      // until the close completes.
      ws_.async_close(*closeReason_, [self = shared_from_this()](beast::error_code) {});
    }
    return;
  }
  writing_ = true;
  const auto& message = queue_.front();
  // A message without a body writes only its head; both buffers go out as one text message.
  std::array<net::const_buffer, 2> buffers{
      net::buffer(message.head),
      message.body ? net::buffer(*message.body) : net::const_buffer()};
  ws_.text(true);
  ws_.async_write(buffers, beast::bind_front_handler(&WebSocketSession::onWrite, shared_from_this()));
}

void WebSocketSession::onWrite(beast::error_code error, std::size_t) {
  if (error) {
    writing_ = false;
    // After a failed write nothing else is sent, so the queue and both counters are reset.
    queue_.clear();
    queuedBytes_ = 0;
    queuedAnswerBytes_ = 0;
    closeSocket();  // ends the read loop too
    return;
  }
  metrics_.messagesSent.fetch_add(1, std::memory_order_relaxed);
  // Subtracted before popping, while the front is still the message that was counted.
  countQueued(queue_.front(), false);
  queue_.pop_front();
  writeNext();
}

void WebSocketSession::closeWith(std::uint16_t code, std::string reason) {
  // Goes through the mailbox instead of calling beginClose directly, so it runs on the session's
  // thread after any messages posted before it.
  mailbox_.postClose(shared_from_this(), code, std::move(reason));
}

void WebSocketSession::beginClose(std::uint16_t code, std::string reason, bool dropQueued) {
  if (closeReason_ || finished_) return;
  closeReason_ = websocket::close_reason(static_cast<websocket::close_code>(code), reason);
  if (dropQueued && !queue_.empty()) {
    // The message being written stays: its buffers are in use.
    const std::size_t keep = writing_ ? 1 : 0;
    for (std::size_t i = keep; i < queue_.size(); ++i) countQueued(queue_[i], false);
    queue_.erase(queue_.begin() + keep, queue_.end());
  }
  // A peer that never reads would keep the close frame from going out: end it regardless.
  teardownTimer_.expires_after(10s);
  teardownTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error) self->closeSocket();
  });
  // If a write is in flight, onWrite's chain reaches the empty queue and sends the close frame.
  if (!writing_) writeNext();
}

void WebSocketSession::runAt(std::chrono::system_clock::time_point when,
                             std::function<void()> task) {
  net::post(ws_.get_executor(), [self = shared_from_this(), when, task = std::move(task)]() mutable {
    if (self->finished_) return;
    // A time already past gives a non-positive duration, so the task runs at once. Setting the
    // expiry cancels a pending wait, whose task then sees an error and is skipped.
    self->taskTimer_.expires_after(when - std::chrono::system_clock::now());
    // The timer handler holds only a weak pointer, so a pending task does not keep an ended
    // session alive.
    self->taskTimer_.async_wait([weak = self->weak_from_this(), task = std::move(task)](
                                    beast::error_code error) {
      auto session = weak.lock();
      if (!error && session && !session->finished_) task();
    });
  });
}

void WebSocketSession::closeSocket() {
  beast::error_code ignored;
  // Closing the TCP socket makes pending reads and writes fail, which leads to finish through
  // onRead.
  ws_.next_layer().close(ignored);
}

void WebSocketSession::finish() {
  if (finished_) return;
  finished_ = true;
  taskTimer_.cancel();
  teardownTimer_.cancel();
  // The message being written stays until its write completes: its buffers are in use.
  const std::size_t keep = writing_ ? 1 : 0;
  // Queued messages are discarded and subtracted from their counters; a write in flight pops its
  // own message when it completes.
  while (queue_.size() > keep) {
    countQueued(queue_.back(), false);
    queue_.pop_back();
  }
  closeSocket();
  if (protocol_) protocol_->onClose();
}

}  // namespace zorvane::http
