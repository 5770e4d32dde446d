/*
 * Carries out the exit and restart commands by ending the event loop through the stop callback. A
 * restart also sets a flag that the loop's caller reads with TakeRestart before calling
 * StartAgain. StartAgain forks a detached child that waits for this process to end and then execs
 * the same executable with the stored arguments.
 */
#include "components/process_control.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zorvane::components {
namespace {

// Runs in the forked child, where only async-signal-safe calls are allowed: waits for `parent`
// to exit, then becomes the new program.
[[noreturn]] void WaitForParentThenExec(pid_t parent, const char* executable, char* const argv[]) {
  // Starts a new session, so the child is no longer in the parent's process group or under its
  // controlling terminal.
  setsid();
  // If pidfd_open fails, the child skips waiting and execs at once.
  const int parent_fd = static_cast<int>(syscall(SYS_pidfd_open, parent, 0));
  if (parent_fd >= 0) {
    pollfd pfd{parent_fd, POLLIN, 0};
    // A pidfd becomes readable when the process exits. The wait retries only on EINTR and gives up
    // after 5000 ms, when poll returns 0 and the exec goes ahead anyway.
    while (poll(&pfd, 1, 5000) < 0 && errno == EINTR) {
    }
    close(parent_fd);
  }
  execv(executable, argv);
  static constexpr char kMessage[] = "zorvane: restart failed: cannot start the program again\n";
  // execv returns only on failure. The report uses write, which is async-signal-safe, and its
  // result is deliberately ignored.
  [[maybe_unused]] auto written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  // _exit skips atexit handlers and stdio flushing inherited from the parent. 127 is the usual
  // shell status for a program that could not be run.
  _exit(127);
}

}  // namespace

void ProcessControl::RequestRestart() {
  // Set before stop_ runs, so the flag is already true when the loop's caller asks TakeRestart.
  restart_requested_ = true;
  stop_(0);
}

std::string ProcessControl::StartAgain() const {
  std::vector<char*> argv;
  // The argv array is built before fork so the child need not allocate. The const_cast only
  // matches execv's signature, and the strings are not written.
  for (const auto& arg : args_) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // Read before fork so the child knows which process to wait for.
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) return std::string("cannot create a process: ") + std::strerror(errno);
  // The child never returns from this call. The parent alone reaches the success return.
  if (child == 0) WaitForParentThenExec(parent, executable_.c_str(), argv.data());
  return {};
}

void ProcessControl::RegisterCommands(bridge::CommandRouter& router) {
  router.Add("process", "exit", [this](const boost::json::object& args) {
    const auto* code = args.if_contains("code");
    // A missing "code" means status 0. A "code" that does not convert to int is refused without
    // ending the loop.
    const auto status = code ? boost::json::try_value_to<int>(*code) : boost::system::result<int>(0);
    if (!status) return bridge::CommandResult::Error("exit needs a whole-number code");
    RequestExit(*status);
    return bridge::CommandResult::Ok();
  });
  router.Add("process", "restart", [this](const boost::json::object&) {
    RequestRestart();
    return bridge::CommandResult::Ok();
  });
}

}  // namespace zorvane::components
