// Slot assignment for the embedded content table: a minimal perfect hash by hash-and-displace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::content_table {

// Where each key goes. `slot_of_key[k]` is key k's slot in a table of keys.size() slots, and
// `displacements[b]` is the seed for bucket b, as `zorvane::content::Table::Find` expects.
struct PerfectHash {
  std::vector<std::uint32_t> slot_of_key;
  std::vector<std::uint32_t> displacements;
};

// Computes a minimal perfect hash for distinct keys. Throws std::runtime_error if the keys are
// not distinct or no displacement is found (practically impossible for real path sets).
PerfectHash BuildPerfectHash(const std::vector<std::string>& keys);

}  // namespace zorvane::content_table
