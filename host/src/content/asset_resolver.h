// Maps a request path of the content origin to an embedded asset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/content_table.h"

namespace zorvane::content {

// The outcome of resolving one request path.
struct ResolvedAsset {
  const Asset* asset = nullptr;         // null only when the table lacks the start page too
  std::string served_path;              // the table key served, e.g. "/index.html"
  std::vector<std::string> debug_lines; // one line per fallback taken, in order
};

// Resolves `request_path` (the percent-encoded path of a content-origin URL, without query):
// drops one trailing "/", percent-decodes (invalid UTF-8 becomes U+FFFD), drops one leading "/",
// and reads the empty path as "index.html". A path P missing from the table is retried as
// "P.html", then "P/index.html", and finally answered with "index.html", each step adding a
// debug line. Every path therefore ends at the start page at worst.
ResolvedAsset ResolveAsset(const Table& table, std::string_view request_path);

// Decodes "%XX" escapes (malformed escapes stay as they are) and replaces every invalid UTF-8
// sequence of the result with U+FFFD, one per maximal invalid subpart.
std::string PercentDecodeLossy(std::string_view text);

}  // namespace zorvane::content
