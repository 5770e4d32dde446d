// Host commands: what the interface may ask the host to do, and how a request finds its handler.
#pragma once

#include <boost/json.hpp>

#include <functional>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/capability.h"

namespace zorvane::bridge {

// The answer to one command: a JSON value, or the error text the caller's promise rejects with.
struct CommandResult {
  static CommandResult Ok(boost::json::value value = nullptr) { return {true, std::move(value), {}}; }
  static CommandResult Error(std::string message) { return {false, nullptr, std::move(message)}; }

  bool ok;
  boost::json::value value;
  std::string error;
};

// Runs one command with its JSON argument object.
using CommandHandler = std::function<CommandResult(const boost::json::object& args)>;

// Routes "plugin:COMPONENT|COMMAND" names to handlers, refusing every command the window's
// capability does not grant. A granted command without a handler answers that it is not
// available in this build.
class CommandRouter {
 public:
  explicit CommandRouter(const Capability& capability) : capability_(capability) {}

  CommandRouter(const CommandRouter&) = delete;
  CommandRouter& operator=(const CommandRouter&) = delete;

  // Adds the handler of "plugin:<component>|<command>".
  void Add(std::string_view component, std::string_view command, CommandHandler handler);

  // Checks the grant, then runs the command. Never throws: a handler's exception becomes an
  // error result.
  CommandResult Invoke(std::string_view name, const boost::json::object& args) const;

 private:
  const Capability& capability_;
  std::map<std::string, CommandHandler, std::less<>> handlers_;
};

// The text argument `name`, or nullptr when it is missing or not text.
const boost::json::string* TextArgument(const boost::json::object& args, std::string_view name);

// The non-negative whole-number argument `name` (an id or a handle), or nullopt.
std::optional<std::uint64_t> IdArgument(const boost::json::object& args, std::string_view name);

}  // namespace zorvane::bridge
