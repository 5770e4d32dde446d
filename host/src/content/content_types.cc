/*
 * Picks the MIME type for a served file. A fixed extension table is tried first. Only when the
 * file's name has no listed extension does GIO guess from the name and the body bytes, with
 * application/octet-stream as the last resort.
 */
#include "content/content_types.h"

#include <gio/gio.h>

#include <array>
#include <memory>
#include <utility>

namespace zorvane::content {
namespace {

// Matched against the whole final extension and case-sensitively, so "app.min.js" uses ".js" while
// "LOGO.PNG" falls through to sniffing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kByExtension{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".mjs", "text/javascript"},
    {".css", "text/css"},
    {".json", "application/json"},
    {".png", "image/png"},
    {".ico", "image/vnd.microsoft.icon"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".svg", "image/svg+xml"},
    {".wasm", "application/wasm"},
    {".webmanifest", "application/manifest+json"},
    {".txt", "text/plain"},
}};

std::string Sniff(std::string_view path, std::string_view body) {
  const std::string name(path);
  gboolean uncertain = FALSE;
  std::unique_ptr<gchar, decltype(&g_free)> guessed(
      g_content_type_guess(name.c_str(), reinterpret_cast<const guchar*>(body.data()), body.size(), &uncertain),
      g_free);
  std::unique_ptr<gchar, decltype(&g_free)> mime(g_content_type_get_mime_type(guessed.get()), g_free);
  return mime ? std::string(mime.get()) : "application/octet-stream";
}

}  // namespace

std::string ContentTypeFor(std::string_view path, std::string_view body) {
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  // A dot at position 0 marks a hidden name rather than an extension, so a file named just ".txt"
  // is sniffed instead of looked up.
  if (dot != std::string_view::npos && dot != 0) {
    const std::string_view extension = name.substr(dot);
    for (const auto& [known, type] : kByExtension) {
      if (extension == known) return std::string(type);
    }
  }
  return Sniff(name, body);
}

}  // namespace zorvane::content
