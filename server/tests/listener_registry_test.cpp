/*
 * Checks how ListenerRegistry routes a published commit to the message sinks of its connections.
 * Each sink is a CountingSink that keeps every OutgoingMessage, so a test can count deliveries and
 * parse head plus body back into JSON. Listeners are registered per connection under a listener
 * id, with a document path or a collection and an optional filter. A published commit names a
 * version and its changes, each with a path, a before state and an after state. The last test
 * checks requiredTerms, the index terms a filter must match.
 */
#include <gtest/gtest.h>

#include "store/listener_registry.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;

// Keeps every delivered message in arrival order, so the tests can count them and inspect the
// latest one with back().
class CountingSink final : public MessageSink {
 public:
  void send(OutgoingMessage message) override { messages.push_back(std::move(message)); }
  std::vector<OutgoingMessage> messages;
};

// Builds a document state from JSON text: the parsed object, its serialized form held in a shared
// pointer, and 1 as the last field.
DocumentState state(std::string_view text) {
  auto data = std::make_shared<const json::object>(json::parse(text).as_object());
  return {data, std::make_shared<const std::string>(json::serialize(*data)), 1};
}

TEST(ListenerRegistryTest, ACommitReachesOnlyTheListenersItAffects) {
  ListenerRegistry registry;
  std::vector<std::shared_ptr<CountingSink>> sinks;
  // 1,000 users, each listening to the songs they own or that are shared with them, and to one
  // session.
  for (int user = 0; user < 1000; ++user) {
    const std::string uid = "u" + std::to_string(user);
    auto sink = std::make_shared<CountingSink>();
    sinks.push_back(sink);
    // The loop index serves as the connection id, which removeConnection uses later.
    registry.addConnection(user, sink);
    registry.setCaller(user, {uid, ""});
    // Listener 1 matches songs owned by the user or shared with them, an "any" of two terms that
    // requiredTerms resolves into two index terms.
    registry.add(user, 1, {std::nullopt, "userSongs",
                           model::Filter::any({model::Filter::equals("userId", json::string(uid)),
                                               model::Filter::arrayContains("shareUserIds",
                                                                            json::string(uid))})});
    // Listener 2 follows one fixed document, so all 1,000 connections watch the same path.
    registry.add(user, 2, {model::DocumentPath{"sessions", "u0"}, "sessions", std::nullopt});
  }
  // 1,000 connections with two listeners each gives 2,000.
  EXPECT_EQ(registry.totalListeners(), 2000u);

  // u5 writes a song shared with u7: only u5 and u7 hear of it.
  registry.publish({10, {{{"userSongs", "u5:s1"}, {}, state(R"({"userId":"u5","shareUserIds":["u7"]})")}}});
  for (int user = 0; user < 1000; ++user) {
    // u5 matches through userId and u7 through shareUserIds, while the other 998 sinks get
    // nothing.
    EXPECT_EQ(sinks[user]->messages.size(), user == 5 || user == 7 ? 1u : 0u) << user;
  }

  // The session every user follows: one encoded body shared by all 1,000 messages.
  registry.publish({11, {{{"sessions", "u0"}, {}, state(R"({"title":"Song"})")}}});
  // Comparing body pointers, not contents, shows that the body was encoded once and shared by
  // every message.
  const auto& shared = sinks[0]->messages.back().body;
  for (int user = 0; user < 1000; ++user) {
    ASSERT_FALSE(sinks[user]->messages.empty());
    EXPECT_EQ(sinks[user]->messages.back().body.get(), shared.get());
  }
  // The head carries the per-listener part, here listener id 2, and together with the shared body
  // it forms one complete JSON message.
  const auto message = json::parse(sinks[3]->messages.back().head + *shared);
  EXPECT_EQ(message.at("id"), 2);
  EXPECT_EQ(message.at("changes").at(0).at("type"), "added");

  registry.removeConnection(3);
  // Removing connection 3 drops both of its listeners: 2000 - 2 = 1998.
  EXPECT_EQ(registry.totalListeners(), 1998u);
  registry.publish({12, {{{"sessions", "u0"}, state(R"({"title":"Song"})"), state(R"({"title":"Next"})")}}});
  // User 3 keeps only the message it had before removal, while user 4 now has two: the session's
  // add and this modification.
  EXPECT_EQ(sinks[3]->messages.size(), 1u);
  EXPECT_EQ(sinks[4]->messages.size(), 2u);
}

TEST(ListenerRegistryTest, ListenersWithoutAnIndexableConditionSeeEveryChangeOfTheirCollection) {
  ListenerRegistry registry;
  auto sink = std::make_shared<CountingSink>();
  registry.addConnection(1, sink);
  registry.add(1, 1, {std::nullopt, "variables", std::nullopt});
  registry.add(1, 2, {std::nullopt, "sessions",
                      model::Filter::any({model::Filter::equals("sessionName", json::string("abc")),
                                          model::Filter::equals("title", json::string("T"))})});
  registry.publish({5, {{{"variables", "flag"}, {}, state(R"({"value":true})")},
                        {{"sessions", "x"}, {}, state(R"({"sessionName":"zzz"})")},
                        {{"sessions", "y"}, state(R"({"sessionName":"zzz","title":"T"})"),
                         state(R"({"sessionName":"abc"})")}}});
  // Only two messages arrive, because change "x" matches neither branch of the sessions filter and
  // is not sent.
  ASSERT_EQ(sink->messages.size(), 2u);
  for (const auto& sent : sink->messages) {
    const auto message = json::parse(sent.head + *sent.body);
    const auto& changes = message.at("changes").as_array();
    ASSERT_EQ(changes.size(), 1u);
    if (message.at("id") == 1) EXPECT_EQ(changes[0].at("id"), "flag");
    else EXPECT_EQ(changes[0].at("type"), "modified");  // y matched before (title) and after (name)
  }
}

// requiredTerms yields the terms at least one of which every matching document must contain, or
// nothing when no such set exists.
TEST(ListenerRegistryTest, RequiredTermsCoverEveryMatchingDocument) {
  using model::Filter;
  const Filter byOwner = Filter::equals("userId", json::string("u1"));
  const Filter shared = Filter::arrayContains("shareUserIds", json::string("u1"));
  const Filter byPlaylist = Filter::equals("playlistId", json::string("p"));
  // The playlist equality alone covers every match of the conjunction, so one term is enough.
  EXPECT_EQ(requiredTerms(Filter::all({byPlaylist, Filter::any({byOwner, shared})}))->size(), 1u);
  EXPECT_EQ(requiredTerms(Filter::any({byOwner, shared}))->size(), 2u);
  // An empty "all" matches every document, so the "any" containing it has no covering term set.
  EXPECT_FALSE(requiredTerms(Filter::any({byOwner, Filter::all({})})));
}

}  // namespace
}  // namespace zorvane::store
