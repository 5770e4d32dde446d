/*
 * Limits events per key with a sliding window of timestamps. Each key has a deque of steady-clock
 * times, oldest first, and every public call holds the mutex. allows and take first sweep idle
 * keys, then prune the key's old events. take does the check and the record in one locked step, so
 * two threads at limit minus one cannot both pass.
 */
#include "auth/throttle.h"

namespace zorvane::auth {

std::deque<Throttle::Clock::time_point>& Throttle::eventsOf(const std::string& key,
                                                            Clock::time_point now) {
  // operator[] creates an empty deque for an unknown key, so even allows adds an entry; the next
  // sweep removes it.
  auto& events = events_[key];
  while (!events.empty() && now - events.front() >= window_) events.pop_front();
  return events;
}

void Throttle::forgetIdleKeys(Clock::time_point now) {
  // lastSweep_ starts at the clock's epoch, so the first call sweeps, and later sweeps run at most
  // once per window.
  if (now - lastSweep_ < window_) return;
  lastSweep_ = now;
  std::erase_if(events_, [&](const auto& entry) {
    return entry.second.empty() || now - entry.second.back() >= window_;
  });
}

bool Throttle::allows(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto now = Clock::now();
  forgetIdleKeys(now);
  return eventsOf(key, now).size() < limit_;
}

void Throttle::record(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto now = Clock::now();
  eventsOf(key, now).push_back(now);
}

bool Throttle::take(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto now = Clock::now();
  forgetIdleKeys(now);
  auto& events = eventsOf(key, now);
  if (events.size() >= limit_) return false;
  events.push_back(now);
  return true;
}

void Throttle::clear(const std::string& key) {
  std::lock_guard lock(mutex_);
  events_.erase(key);
}

}  // namespace zorvane::auth
