// The private origin "zorvane-app://localhost/" from which the web view loads the interface.
#pragma once

#include <webkit2/webkit2.h>

#include "content/content_table.h"

namespace zorvane::content {

// The scheme, the origin's start URL, and the pattern that matches its pages.
inline constexpr char kContentScheme[] = "zorvane-app";
inline constexpr char kContentStartUrl[] = "zorvane-app://localhost/";
inline constexpr char kContentUrlPattern[] = "zorvane-app://localhost/*";

// Registers the scheme on `context` as secure and CORS-enabled (so storage, `fetch` and
// WebSocket work from it) and answers every request for host "localhost" from `table` with
// ResolveAsset. Requests for any other host fail. `table` must outlive `context`.
void RegisterContentOrigin(WebKitWebContext* context, const Table& table);

// True when `uri` lies on the content origin.
bool IsContentOriginUrl(const char* uri);

}  // namespace zorvane::content
