/*
 * Keeps the handlers under full "plugin:component|command" names and, for each request, checks the
 * grant first, then looks up and calls the handler.
 */
#include "bridge/command_router.h"

#include <exception>

namespace zorvane::bridge {

void CommandRouter::Add(std::string_view component, std::string_view command, CommandHandler handler) {
  std::string name = "plugin:";
  name += component;
  name += '|';
  name += command;
  // Adding the same name again replaces the earlier handler.
  handlers_.insert_or_assign(std::move(name), std::move(handler));
}

CommandResult CommandRouter::Invoke(std::string_view name, const boost::json::object& args) const {
  // The grant is checked first, so a command that is not granted gets the refusal even when it has
  // a handler.
  if (!capability_.Allows(name)) return CommandResult::Error(capability_.RefusalFor(name));
  const auto handler = handlers_.find(name);
  if (handler == handlers_.end()) {
    return CommandResult::Error(std::string(name) + " is not available in this build");
  }
  try {
    return handler->second(args);
  } catch (const std::exception& e) {
    // A std::exception from the handler becomes an error result that names the command.
    return CommandResult::Error(std::string(name) + " failed: " + e.what());
  }
}

const boost::json::string* TextArgument(const boost::json::object& args, std::string_view name) {
  const auto* value = args.if_contains(name);
  return value ? value->if_string() : nullptr;
}

std::optional<std::uint64_t> IdArgument(const boost::json::object& args, std::string_view name) {
  const auto* value = args.if_contains(name);
  if (!value) return std::nullopt;
  // A value that cannot convert to an unsigned 64-bit number, such as text or -1, gives nullopt.
  const auto id = boost::json::try_value_to<std::uint64_t>(*value);
  if (!id) return std::nullopt;
  return *id;
}

}  // namespace zorvane::bridge
