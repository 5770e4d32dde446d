#pragma once

#include <atomic>
#include <cstdint>

namespace zorvane::http {

// Counters of the network layer, read by the metrics route.
struct Metrics {
  std::atomic<std::uint64_t> requests[6] = {};  // by status class: [2] 2xx … [5] 5xx
  std::atomic<std::uint64_t> websocketsOpened{0};
  std::atomic<std::int64_t> websocketsOpen{0};
  std::atomic<std::uint64_t> websocketsTooSlow{0};
  std::atomic<std::uint64_t> messagesSent{0};

  void countResponse(unsigned status) {
    const unsigned statusClass = status / 100;
    if (statusClass < 6) requests[statusClass].fetch_add(1, std::memory_order_relaxed);
  }
};

}  // namespace zorvane::http
