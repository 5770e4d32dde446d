// Running one piece of work on a short-lived thread with a large stack.
#pragma once

#include <cstddef>
#include <functional>

namespace zorvane::app {

// Runs `work` on a new thread named `name` with a stack of `stack_bytes` and waits for it to
// finish. Returns 0, or the error number when the thread could not be created (then `work`
// has not run). `work` must not throw.
int RunOnLargeStackThread(const char* name, std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace zorvane::app
