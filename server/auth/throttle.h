#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zorvane::auth {

// Counts events per key (an address, a client) in a sliding time window and says when a key has
// reached its limit. Kept in memory: a restart forgets it. Safe to use from several threads.
class Throttle {
 public:
  using Clock = std::chrono::steady_clock;

  Throttle(std::size_t limit, Clock::duration window) : limit_(limit), window_(window) {}

  // Whether the key has fewer than `limit` events in the window ending now.
  bool allows(const std::string& key);
  void record(const std::string& key);
  // Records an event when the key is still allowed; false (and nothing recorded) otherwise.
  bool take(const std::string& key);
  void clear(const std::string& key);

 private:
  std::deque<Clock::time_point>& eventsOf(const std::string& key, Clock::time_point now);
  void forgetIdleKeys(Clock::time_point now);

  const std::size_t limit_;
  const Clock::duration window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> events_;
  Clock::time_point lastSweep_{};
};

}  // namespace zorvane::auth
