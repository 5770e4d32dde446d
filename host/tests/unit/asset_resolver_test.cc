// The content origin's serving algorithm, over the embedded test pages.
#include "content/asset_resolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/asset_body.h"

namespace zorvane::content {
namespace {

// Builds the debug lines the resolver is expected to log for a missing path p, in the order it
// tries them: p.html, then p/index.html, then index.html. Only the first count lines are kept, and
// count must be 0 to 3. For example, Fallbacks("about", 1) stops after the .html line because
// /about.html exists.
std::vector<std::string> Fallbacks(const std::string& p, int count) {
  const std::vector<std::string> all = {
      "asset `" + p + "` not found; fallback to " + p + ".html",
      "asset `" + p + "` not found; fallback to " + p + "/index.html",
      "asset `" + p + "` not found; fallback to index.html",
  };
  return {all.begin(), all.begin() + count};
}

// One row of the table below: the raw request, the table path that must be served, and the exact
// debug lines expected on the way there.
struct Case {
  std::string request;
  std::string served;
  std::vector<std::string> debug_lines;
};

TEST(ResolveAsset, ServesTheExpectedFileWithTheExpectedLogLines) {
  // These are the UTF-8 bytes of U+FFFD, the character that stands in for each invalid byte run
  // after decoding.
  const std::string replacement = "\xEF\xBF\xBD";
  // An existing file logs nothing, with or without a trailing slash, and "/" or "" is served
  // /index.html directly. For a missing path, the logged name drops its leading and trailing
  // slash: "/song/4f2a/" logs "song/4f2a" in all three lines before index.html is served.
  const std::vector<Case> cases = {
      {"/", "/index.html", {}},
      {"", "/index.html", {}},
      {"/index.html", "/index.html", {}},
      {"/404.html", "/404.html", {}},
      {"/assets/chords/basic-chords.min.json", "/assets/chords/basic-chords.min.json", {}},
      {"/assets/chords/basic-chords.min.json/", "/assets/chords/basic-chords.min.json", {}},
      {"/settings", "/index.html", Fallbacks("settings", 3)},
      {"/song/4f2a/", "/index.html", Fallbacks("song/4f2a", 3)},
      {"/desktop-authorization", "/index.html", Fallbacks("desktop-authorization", 3)},
      {"/about", "/about.html", Fallbacks("about", 1)},
      {"/guide", "/guide/index.html", Fallbacks("guide", 2)},
      {"/guide/", "/guide/index.html", Fallbacks("guide", 2)},
      // percent-escapes: a space, and a Czech name in UTF-8
      {"/docs/read%20me.txt", "/docs/read me.txt", {}},
      {"/locales/%C4%8De%C5%A1tina.json", "/locales/\xC4\x8D" "e\xC5\xA1tina.json", {}},
      {"/%61bout.html", "/about.html", {}},
      // invalid UTF-8 after decoding becomes U+FFFD, then falls back like any missing path
      {"/%FF%FEx", "/index.html", Fallbacks(replacement + replacement + "x", 3)},
      // a malformed escape stays as written
      {"/bad%2", "/index.html", Fallbacks("bad%2", 3)},
      // no file system behind the table: climbing out is just another missing path
      {"/../index.html", "/index.html", Fallbacks("../index.html", 3)},
  };
  // ASSERT_NE leaves the whole test at the first null asset, so later rows go unchecked. Streaming
  // the request into each check names the failing row. Checking both served_path and asset->path
  // ties the reported path to the entry actually returned.
  for (const auto& c : cases) {
    const ResolvedAsset resolved = ResolveAsset(EmbeddedTable(), c.request);
    ASSERT_NE(resolved.asset, nullptr) << c.request;
    EXPECT_EQ(resolved.served_path, c.served) << c.request;
    EXPECT_EQ(resolved.asset->path, c.served) << c.request;
    EXPECT_EQ(resolved.debug_lines, c.debug_lines) << c.request;
  }
}

TEST(ResolveAsset, ErrorPageAndRoutesServeTheStartPageBytes) {
  // The start page's decompressed bytes are the reference: the error page and an unknown route
  // must decompress to the very same text.
  const std::string start = DecompressBody(*ResolveAsset(EmbeddedTable(), "/").asset);
  EXPECT_NE(start.find("Zorvane test page"), std::string::npos);
  EXPECT_EQ(DecompressBody(*ResolveAsset(EmbeddedTable(), "/404.html").asset), start);
  EXPECT_EQ(DecompressBody(*ResolveAsset(EmbeddedTable(), "/settings").asset), start);
}

// With no entries, every fallback is tried and logged (three lines), and the result carries a null
// asset instead of throwing.
TEST(ResolveAsset, EmptyTableLeavesNothingToServe) {
  const Table empty({}, {});
  const ResolvedAsset resolved = ResolveAsset(empty, "/settings");
  EXPECT_EQ(resolved.asset, nullptr);
  EXPECT_EQ(resolved.debug_lines.size(), 3u);
}

// Each maximal invalid subpart becomes one U+FFFD. C0 can never start a sequence, so %C0%AF gives
// two; a surrogate gives three, and a code point above U+10FFFF gives four. A truncated but valid
// prefix such as %E2%82 gives one. A bare "%" or a non-hex escape is copied as written, so "%%41"
// yields "%A".
TEST(PercentDecodeLossy, ReplacesEachMaximalInvalidSubpart) {
  const std::string r = "\xEF\xBF\xBD";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "plain"},
      {"%41%62c", "Abc"},
      {"%e2%82%ac", "\xE2\x82\xAC"},          // a whole euro sign, lower-case hex
      {"%E2%82", r},                          // truncated sequence: one replacement
      {"%E2%82x", r + "x"},
      {"%C0%AF", r + r},                      // overlong form
      {"%ED%A0%80", r + r + r},               // surrogate
      {"%F4%90%80%80", r + r + r + r},        // beyond U+10FFFF
      {"%", "%"},
      {"%%41", "%A"},
      {"%zz", "%zz"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(PercentDecodeLossy(input), expected) << input;
}

}  // namespace
}  // namespace zorvane::content
