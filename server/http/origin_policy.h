#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::http {

// Which browser origins may read the server's answers and open listener connections: the
// desktop program's content origin, the configured ones, and the server's own origin.
class OriginPolicy {
 public:
  static constexpr std::string_view desktopOrigin = "zorvane-app://localhost";

  explicit OriginPolicy(const std::vector<std::string>& extraOrigins);

  // Whether a request with this Origin header to this Host header is allowed. A request without
  // an Origin (not from a browser page) is allowed.
  bool allows(std::string_view origin, std::string_view host) const;

 private:
  std::set<std::string, std::less<>> origins_;
};

}  // namespace zorvane::http
