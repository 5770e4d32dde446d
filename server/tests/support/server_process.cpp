/*
 * Runs the server binary as a child process for the tests, either as a long-lived server or as a
 * one-shot admin tool. The child's stdout, and for the tool also its stdin, are connected through
 * pipes. start launches the server on an OS-chosen port and learns the port from the first line
 * the server prints. stop sends SIGTERM, kill sends SIGKILL, and both reap the child and reset
 * pid_, so later calls and the destructor do nothing. runTool feeds input, collects all output
 * until the child exits and reports its exit code.
 */
#include "support/server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace zorvane::testing_support {
namespace {

// The argv entries point into the caller's strings, which stay valid until execv replaces the
// child's image.
pid_t spawn(const std::vector<std::string>& arguments, int stdoutPipe[2], int stdinPipe[2]) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The server never outlives the tests that started it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(stdoutPipe[1], STDOUT_FILENO);
    close(stdoutPipe[0]);
    close(stdoutPipe[1]);
    if (stdinPipe) {
      dup2(stdinPipe[0], STDIN_FILENO);
      close(stdinPipe[0]);
      close(stdinPipe[1]);
    }
    execv(argv[0], argv.data());
    // Reached only if execv fails; 127 is the usual code for a command that could not be run, and
    // _exit skips the parent's exit handlers in the copied process.
    _exit(127);
  }
  // The parent closes the child's pipe ends, so reading stdout sees end-of-file once the child
  // exits.
  close(stdoutPipe[1]);
  if (stdinPipe) close(stdinPipe[0]);
  return pid;
}

// Reads one byte at a time so nothing beyond the first line is consumed; stops at a newline, end
// of file or a read error.
std::string readLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

ServerProcess::ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArguments)
    : dataDir_(std::move(dataDir)), extraArguments_(std::move(extraArguments)) {}

ServerProcess::~ServerProcess() {
  if (running()) stop();
}

void ServerProcess::start() {
  // Port 0 lets the system choose a free port, which the server reports on its first output line.
  std::vector<std::string> arguments = {ZORVANE_SERVER_BINARY, "--listen", "127.0.0.1:0",
                                        "--data-dir", dataDir_.string(), "--log-level", "warning"};
  arguments.insert(arguments.end(), extraArguments_.begin(), extraArguments_.end());
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = spawn(arguments, out, nullptr);
  const std::string line = readLine(out[0]);
  close(out[0]);
  const auto colon = line.rfind(':');
  if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
    // stop reaps the child before the error is thrown.
    stop();
    throw std::runtime_error("the server did not start: " + line);
  }
  port_ = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
}

int ServerProcess::stop() {
  // Returns -1 when no child is running, otherwise the raw wait status.
  if (!running()) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

void ServerProcess::kill() {
  if (!running()) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ServerProcess::runTool(const std::vector<std::string>& arguments, int& exitCode,
                                   const std::string& input) {
  std::vector<std::string> command = {ZORVANE_SERVER_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  int out[2], in[2];
  if (pipe(out) != 0 || pipe(in) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = spawn(command, out, in);
  // Writes the whole input, then closes stdin so the tool sees end of file; (void)! discards
  // write's result without a warning.
  if (!input.empty()) (void)!write(in[1], input.data(), input.size());
  close(in[1]);
  std::string output;
  char buffer[4096];
  ssize_t length;
  while ((length = read(out[0], buffer, sizeof buffer)) > 0) output.append(buffer, length);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A tool killed by a signal reports -1 instead of an exit code.
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

}  // namespace zorvane::testing_support
