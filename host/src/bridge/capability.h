// Which host commands a window may invoke.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace zorvane::bridge {

// Commands granted together under one identifier, e.g. "opener:default". Command names are
// complete: "plugin:opener|open_url".
struct PermissionSet {
  std::string_view identifier;
  std::span<const std::string_view> commands;
};

// The union of a window's permission sets, fixed at build time.
class Capability {
 public:
  Capability(std::string_view window_label, std::span<const PermissionSet> sets);

  // True when `command` is granted.
  bool Allows(std::string_view command) const;

  // The error text for a refused `command`.
  std::string RefusalFor(std::string_view command) const;

  // Number of distinct granted commands.
  std::size_t size() const { return granted_.size(); }

 private:
  std::string window_label_;
  std::unordered_set<std::string_view> granted_;
};

// The grant of the window labelled "main": the default sets of core, opener, process, updater
// and deep-link, plus the focus permission.
const Capability& MainWindowCapability();

}  // namespace zorvane::bridge
