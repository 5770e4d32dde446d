#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/clients.h"
#include "support/server_process.h"
#include "temp_dir.h"

namespace zorvane::testing_support {

// One real server (fresh data directory, random port) shared by the tests of a suite.
class ServerSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    server_ = std::make_unique<ServerProcess>(dir_->path() / "data");
    server_->start();
  }
  static void TearDownTestSuite() {
    server_.reset();
    dir_.reset();
  }

  static ServerProcess& server() { return *server_; }
  static unsigned short port() { return server_->port(); }

 private:
  static inline std::unique_ptr<TempDir> dir_;
  static inline std::unique_ptr<ServerProcess> server_;
};

// A commit body of one write.
inline json::object oneWrite(const std::string& op, const std::string& path,
                             const json::object& data = {}) {
  json::object write{{"op", op}, {"path", path}};
  if (op != "delete") write["data"] = data;
  return {{"writes", json::array{write}}};
}

}  // namespace zorvane::testing_support
