#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zorvane::testing_support {

// The real zorvane-server binary, started on a random loopback port with a data directory of
// the caller's choice.
class ServerProcess {
 public:
  ServerProcess(std::filesystem::path dataDir, std::vector<std::string> extraArguments = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the binary and waits until it listens.
  void start();
  // SIGTERM, then waits; returns the exit status.
  int stop();
  // SIGKILL, then waits.
  void kill();
  bool running() const { return pid_ > 0; }

  unsigned short port() const { return port_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Runs `zorvane-server ARGS... --data-dir DATA` to completion; answers its standard output and
  // sets `exitCode`.
  static std::string runTool(const std::vector<std::string>& arguments, int& exitCode,
                             const std::string& input = {});

 private:
  std::filesystem::path dataDir_;
  std::vector<std::string> extraArguments_;
  pid_t pid_ = -1;
  unsigned short port_ = 0;
};

}  // namespace zorvane::testing_support
