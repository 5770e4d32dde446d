/*
 * Limits which URLs the page may open and opens allowed ones through an injectable UrlLauncher.
 * The desktop launcher passes them to GIO's default handler for the URL's scheme.
 */
#include "components/opener.h"

#include <gio/gio.h>

#include <array>

namespace zorvane::components {

bool IsInOpenerScope(std::string_view url) {
  static constexpr std::array<std::string_view, 4> kPrefixes = {"mailto:", "tel:", "http://", "https://"};
  for (auto prefix : kPrefixes) {
    if (url.starts_with(prefix)) return true;
  }
  return false;
}

UrlLauncher DesktopUrlLauncher() {
  return [](const std::string& url) -> std::string {
    GError* error = nullptr;
    // Success is the empty string, which the command reads as no error.
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return {};
    // Covers a failed launch that set no GError.
    std::string message = error ? error->message : "no program opens this link";
    g_clear_error(&error);
    return message;
  };
}

void RegisterOpenerCommands(bridge::CommandRouter& router, UrlLauncher launcher) {
  router.Add("opener", "open_url", [launcher = std::move(launcher)](const boost::json::object& args) {
    using bridge::CommandResult;
    const auto* url = bridge::TextArgument(args, "url");
    if (!url) return CommandResult::Error("open_url needs a url");
    // The scope check comes first, so an out-of-scope URL is refused with that reason even when
    // "with" is also given.
    if (!IsInOpenerScope(*url)) {
      return CommandResult::Error("not allowed to open " + std::string(*url) +
                                  ": only mailto:, tel:, http:// and https:// links are opened");
    }
    // The page may not choose which program runs; the user's default handler opens the link.
    if (const auto* with = args.if_contains("with"); with && !with->is_null()) {
      // Only a non-null "with" is refused. An explicit null is treated as absent.
      return CommandResult::Error("open_url does not open links with a named program");
    }
    if (const std::string error = launcher(std::string(*url)); !error.empty()) {
      return CommandResult::Error("cannot open " + std::string(*url) + ": " + error);
    }
    return CommandResult::Ok();
  });
}

}  // namespace zorvane::components
