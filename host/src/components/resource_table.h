// Host-side resources the interface holds by handle (for example a found update).
#pragma once

#include <any>
#include <cstdint>
#include <map>

#include "bridge/command_router.h"

namespace zorvane::components {

// Owns resources under numeric handles ("rid") until the interface releases them.
class ResourceTable {
 public:
  // Stores `resource` and returns its new handle.
  std::uint64_t Add(std::any resource);

  // The resource under `rid`, or nullptr.
  std::any* Find(std::uint64_t rid);

  // Releases the resource under `rid`; false when there is none.
  bool Close(std::uint64_t rid);

  // Adds "plugin:resources|close".
  void RegisterCommands(bridge::CommandRouter& router);

 private:
  std::map<std::uint64_t, std::any> resources_;
  std::uint64_t next_rid_ = 1;
};

}  // namespace zorvane::components
