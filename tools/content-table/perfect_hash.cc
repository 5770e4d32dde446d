/*
 * Builds a minimal perfect hash by hash-and-displace: keys are grouped into n buckets by their
 * seed-0 hash, and buckets are placed largest first. Each bucket gets the first seed d from 1 up
 * under which all its keys land in distinct free slots. The output records each key's slot and
 * each bucket's seed.
 */
#include "perfect_hash.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <unordered_set>

#include "content/content_table.h"

namespace zorvane::content_table {

using content::HashPath;

PerfectHash BuildPerfectHash(const std::vector<std::string>& keys) {
  const std::size_t n = keys.size();
  // Equal keys hash alike under every seed, so no displacement could separate them.
  if (std::unordered_set<std::string>(keys.begin(), keys.end()).size() != n) {
    throw std::runtime_error("duplicate content path");
  }
  PerfectHash result{std::vector<std::uint32_t>(n), std::vector<std::uint32_t>(n, 0)};
  if (n == 0) return result;

  std::vector<std::vector<std::size_t>> buckets(n);
  for (std::size_t k = 0; k < n; ++k) buckets[HashPath(keys[k], 0) % n].push_back(k);

  // Place the largest buckets first while most slots are still free.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });

  std::vector<bool> taken(n, false);
  std::vector<std::size_t> slots;
  for (std::size_t bucket : order) {
    const auto& members = buckets[bucket];
    // Buckets are sorted by size, largest first, so the first empty bucket means the rest are
    // empty too; they keep displacement 0.
    if (members.empty()) break;
    bool placed = false;
    for (std::uint32_t d = 1; d < std::numeric_limits<std::uint32_t>::max() && !placed; ++d) {
      slots.clear();
      for (std::size_t k : members) {
        const std::size_t slot = HashPath(keys[k], d) % n;
        // A slot clash with an earlier bucket or this bucket's own keys ends the attempt; for
        // example, two keys both mapping to slot 3 under d=1 force a retry with d=2.
        if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end()) break;
        slots.push_back(slot);
      }
      if (slots.size() != members.size()) continue;
      for (std::size_t i = 0; i < members.size(); ++i) {
        taken[slots[i]] = true;
        result.slot_of_key[members[i]] = static_cast<std::uint32_t>(slots[i]);
      }
      // Placed buckets always get a displacement of at least 1.
      result.displacements[bucket] = d;
      placed = true;
    }
    if (!placed) throw std::runtime_error("no perfect hash found for the content paths");
  }
  return result;
}

}  // namespace zorvane::content_table
