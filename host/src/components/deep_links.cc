/*
 * Picks the arguments that are links of the program's schemes and keeps them as the current links.
 * RecordLaunch covers the first launch and DeliverLaunch later ones, with the latter also emitting
 * them through the event hub. The "get_current" command reads that same list.
 */
#include "components/deep_links.h"

#include <algorithm>
#include <cctype>

namespace zorvane::components {
namespace {

bool HasScheme(std::string_view url, std::string_view scheme) {
  if (url.size() < scheme.size() + 3 || url.substr(scheme.size(), 3) != "://") return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::vector<std::string> DeepLinks::LinksAmong(const std::vector<std::string>& args,
                                               const std::vector<std::string>& schemes) {
  std::vector<std::string> links;
  for (const auto& arg : args) {
    // An argument is kept once if any scheme matches, and arguments keep their order.
    if (std::any_of(schemes.begin(), schemes.end(), [&](const auto& s) { return HasScheme(arg, s); })) {
      links.push_back(arg);
    }
  }
  return links;
}

void DeepLinks::RecordLaunch(const std::vector<std::string>& args) {
  auto links = LinksAmong(args, schemes_);
  // A launch without links keeps the earlier links instead of clearing them.
  if (!links.empty()) current_ = std::move(links);
}

void DeepLinks::DeliverLaunch(const std::vector<std::string>& args) {
  auto links = LinksAmong(args, schemes_);
  if (links.empty()) return;
  current_ = std::move(links);
  // The whole list goes out as a JSON array of strings, not one event per link.
  events_.Emit(kNewUrlEvent, boost::json::value_from(current_));
}

void DeepLinks::RegisterCommands(bridge::CommandRouter& router) {
  router.Add("deep-link", "get_current", [this](const boost::json::object&) {
    // With no links yet, the reply carries no value rather than an empty array.
    if (current_.empty()) return bridge::CommandResult::Ok();
    return bridge::CommandResult::Ok(boost::json::value_from(current_));
  });
}

}  // namespace zorvane::components
