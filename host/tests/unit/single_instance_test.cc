// Single instance over a real Unix socket in a private temporary folder.
#include "instance/single_instance.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace zorvane::instance {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder from mkdtemp. folder_ is an "app" subfolder that does not exist
// yet, so Acquire creates it unless the test does.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zorvane-instance-XXXXXX";
    // mkdtemp rewrites the XXXXXX in pattern in place; the result is copied into root_ before
    // pattern goes out of scope.
    root_ = mkdtemp(pattern);
    folder_ = root_ + "/app";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs the default main context until `done` or two seconds pass.
  template <typename Predicate>
  void IterateUntil(Predicate done) {
    // The hand-over arrives on the GLib default main context, so the test runs it without blocking
    // until the predicate holds or two seconds pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  }

  std::string root_;
  std::string folder_;
};

TEST_F(SingleInstanceTest, LaterLaunchesReachTheRunningInstance) {
  std::optional<LaunchRequest> received;
  // The first Acquire becomes the instance; it creates the folder with mode 0700 and keeps the
  // callback for later launches.
  auto first = SingleInstance::Acquire(folder_, {{"zorvane"}, "/"}, [&](LaunchRequest r) { received = r; });
  ASSERT_NE(first, nullptr);
  struct stat info {};
  ASSERT_EQ(stat(folder_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  const LaunchRequest later{{"zorvane", "zorvane://login/abc"}, "/home/musician"};
  // A second Acquire finds the running instance, sends it the request and returns null; the
  // request arrives only once the main context runs.
  EXPECT_EQ(SingleInstance::Acquire(folder_, later, [](LaunchRequest) { FAIL() << "must not become an instance"; }),
            nullptr);
  IterateUntil([&] { return received.has_value(); });
  EXPECT_EQ(received, later);

  // Destroying the instance deletes its socket file.
  first.reset();
  EXPECT_FALSE(fs::exists(folder_ + "/instance.sock")) << "the socket goes with the instance";
}

TEST_F(SingleInstanceTest, StaleSocketIsReplacedByTheNewInstance) {
  ASSERT_EQ(mkdir(folder_.c_str(), 0700), 0);
  {  // a socket left behind by a crashed instance: bound, never listening, closed
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (folder_ + "/instance.sock").c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  ::testing::internal::CaptureStderr();
  std::optional<LaunchRequest> received;
  // Acquire logs the refused connection, takes over the socket path and becomes the instance; the
  // next Acquire then reaches it.
  auto instance = SingleInstance::Acquire(folder_, {{"zorvane"}, "/"}, [&](LaunchRequest r) { received = r; });
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(log.find("single_instance failed to notify - launching normally: Connection refused"), std::string::npos)
      << log;

  EXPECT_EQ(SingleInstance::Acquire(folder_, {{"again"}, "/"}, [](LaunchRequest) {}), nullptr);
  IterateUntil([&] { return received.has_value(); });
  ASSERT_TRUE(received);
  EXPECT_EQ(received->args, std::vector<std::string>{"again"});
}

TEST_F(SingleInstanceTest, FolderOthersCanEnterIsNotUsed) {
  // A folder that others may enter makes Acquire skip listening. It still returns an instance, but
  // no socket is created, so later launches cannot reach it.
  ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
  ::testing::internal::CaptureStderr();
  auto instance = SingleInstance::Acquire(folder_, {{"zorvane"}, "/"}, [](LaunchRequest) {});
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(instance, nullptr) << "the program still runs, alone";
  EXPECT_NE(log.find("single_instance failed to listen to other processes - launching normally: "), std::string::npos)
      << log;
  EXPECT_FALSE(fs::exists(folder_ + "/instance.sock"));
}

TEST_F(SingleInstanceTest, MalformedHandOverIsLoggedAndIgnored) {
  int launches = 0;
  auto instance = SingleInstance::Acquire(folder_, {{"zorvane"}, "/"}, [&](LaunchRequest) { ++launches; });
  ASSERT_NE(instance, nullptr);
  // Connects directly and writes bytes that are not a launch message; the instance must log them
  // and keep listening.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (folder_ + "/instance.sock").c_str());
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(write(fd, "garbage", 7), 7);
  close(fd);

  ::testing::internal::CaptureStderr();
  // A proper launch after it shows the instance still listens, and that the garbage was skipped.
  EXPECT_EQ(SingleInstance::Acquire(folder_, {{"again"}, "/"}, [](LaunchRequest) {}), nullptr);
  // Stderr capture started before the proper launch because the decoding error is logged only when
  // the main context runs. launches stays 1 because the garbage never reached the callback.
  IterateUntil([&] { return launches > 0; });
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(launches, 1);
  EXPECT_NE(log.find("single_instance failed to be notified: the launch message is malformed"), std::string::npos)
      << log;
}

}  // namespace
}  // namespace zorvane::instance
