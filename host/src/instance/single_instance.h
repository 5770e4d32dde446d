// One running instance per user.
//
// The first launch listens on a Unix socket in a private (0700) folder of the user's runtime
// directory. A later launch connects, hands over its arguments and working directory, and
// exits; the running instance receives them on its event loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "instance/launch_request.h"

namespace zorvane::instance {

class SingleInstance {
 public:
  // Called on the event loop with each later launch.
  using LaunchHandler = std::function<void(LaunchRequest)>;

  // The private folder for the program `app_id`: $XDG_RUNTIME_DIR/<app_id>, or under the
  // user's cache directory when no runtime directory is set.
  static std::string DefaultFolder(const std::string& app_id);

  // Hands `launch` to the instance listening in `folder` and returns null, or, when none runs,
  // returns the new only instance, which passes later launches to `on_launch`. Failures never
  // stop the program: they are logged and the program runs as the only instance.
  static std::unique_ptr<SingleInstance> Acquire(const std::string& folder, const LaunchRequest& launch,
                                                 LaunchHandler on_launch);

  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Stops listening and removes the socket.
  ~SingleInstance();

 private:
  class Listener;

  explicit SingleInstance(std::unique_ptr<Listener> listener);

  std::unique_ptr<Listener> listener_;  // null when listening failed
};

}  // namespace zorvane::instance
