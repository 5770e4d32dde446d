// The content type the content origin answers for a served file.
#pragma once

#include <string>
#include <string_view>

namespace zorvane::content {

// The MIME type for `path` by its extension (HTML, script, CSS, JSON, PNG, ICO, WOFF, WOFF2 and
// a few other web types); for any other extension the type is sniffed from `body`.
std::string ContentTypeFor(std::string_view path, std::string_view body);

}  // namespace zorvane::content
