/*
 * Turns a LaunchRequest into NUL-ended fields behind a fixed tag and back again, and renders
 * argument lists as escaped, quoted text for log lines.
 */
#include "instance/launch_request.h"

#include <cstdio>

#include "sheet/utf8.h"

namespace zorvane::instance {
namespace {

constexpr std::string_view kTag = "zorvane-launch-1";

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escaped[12];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

std::string EncodeLaunchRequest(const LaunchRequest& request) {
  std::string wire(kTag);
  wire += '\0';
  wire += request.working_directory;
  wire += '\0';
  for (const auto& arg : request.args) {
    wire += arg;
    wire += '\0';
  }
  return wire;
}

std::optional<LaunchRequest> DecodeLaunchRequest(std::string_view wire) {
  std::vector<std::string> fields;
  // Every field, the last included, must end in NUL, so trailing bytes without one reject the
  // whole message. Empty fields are kept: "tag\0dir\0\0" yields one empty argument.
  while (!wire.empty()) {
    const auto end = wire.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    fields.emplace_back(wire.substr(0, end));
    wire.remove_prefix(end + 1);
  }
  // The tag and the working directory are required, so an empty wire fails too, while zero
  // arguments are accepted.
  if (fields.size() < 2 || fields[0] != kTag) return std::nullopt;
  LaunchRequest request;
  request.working_directory = std::move(fields[1]);
  request.args.assign(std::make_move_iterator(fields.begin() + 2), std::make_move_iterator(fields.end()));
  return request;
}

std::string DebugList(const std::vector<std::string>& args) {
  std::string out = "[";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    AppendQuoted(out, sheet::toValidUtf8(args[i]));
  }
  out += ']';
  return out;
}

}  // namespace zorvane::instance
