#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/thread_pool.hpp>
#include <filesystem>
#include <optional>
#include <string>

#include "store/document_store.h"

namespace zorvane::admin {

// A Unix socket in the data directory (mode 0600) through which `zorvane-server admin` reaches a
// running server, so that an operator's change reaches open listeners like any other commit.
// One JSON request per line: {"op": "set-variable", "name": N, "value": V}; one JSON answer per
// line: {"commitTime": T} or {"error": {"code", "message"}}.
class AdminSocket {
 public:
  AdminSocket(boost::asio::io_context& io, boost::asio::thread_pool& workers,
              store::DocumentStore& store, std::filesystem::path path);
  ~AdminSocket();

  void close();

  // Sends one request to the server behind `path`; nullopt when no server listens there.
  static std::optional<std::string> request(const std::filesystem::path& path,
                                            const std::string& line);

 private:
  void acceptNext();

  boost::asio::thread_pool& workers_;
  store::DocumentStore& store_;
  std::filesystem::path path_;
  boost::asio::local::stream_protocol::acceptor acceptor_;
};

}  // namespace zorvane::admin
