#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace zorvane::bench {

// zorvane-server started by the benchmark on a random loopback port, with a fresh data directory.
class BenchServer {
 public:
  BenchServer(std::string binary, std::filesystem::path dataDir);
  ~BenchServer();

  unsigned short port() const { return port_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Resident memory of the server process, in bytes.
  std::size_t residentBytes() const;
  // Processor time the server process has used so far, in seconds: in its own code and in the
  // kernel for it (which, on loopback, includes receiving on the client's sockets).
  struct CpuTime {
    double user = 0, system = 0;
  };
  CpuTime cpuTime() const;

 private:
  pid_t pid_ = -1;
  unsigned short port_ = 0;
  std::filesystem::path dataDir_;
};

}  // namespace zorvane::bench
