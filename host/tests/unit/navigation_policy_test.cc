#include "window/navigation_policy.h"

#include <gtest/gtest.h>

namespace zorvane::window {
namespace {

TEST(ClassifyNavigation, KeepsTheInterfaceAndSendsLinksToTheBrowser) {
  using enum NavigationVerdict;
  const std::vector<std::pair<const char*, NavigationVerdict>> cases = {
      {"zorvane-app://localhost/", kLoad},
      {"zorvane-app://localhost/song/abc?x=1", kLoad},
      {"about:blank", kLoad},
      {"blob:zorvane-app://localhost/4d3c", kLoad},
      {"https://example.com/terms", kOpenExternally},
      {"http://127.0.0.1:8080/desktop-authorization", kOpenExternally},
      {"mailto:band@example.com", kOpenExternally},
      {"zorvane-app://elsewhere/", kIgnore},
      {"zorvane-app://localhost.evil/", kIgnore},
      {"file:///home/user/song.txt", kIgnore},
      {"zorvane://login/abc", kIgnore},
  };
  for (const auto& [uri, verdict] : cases) EXPECT_EQ(ClassifyNavigation(uri), verdict) << uri;
}

}  // namespace
}  // namespace zorvane::window
