/*
 * Stores type-erased resources in an ordered map under handles that count up from 1. The page
 * releases a handle with the "close" command, and host code reaches the object through Find.
 */
#include "components/resource_table.h"

#include <string>

namespace zorvane::components {

std::uint64_t ResourceTable::Add(std::any resource) {
  // Handles are never reused, even after Close, because the counter only grows.
  const std::uint64_t rid = next_rid_++;
  resources_.emplace(rid, std::move(resource));
  return rid;
}

std::any* ResourceTable::Find(std::uint64_t rid) {
  const auto found = resources_.find(rid);
  // std::map nodes do not move, so the pointer stays valid until that handle is closed or the
  // table is destroyed.
  return found == resources_.end() ? nullptr : &found->second;
}

// erase returns how many entries it removed, here 0 or 1.
bool ResourceTable::Close(std::uint64_t rid) { return resources_.erase(rid) == 1; }

void ResourceTable::RegisterCommands(bridge::CommandRouter& router) {
  router.Add("resources", "close", [this](const boost::json::object& args) {
    using bridge::CommandResult;
    const auto handle = bridge::IdArgument(args, "rid");
    if (!handle) return CommandResult::Error("close needs a resource id");
    // Closing the same handle twice fails the second time with this message.
    if (!Close(*handle)) return CommandResult::Error("resource " + std::to_string(*handle) + " does not exist");
    return CommandResult::Ok();
  });
}

}  // namespace zorvane::components
