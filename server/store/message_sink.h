#pragma once

#include <memory>
#include <string>

namespace zorvane::store {

// One message for one client connection: a small part of its own followed by a part that may be
// shared, byte for byte, with every other connection receiving the same changes.
struct OutgoingMessage {
  std::string head;
  std::shared_ptr<const std::string> body;  // may be null
  // True for the first snapshot of a listener: it answers the client's own request and may be
  // as large as the result, so it counts against a larger budget than pushed changes do.
  bool answersRequest = false;

  std::size_t size() const { return head.size() + (body ? body->size() : 0); }
};

// Where the messages of one client connection go. Implemented by the WebSocket session.
class MessageSink {
 public:
  virtual ~MessageSink() = default;

  // Queues a message for sending; callable from any thread, never blocks.
  virtual void send(OutgoingMessage message) = 0;
};

}  // namespace zorvane::store
