// The web view's process context: storage location and the content origin.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "content/content_table.h"

namespace zorvane::window {

// Creates the context for the program `app_id`. Unless `incognito`, local storage, IndexedDB
// and cookies persist in $XDG_DATA_HOME/<app_id> and caches live in $XDG_CACHE_HOME/<app_id>.
// The content origin answers from `content`.
WebKitWebContext* CreateWebContext(const std::string& app_id, bool incognito, const content::Table& content);

}  // namespace zorvane::window
