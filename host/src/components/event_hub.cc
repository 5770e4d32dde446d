/*
 * Keeps the page's event listeners as a list of (listener id, event name, page callback id) and
 * sends each emitted event to the matching callbacks through the Delivery function. The listen and
 * unlisten commands are the page's way in, and Emit is the host's way out.
 */
#include "components/event_hub.h"

#include <algorithm>
#include <iterator>

namespace zorvane::components {

using bridge::CommandResult;
using bridge::IdArgument;

std::uint64_t EventHub::Listen(std::string event, std::uint64_t handler) {
  // Ids start at 1 and only grow. Clear does not reset the counter, so an id is never handed out
  // twice by one hub, and registering the same handler twice yields two listeners.
  const std::uint64_t id = next_id_++;
  listeners_.push_back({id, std::move(event), handler});
  return id;
}

bool EventHub::Unlisten(std::string_view event, std::uint64_t listener_id) {
  const auto found = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) {
    // Both the id and the event name must match, so an id paired with the wrong event removes
    // nothing.
    return l.id == listener_id && l.event == event;
  });
  if (found == listeners_.end()) return false;
  listeners_.erase(found);
  return true;
}

void EventHub::Emit(std::string_view event, const boost::json::value& payload) {
  // Copy first: a delivery may run page code that changes the listener list.
  std::vector<Listener> targets;
  std::copy_if(listeners_.begin(), listeners_.end(), std::back_inserter(targets),
               [&](const Listener& l) { return l.event == event; });
  for (const auto& listener : targets) {
    // "id" is the hub's listener id, not the page callback id, which goes separately as the
    // delivery target.
    delivery_(listener.handler, boost::json::object{{"event", event}, {"id", listener.id}, {"payload", payload}});
  }
}

void EventHub::RegisterCommands(bridge::CommandRouter& router) {
  router.Add("event", "listen", [this](const boost::json::object& args) {
    const auto* event = bridge::TextArgument(args, "event");
    const auto handler = IdArgument(args, "handler");
    // An empty event name is refused here, though Listen itself would accept one.
    if (!event || event->empty() || !handler) {
      return CommandResult::Error("listen needs an event name and a handler id");
    }
    return CommandResult::Ok(Listen(std::string(*event), *handler));
  });
  router.Add("event", "unlisten", [this](const boost::json::object& args) {
    const auto* event = bridge::TextArgument(args, "event");
    const auto listener = IdArgument(args, "eventId");
    if (!event || !listener) return CommandResult::Error("unlisten needs an event name and a listener id");
    // The outcome is ignored: unlistening an unknown or already removed listener still succeeds.
    Unlisten(*event, *listener);
    return CommandResult::Ok();
  });
}

}  // namespace zorvane::components
