/*
 * Collects the commands of every permission set into one lookup set for a window; duplicates
 * across sets count once, and the set holds views into the sets' strings, which must outlive it.
 */
#include "bridge/capability.h"

namespace zorvane::bridge {

Capability::Capability(std::string_view window_label, std::span<const PermissionSet> sets)
    : window_label_(window_label) {
  for (const auto& set : sets) granted_.insert(set.commands.begin(), set.commands.end());
}

bool Capability::Allows(std::string_view command) const { return granted_.contains(command); }

std::string Capability::RefusalFor(std::string_view command) const {
  return std::string(command) + " is not allowed in the window " + window_label_;
}

}  // namespace zorvane::bridge
