/*
 * Checks that ContentTypeFor picks a MIME type from the path's extension when it knows one. When
 * it does not, the type comes from the body, which is recognised as a PNG signature, HTML or plain
 * text; a known extension wins even over an empty body.
 */
#include "content/content_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane::content {
namespace {

TEST(ContentTypeFor, UsesTheExtensionOrSniffsTheBody) {
  // The explicit length of 16 keeps the embedded NUL bytes, which would otherwise end the string
  // early.
  const std::string png_magic("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"/index.html", "<!doctype html>", "text/html"},
      {"/assets/index-3f9a.js", "export {}", "text/javascript"},
      {"/assets/index-3f9a.css", "body{}", "text/css"},
      {"/version.json", "{}", "application/json"},
      {"/logo.png", png_magic, "image/png"},
      {"/favicon.ico", "", "image/vnd.microsoft.icon"},
      {"/fonts/Inconsolata-Regular.woff", "wOFF", "font/woff"},
      {"/fonts/Inconsolata-Regular.woff2", "wOF2", "font/woff2"},
      // no known extension: the body decides
      {"/LICENSE", "Plain text, nothing else.\n", "text/plain"},
      {"/assets/picture.bin", png_magic, "image/png"},
      {"/.hidden", "<html><body></body></html>", "text/html"},
  };
  for (const auto& [path, body, type] : cases) EXPECT_EQ(ContentTypeFor(path, body), type) << path;
}

}  // namespace
}  // namespace zorvane::content
