// The external-link opener: hands links to the user's browser or mail program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "bridge/command_router.h"

namespace zorvane::components {

// True when `url` may be opened: it begins with "mailto:", "tel:", "http://" or "https://".
bool IsInOpenerScope(std::string_view url);

// Opens a URL with the user's default handler; returns an error text, empty on success.
using UrlLauncher = std::function<std::string(const std::string& url)>;

// The launcher of the desktop: the default application registered for the URL's scheme.
UrlLauncher DesktopUrlLauncher();

// Adds "plugin:opener|open_url": opens a URL inside the scope through `launcher`, refuses any
// other URL, and refuses naming a program to open it with.
void RegisterOpenerCommands(bridge::CommandRouter& router, UrlLauncher launcher);

}  // namespace zorvane::components
