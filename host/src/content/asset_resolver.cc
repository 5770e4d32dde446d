/*
 * Turns a content-origin request path into a table lookup. The path is decoded, normalized and
 * tried against a fixed fallback chain that ends at the start page, and each fallback taken is
 * noted as a debug line.
 */
#include "content/asset_resolver.h"

#include <optional>

#include "sheet/utf8.h"

namespace zorvane::content {
namespace {

constexpr std::string_view kStartPage = "index.html";

std::optional<int> HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::string PercentDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two characters after '%'. For "%41" at i = 0, 2 < 3 holds and 4 × 16 + 1 =
    // 65 is added. A '%' too close to the end, or one followed by a non-hex digit, is copied as
    // is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = HexValue(text[i + 1]);
      const auto low = HexValue(text[i + 2]);
      if (high && low) {
        bytes += static_cast<char>(*high * 16 + *low);
        i += 2;
        continue;
      }
    }
    bytes += text[i];
  }
  return bytes;
}

const Asset* Lookup(const Table& table, std::string_view relative_path) {
  std::string key;
  key.reserve(relative_path.size() + 1);
  // Table keys start with "/", while the resolver works with paths that lack it.
  key += '/';
  key += relative_path;
  return table.Find(key);
}

}  // namespace

std::string PercentDecodeLossy(std::string_view text) { return sheet::toValidUtf8(PercentDecode(text)); }

ResolvedAsset ResolveAsset(const Table& table, std::string_view request_path) {
  // Only one literal trailing "/" is dropped, before decoding, so an encoded "%2F" at the end
  // stays.
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  std::string path = PercentDecodeLossy(request_path);
  // For example, "/docs/" becomes "/docs", then "docs", which is tried as "docs", "docs.html" and
  // "docs/index.html" before falling back to "index.html".
  if (path.starts_with('/')) path.erase(0, 1);
  if (path.empty()) path = kStartPage;

  ResolvedAsset result;
  // Each attempt overwrites asset and served_path, so the result describes the last candidate
  // tried.
  const auto serve = [&](const std::string& candidate) {
    result.asset = Lookup(table, candidate);
    result.served_path = "/" + candidate;
    return result.asset != nullptr;
  };
  if (serve(path)) return result;
  result.debug_lines.push_back("asset `" + path + "` not found; fallback to " + path + ".html");
  if (serve(path + ".html")) return result;
  result.debug_lines.push_back("asset `" + path + "` not found; fallback to " + path + "/index.html");
  if (serve(path + "/index.html")) return result;
  result.debug_lines.push_back("asset `" + path + "` not found; fallback to index.html");
  // When the start page is missing too, the result has a null asset and served_path "/index.html".
  serve(std::string(kStartPage));
  return result;
}

}  // namespace zorvane::content
