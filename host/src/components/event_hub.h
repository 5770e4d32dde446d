// Host events: the interface's listeners and the delivery of events to them.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_router.h"

namespace zorvane::components {

// Keeps the listeners the page registered and hands each emitted event to them. A listener is
// the page's callback id for one event name; the hub gives it a listener id of its own.
class EventHub {
 public:
  // Hands `message` to the page callback `handler`.
  using Delivery = std::function<void(std::uint64_t handler, const boost::json::value& message)>;

  explicit EventHub(Delivery delivery) : delivery_(std::move(delivery)) {}

  EventHub(const EventHub&) = delete;
  EventHub& operator=(const EventHub&) = delete;

  // Registers `handler` for `event` and returns the new listener id.
  std::uint64_t Listen(std::string event, std::uint64_t handler);

  // Removes a listener; false when there is none with that id for that event.
  bool Unlisten(std::string_view event, std::uint64_t listener_id);

  // Sends {event, id, payload} to every listener of `event`, in registration order.
  void Emit(std::string_view event, const boost::json::value& payload);

  // Forgets every listener (the page that registered them is gone).
  void Clear() { listeners_.clear(); }

  // Adds "plugin:event|listen" and "plugin:event|unlisten".
  void RegisterCommands(bridge::CommandRouter& router);

 private:
  struct Listener {
    std::uint64_t id;
    std::string event;
    std::uint64_t handler;
  };

  Delivery delivery_;
  std::vector<Listener> listeners_;
  std::uint64_t next_id_ = 1;
};

}  // namespace zorvane::components
