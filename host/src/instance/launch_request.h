// What a second launch hands to the running instance.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::instance {

// A launch: its command-line arguments (the program path first) and working directory.
struct LaunchRequest {
  std::vector<std::string> args;
  std::string working_directory;

  bool operator==(const LaunchRequest&) const = default;
};

// The wire form: a tag, then the working directory and every argument, each ended by a NUL
// byte (which no argument can contain).
std::string EncodeLaunchRequest(const LaunchRequest& request);

// Reads the wire form; nullopt when the tag or the framing is wrong.
std::optional<LaunchRequest> DecodeLaunchRequest(std::string_view wire);

// The arguments as a bracketed, comma-separated list of quoted texts, e.g.
// ["/usr/bin/zorvane", "zorvane://login/abc"]. Quotes, backslashes and control characters are
// escaped; invalid UTF-8 is shown as U+FFFD.
std::string DebugList(const std::vector<std::string>& args);

}  // namespace zorvane::instance
