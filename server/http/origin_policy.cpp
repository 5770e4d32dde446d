#include "http/origin_policy.h"

namespace zorvane::http {

OriginPolicy::OriginPolicy(const std::vector<std::string>& extraOrigins)
    : origins_(extraOrigins.begin(), extraOrigins.end()) {
  origins_.emplace(desktopOrigin);
  for (std::string origin : extraOrigins) {
    // "https://example.org/" and "https://example.org" name one origin.
    while (origin.ends_with('/')) origin.pop_back();
    origins_.insert(std::move(origin));
  }
}

bool OriginPolicy::allows(std::string_view origin, std::string_view host) const {
  if (origin.empty()) return true;
  if (origins_.contains(origin)) return true;
  // Same origin: the page was served by this server under the address the browser used.
  const auto scheme = origin.find("://");
  return scheme != std::string_view::npos && !host.empty() && origin.substr(scheme + 3) == host &&
         (origin.starts_with("http://") || origin.starts_with("https://"));
}

}  // namespace zorvane::http
