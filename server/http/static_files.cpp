/*
 * Maps a request path to a file under the root, or to index.html when none is found, reads it
 * whole into the response, and sets type and cache headers. resolve refuses paths that could climb
 * out of the root, and serve bases the cache policy on whether the real file was found.
 */
#include "http/static_files.h"

#include <fstream>
#include <sstream>

namespace zorvane::http {
namespace {

// Exact, case-sensitive match on the last extension only: "app.min.js" gives ".js", while
// "LOGO.PNG" falls through to application/octet-stream.
std::string_view contentTypeOf(const std::filesystem::path& file) {
  static const std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json; charset=utf-8"},
  };
  const std::string extension = file.extension().string();
  for (const auto& [suffix, type] : types) {
    if (extension == suffix) return type;
  }
  return "application/octet-stream";
}

// The file under root named by the request path, when the path stays inside root.
std::optional<std::filesystem::path> resolve(const std::filesystem::path& root,
                                             const std::string& path) {
  std::filesystem::path relative;
  // Index 0 is skipped, since the path is taken to begin with '/'.
  std::size_t start = 1;
  // The <= lets a trailing '/' produce a final empty segment; an empty path skips the loop and
  // resolves to the root itself.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string segment = path.substr(start, end - start);
    // Any ".." rejects the whole path instead of being resolved, so no segment can climb above the
    // root.
    if (segment == ".." || segment.find('\0') != std::string::npos ||
        segment.find('\\') != std::string::npos) {
      return std::nullopt;
    }
    // Empty and "." segments are dropped, so "/assets//./app.js" becomes assets/app.js.
    if (!segment.empty() && segment != ".") relative /= segment;
    start = end + 1;
  }
  return root / relative;
}

bool isRegularFile(const std::filesystem::path& file) {
  std::error_code error;
  // The error_code overload turns a missing or unreadable path into false instead of throwing.
  return std::filesystem::is_regular_file(file, error);
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) : root_(std::move(root)) {}

Response StaticFiles::serve(const Request& request) const {
  auto file = resolve(root_, request.path);
  const bool found = file && isRegularFile(*file);
  // Unknown paths, rejected ones and directories (including "/") all get index.html, so a browser
  // route such as /songs/42 loads the application.
  if (!found) file = root_ / "index.html";
  std::ifstream in(*file, std::ios::binary);
  // Reached only when index.html itself cannot be opened.
  if (!in) return Response::error(core::ApiError::notFound("No such file."));
  std::ostringstream content;
  content << in.rdbuf();

  Response response;
  // The type comes from the file actually read, so a fallback is served as text/html.
  response.contentType = contentTypeOf(*file);
  response.body = std::move(content).str();
  // Built assets carry a content hash in their names and never change; everything else is
  // checked again on every load so that a new version shows at once.
  const bool hashedAsset = found && request.path.starts_with("/assets/");
  response.headers.emplace_back("Cache-Control", hashedAsset ? "public, max-age=31536000, immutable"
                                                             : "no-cache");
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  return response;
}

}  // namespace zorvane::http
