/*
 * Starts a server binary as a child process on an ephemeral loopback port and learns the port from
 * the first line the child writes to standard output. While the object lives it reads the child's
 * memory and processor use from /proc, and destroying it stops the child and reaps it.
 */
#include "server_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace zorvane::bench {

BenchServer::BenchServer(std::string binary, std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const std::string data = dataDir_.string();
  pid_ = fork();
  if (pid_ == 0) {
    // If the benchmark process dies, the kernel sends the child SIGKILL, so no server is left
    // running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--data-dir", data.c_str(),
          "--log-level", "warning", static_cast<char*>(nullptr));
    // Reached only when execl fails; the child's end of the pipe then closes, the parent's read
    // sees end of file with an empty line, and the constructor throws.
    _exit(127);
  }
  // The parent must close its copy of the write end, or the read below would never see end of file
  // if the child exits without writing.
  close(out[1]);
  std::string line;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  const auto colon = line.rfind(':');
  if (colon == std::string::npos) throw std::runtime_error("the server did not start: " + line);
  port_ = static_cast<unsigned short>(std::stoi(line.substr(colon + 1)));
}

BenchServer::~BenchServer() {
  if (pid_ <= 0) return;
  // SIGTERM, then a blocking waitpid, so the destructor returns only once the child has exited and
  // been reaped.
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::size_t BenchServer::residentBytes() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      std::size_t kilobytes = 0;
      status >> kilobytes;
      // VmRSS is given in kilobytes; 0 is returned if the file cannot be read or has no VmRSS
      // line.
      return kilobytes * 1024;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

BenchServer::CpuTime BenchServer::cpuTime() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string field;
  // utime and stime are fields 14 and 15; the command name (field 2) holds no spaces here.
  for (int i = 1; i <= 13; ++i) stat >> field;
  double user = 0, system = 0;
  stat >> user >> system;
  const double tick = sysconf(_SC_CLK_TCK);
  // The fields count clock ticks, e.g. 250 ticks at 100 ticks per second give 2.5 s.
  return {user / tick, system / tick};
}

}  // namespace zorvane::bench
