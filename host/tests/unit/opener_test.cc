// The external-link opener: its URL scope and its command.
#include "components/opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane::components {
namespace {

TEST(OpenerScope, AcceptsOnlyMailTelephoneAndWebLinks) {
  for (const char* url : {"https://example.com/", "http://127.0.0.1:8080/desktop-authorization", "mailto:band@example.com",
                          "tel:+420123456789", "https://", "mailto:"}) {
    EXPECT_TRUE(IsInOpenerScope(url)) << url;
  }
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "zorvane://login/abc", "zorvane-app://localhost/",
                          "ftp://example.com/", "HTTPS://example.com/", " https://example.com/", "httpx://example.com",
                          "data:text/html,hi", "/etc/passwd", ""}) {
    EXPECT_FALSE(IsInOpenerScope(url)) << url;
  }
}

TEST(OpenUrlCommand, LaunchesLinksInScopeAndRefusesTheRest) {
  bridge::CommandRouter router(bridge::MainWindowCapability());
  std::vector<std::string> launched;
  std::string launch_error;
  // The launcher stub records each URL it gets and returns launch_error; an empty string counts as
  // success.
  RegisterOpenerCommands(router, [&](const std::string& url) {
    launched.push_back(url);
    return launch_error;
  });

  EXPECT_TRUE(router.Invoke("plugin:opener|open_url", {{"url", "https://example.com/a"}}).ok);
  // A null "with" is accepted like an absent one, but naming an application in "with" is refused.
  EXPECT_TRUE(router.Invoke("plugin:opener|open_url", {{"url", "mailto:a@example.com"}, {"with", nullptr}}).ok);

  const auto file = router.Invoke("plugin:opener|open_url", {{"url", "file:///etc/passwd"}});
  EXPECT_FALSE(file.ok);
  EXPECT_NE(file.error.find("not allowed to open file:///etc/passwd"), std::string::npos) << file.error;
  EXPECT_FALSE(router.Invoke("plugin:opener|open_url", {{"url", "https://example.com/"}, {"with", "firefox"}}).ok);
  EXPECT_FALSE(router.Invoke("plugin:opener|open_url", {}).ok);
  // Only the two accepted URLs reached the launcher, so every refusal happens before launching.
  EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com/a", "mailto:a@example.com"}));

  launch_error = "no handler";
  // A launcher error comes back as "cannot open URL: error".
  const auto failed = router.Invoke("plugin:opener|open_url", {{"url", "tel:+420"}});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "cannot open tel:+420: no handler");
}

}  // namespace
}  // namespace zorvane::components
