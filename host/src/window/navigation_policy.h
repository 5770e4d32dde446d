// Keeps the window on the interface: links that lead elsewhere open in the user's browser.
#pragma once

#include <webkit2/webkit2.h>

#include <string_view>

#include "components/opener.h"

namespace zorvane::window {

// What happens to a navigation or a new-window request.
enum class NavigationVerdict {
  kLoad,            // the content origin, about: and blob: URLs load in the view
  kOpenExternally,  // links the opener may open go to the user's browser or mail program
  kIgnore,          // anything else (file:, other private schemes, ...) is dropped
};

NavigationVerdict ClassifyNavigation(std::string_view uri);

// Applies ClassifyNavigation to the view's navigations and new-window requests, handing
// external links to `launcher`.
void KeepOnContentOrigin(WebKitWebView* view, components::UrlLauncher launcher);

}  // namespace zorvane::window
