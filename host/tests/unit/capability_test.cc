// The main window's grant and the command router that enforces it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "bridge/capability.h"
#include "bridge/command_router.h"

namespace zorvane::bridge {
namespace {

// The grant is an exact list of "plugin:NAME|COMMAND" strings. The allowed samples cover every
// default set plus set_focus.
TEST(MainWindowCapability, GrantsTheDefaultSetsAndFocusOnly) {
  const Capability& grant = MainWindowCapability();
  // 95 commands of the five default sets, plus set_focus.
  EXPECT_EQ(grant.size(), 96u);
  for (const char* allowed : {"plugin:opener|open_url", "plugin:process|restart", "plugin:process|exit",
                              "plugin:event|listen", "plugin:event|unlisten", "plugin:window|set_focus",
                              "plugin:resources|close", "plugin:updater|check", "plugin:updater|download_and_install",
                              "plugin:deep-link|get_current", "plugin:window|is_maximized", "plugin:app|version"}) {
    EXPECT_TRUE(grant.Allows(allowed)) << allowed;
  }
  // Matching is on the exact string: a trailing space, upper case, a missing "plugin:" prefix and
  // the empty string are all refused. So are commands outside the sets, such as window close or fs
  // read_file.
  for (const char* refused : {"plugin:window|close", "plugin:window|set_size", "plugin:window|destroy",
                              "plugin:webview|create_webview", "plugin:fs|read_file", "plugin:shell|execute",
                              "plugin:deep-link|register", "plugin:opener|open_url ", "PLUGIN:opener|open_url",
                              "opener|open_url", ""}) {
    EXPECT_FALSE(grant.Allows(refused)) << refused;
  }
}

TEST(CommandRouter, RefusesUngrantedRunsGrantedAndReportsMissingHandlers) {
  // The router checks each invoked name against the grant it was built with. Handlers are added
  // per plugin and command, and Invoke takes the full "plugin:NAME|COMMAND" form.
  CommandRouter router(MainWindowCapability());
  int closes = 0;
  router.Add("window", "close", [&](const boost::json::object&) {
    ++closes;
    return CommandResult::Ok();
  });
  router.Add("app", "version", [](const boost::json::object&) { return CommandResult::Ok("2.1.0"); });
  router.Add("app", "name", [](const boost::json::object&) -> CommandResult { throw std::runtime_error("boom"); });

  // A handler for window close exists, but the grant check comes first, so the handler never runs
  // and closes stays 0.
  const CommandResult refused = router.Invoke("plugin:window|close", {});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "plugin:window|close is not allowed in the window main");
  EXPECT_EQ(closes, 0) << "a refused command must not run";

  const CommandResult version = router.Invoke("plugin:app|version", {});
  ASSERT_TRUE(version.ok);
  EXPECT_EQ(version.value, boost::json::value("2.1.0"));

  // Granted but with no handler added, the call fails with "not available in this build" rather
  // than "not allowed".
  const CommandResult missing = router.Invoke("plugin:updater|check", {});
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "plugin:updater|check is not available in this build");

  // An exception thrown by a handler is caught by Invoke and returned as "NAME failed: what()"
  // instead of escaping to the caller.
  const CommandResult failed = router.Invoke("plugin:app|name", {});
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error, "plugin:app|name failed: boom");
}

// 7 and 7.0 both give id 7. A negative number, a fraction, a numeric string or a missing key all
// give nullopt.
TEST(IdArgument, AcceptsWholeNonNegativeNumbersOnly) {
  const boost::json::object args = {{"a", 7}, {"b", 7.0}, {"c", -1}, {"d", 1.5}, {"e", "7"}};
  EXPECT_EQ(IdArgument(args, "a"), 7u);
  EXPECT_EQ(IdArgument(args, "b"), 7u);
  EXPECT_EQ(IdArgument(args, "c"), std::nullopt);
  EXPECT_EQ(IdArgument(args, "d"), std::nullopt);
  EXPECT_EQ(IdArgument(args, "e"), std::nullopt);
  EXPECT_EQ(IdArgument(args, "missing"), std::nullopt);
}

}  // namespace
}  // namespace zorvane::bridge
