/*
 * Checks that a LaunchRequest, made of its arguments and working directory, comes back equal after
 * EncodeLaunchRequest and DecodeLaunchRequest. It also checks that empty, cut-short or differently
 * tagged messages decode to nothing, and how DebugList quotes arguments for the log.
 */
#include "instance/launch_request.h"

#include <gtest/gtest.h>

namespace zorvane::instance {
namespace {

TEST(LaunchRequest, SurvivesTheWire) {
  for (const LaunchRequest& request : {
           // Empty lists, empty strings, spaces and an invalid UTF-8 byte must all come back
           // unchanged.
           LaunchRequest{{"/usr/bin/zorvane", "zorvane://login/abc"}, "/home/musician"},
           LaunchRequest{{"zorvane"}, ""},
           LaunchRequest{{}, "/"},
           LaunchRequest{{"with space", "", "\xC4\x8D\xFF"}, "/tmp/x y"},
       }) {
    EXPECT_EQ(DecodeLaunchRequest(EncodeLaunchRequest(request)), request);
  }
}

TEST(LaunchRequest, RejectsForeignOrTruncatedMessages) {
  const std::string good = EncodeLaunchRequest({{"a", "b"}, "/"});
  EXPECT_FALSE(DecodeLaunchRequest(""));
  EXPECT_FALSE(DecodeLaunchRequest(good.substr(0, good.size() - 1)));
  // Explicit lengths keep the NUL separators inside these messages; a bare tag with no fields is
  // still refused.
  EXPECT_FALSE(DecodeLaunchRequest(std::string("other-tag\0/\0", 12)));
  EXPECT_FALSE(DecodeLaunchRequest(std::string("zorvane-launch-1\0", 17)));
}

TEST(DebugList, QuotesAndEscapesLikeTheSecondLaunchLine) {
  EXPECT_EQ(DebugList({"/usr/bin/zorvane", "zorvane://login/abc"}), R"(["/usr/bin/zorvane", "zorvane://login/abc"])");
  EXPECT_EQ(DebugList({}), "[]");
  EXPECT_EQ(DebugList({"say \"hi\"\\", "tab\tline\n", "bell\x07"}),
            R"(["say \"hi\"\\", "tab\tline\n", "bell\u{7}"])");
  EXPECT_EQ(DebugList({"bad\xFFutf8"}), "[\"bad\xEF\xBF\xBDutf8\"]");
}

}  // namespace
}  // namespace zorvane::instance
