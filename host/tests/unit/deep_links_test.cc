// Deep links and the event hub that carries them to the page.
#include "components/deep_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/event_hub.h"

namespace zorvane::components {
namespace {

// An event hub whose deliveries are recorded as (handler, message) pairs.
struct RecordingHub {
  // Declared before hub, so the vector already exists when hub is built. The callback stores each
  // (handler id, message) pair the hub would send to the page.
  std::vector<std::pair<std::uint64_t, boost::json::value>> delivered;
  EventHub hub{[this](std::uint64_t handler, const boost::json::value& message) {
    delivered.emplace_back(handler, message);
  }};
};

TEST(EventHub, DeliversToListenersOfTheEventUntilRemoved) {
  RecordingHub events;
  bridge::CommandRouter router(bridge::MainWindowCapability());
  events.hub.RegisterCommands(router);

  // Two listeners on one event and a third on another. Each successful listen returns an id in
  // value, which later serves as the eventId for unlisten.
  const auto first = router.Invoke("plugin:event|listen", {{"event", "deep-link://new-url"}, {"handler", 11}});
  const auto second = router.Invoke("plugin:event|listen", {{"event", "deep-link://new-url"}, {"handler", 12}});
  router.Invoke("plugin:event|listen", {{"event", "other"}, {"handler", 13}});
  ASSERT_TRUE(first.ok && second.ok);
  // A listen without a "handler" argument is refused.
  EXPECT_FALSE(router.Invoke("plugin:event|listen", {{"event", "x"}}).ok) << "a handler id is required";

  // Only listeners of the emitted event receive it, in the order they listened. Each message has
  // the form {"event": name, "id": the listen id, "payload": payload}.
  events.hub.Emit("deep-link://new-url", boost::json::array{"zorvane://login/abc"});
  ASSERT_EQ(events.delivered.size(), 2u);
  EXPECT_EQ(events.delivered[0].first, 11u);
  EXPECT_EQ(events.delivered[0].second, boost::json::parse(R"({"event":"deep-link://new-url","id":)" +
                                                           boost::json::serialize(first.value) +
                                                           R"(,"payload":["zorvane://login/abc"]})"));
  EXPECT_EQ(events.delivered[1].first, 12u);

  // Unlisten takes the event name and the id that listen returned; afterwards only handler 12
  // remains.
  ASSERT_TRUE(router.Invoke("plugin:event|unlisten", {{"event", "deep-link://new-url"}, {"eventId", first.value}}).ok);
  events.delivered.clear();
  events.hub.Emit("deep-link://new-url", boost::json::array{});
  ASSERT_EQ(events.delivered.size(), 1u);
  EXPECT_EQ(events.delivered[0].first, 12u);

  // Clear drops every listener at once, as when a new page replaces the old one.
  events.hub.Clear();
  events.delivered.clear();
  events.hub.Emit("deep-link://new-url", boost::json::array{});
  EXPECT_TRUE(events.delivered.empty()) << "a new page starts without the old page's listeners";
}

TEST(DeepLinks, FirstLaunchIsRecordedLaterLaunchesAreEmitted) {
  RecordingHub events;
  // The listener is registered directly on the hub, without going through the router, and before
  // DeepLinks exists.
  events.hub.Listen(std::string(kNewUrlEvent), 1);
  DeepLinks links({"zorvane"}, events.hub);
  bridge::CommandRouter router(bridge::MainWindowCapability());
  links.RegisterCommands(router);

  // Before any launch is recorded, get_current returns JSON null.
  EXPECT_EQ(router.Invoke("plugin:deep-link|get_current", {}).value, nullptr);
  // The first launch only stores its links for get_current and emits nothing, since no page could
  // have been listening yet.
  links.RecordLaunch({"/usr/bin/zorvane", "zorvane://login/first"});
  EXPECT_TRUE(events.delivered.empty());
  EXPECT_EQ(router.Invoke("plugin:deep-link|get_current", {}).value, boost::json::array{"zorvane://login/first"});

  links.DeliverLaunch({"/usr/bin/zorvane"});
  EXPECT_TRUE(events.delivered.empty()) << "a launch without links tells nobody";

  // Later launches pick out the links among the arguments: the program path and "--flag" are
  // skipped, order and spelling are kept, and the scheme matches regardless of case. All links go
  // into one event, and current() is replaced by them.
  links.DeliverLaunch({"/usr/bin/zorvane", "zorvane://open/x", "--flag", "ZORVANE://login/abc"});
  ASSERT_EQ(events.delivered.size(), 1u);
  EXPECT_EQ(events.delivered[0].second.at("payload"), (boost::json::array{"zorvane://open/x", "ZORVANE://login/abc"}));
  EXPECT_EQ(links.current(), (std::vector<std::string>{"zorvane://open/x", "ZORVANE://login/abc"}));
}

TEST(DeepLinks, RecognisesOnlyItsOwnSchemes) {
  const std::vector<std::string> args = {"zorvane://login/a", "zorvane:login", "zorvane-app://localhost/",
                                         "https://x/", "xzorvane://a", "zorvane://"};
  EXPECT_EQ(DeepLinks::LinksAmong(args, {"zorvane"}), (std::vector<std::string>{"zorvane://login/a", "zorvane://"}));
}

}  // namespace
}  // namespace zorvane::components
