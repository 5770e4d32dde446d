/*
 * Builds the configuration on an 8 MiB thread, carrying any exception from that thread back to
 * report it. It then builds and runs the Application on the calling thread. Every failure is
 * printed to standard error and turned into exit status 101.
 */
#include "app/run.h"

#include <unistd.h>

#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/application.h"
#include "app/host_config.h"
#include "app/large_stack_thread.h"

namespace zorvane {
namespace {

constexpr int kFatalStatus = 101;
constexpr std::size_t kConfigurationStackBytes = 8 * 1024 * 1024;

// This process's arguments, program path first, and its working directory.
instance::LaunchRequest CurrentLaunch() {
  instance::LaunchRequest launch;
  std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
  const std::string raw{std::istreambuf_iterator<char>(cmdline), std::istreambuf_iterator<char>()};
  // /proc/self/cmdline ends each argument with NUL, e.g. "app\0--x\0" gives "app" and "--x". The
  // final NUL moves at to the end, so no empty argument is added, and text without a closing NUL
  // is still taken whole.
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t end = raw.find('\0', at);
    launch.args.push_back(raw.substr(at, end - at));
    at = end == std::string::npos ? raw.size() : end + 1;
  }
  std::error_code error;
  // The error-code overload gives an empty path instead of throwing.
  launch.working_directory = std::filesystem::current_path(error).string();
  return launch;
}

std::string ExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  // Empty when the link cannot be read.
  return error ? std::string() : path.string();
}

}  // namespace

int run() {
  app::HostConfig config;
  std::exception_ptr failure;
  // The work must not throw, so any exception is caught inside and stored for this thread.
  const int thread_error = app::RunOnLargeStackThread("config-builder", kConfigurationStackBytes, [&] {
    try {
      config = app::BuildHostConfig();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (thread_error) {
    std::cerr << "unable to create thread with 8MiB stack: " << std::strerror(thread_error) << std::endl;
    return kFatalStatus;
  }
  if (failure) {
    std::string reason = "unknown error";
    try {
      // Rethrown only to read its message; an exception not derived from std::exception keeps
      // "unknown error".
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      reason = e.what();
    } catch (...) {
    }
    std::cerr << "the generated configuration failed during creation: " << reason << std::endl;
    return kFatalStatus;
  }

  try {
    auto application = app::Application::Build(config, CurrentLaunch(), ExecutablePath());
    // A null application means the launch went to the running instance, which counts as success.
    return application ? application->Run() : 0;
  } catch (const std::exception& e) {
    std::cerr << "error while running the application: " << e.what() << std::endl;
    return kFatalStatus;
  }
}

}  // namespace zorvane
