// Process control: ending and restarting the program on the interface's request.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/command_router.h"

namespace zorvane::components {

// Remembers how to start this program again and carries out "exit" and "restart". Both end the
// event loop through `stop`; the caller of the loop then asks `TakeRestart()` whether to start
// a new process before returning.
class ProcessControl {
 public:
  // `executable` and `args` start the program again; `stop` ends the event loop with a status.
  ProcessControl(std::string executable, std::vector<std::string> args, std::function<void(int status)> stop)
      : executable_(std::move(executable)), args_(std::move(args)), stop_(std::move(stop)) {}

  // Ends the loop; the program then starts again.
  void RequestRestart();

  // Ends the loop with `status`.
  void RequestExit(int status) { stop_(status); }

  // True once after a restart was requested.
  bool TakeRestart() { return std::exchange(restart_requested_, false); }

  // Starts the program again as a new, detached process that waits (up to five seconds) for
  // this process to end first, so the two never share the window or the web storage. Returns
  // an error text, empty on success.
  std::string StartAgain() const;

  // Adds "plugin:process|exit" and "plugin:process|restart".
  void RegisterCommands(bridge::CommandRouter& router);

 private:
  std::string executable_;
  std::vector<std::string> args_;
  std::function<void(int)> stop_;
  bool restart_requested_ = false;
};

}  // namespace zorvane::components
