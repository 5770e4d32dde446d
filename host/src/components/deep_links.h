// Deep links: `zorvane://` links handed to the program by the operating system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_router.h"
#include "components/event_hub.h"

namespace zorvane::components {

// The event carrying newly delivered links to the interface.
inline constexpr std::string_view kNewUrlEvent = "deep-link://new-url";

// Records the links of the program's schemes found among launch arguments and tells the
// interface about links that arrive while it runs.
class DeepLinks {
 public:
  DeepLinks(std::vector<std::string> schemes, EventHub& events)
      : schemes_(std::move(schemes)), events_(events) {}

  // The first launch's links become the current links; nobody is told, since no listener can
  // exist yet.
  void RecordLaunch(const std::vector<std::string>& args);

  // A later launch's links become the current links and are emitted as kNewUrlEvent with the
  // list, in argument order. Arguments without a link change nothing.
  void DeliverLaunch(const std::vector<std::string>& args);

  // The links of the most recent launch that carried any.
  const std::vector<std::string>& current() const { return current_; }

  // Adds "plugin:deep-link|get_current" (the current links, or null when none arrived).
  void RegisterCommands(bridge::CommandRouter& router);

  // The arguments that are links of one of `schemes` ("scheme://…", scheme case-insensitive).
  static std::vector<std::string> LinksAmong(const std::vector<std::string>& args,
                                             const std::vector<std::string>& schemes);

 private:
  std::vector<std::string> schemes_;
  EventHub& events_;
  std::vector<std::string> current_;
};

}  // namespace zorvane::components
