#pragma once

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorvane::bench {

// Nanoseconds on the steady clock: the benchmark writes it into documents and reads it back from
// the snapshots, so latency is measured within one process.
std::int64_t nowNanos();

// One blocking HTTP POST to 127.0.0.1 (a fresh connection); answers the body and sets `status`.
std::string post(unsigned short port, const std::string& path, const std::string& body,
                 const std::string& idToken, unsigned* status = nullptr);

// Many keep-alive HTTP connections, each sending POST requests one after another (or one per
// `interval`), all on one io_context thread.
class HttpLoad {
 public:
  struct Connection {
    std::string path;
    std::string idToken;
    // Makes the body of the connection's n-th request.
    std::function<std::string(std::uint64_t n)> body;
  };

  HttpLoad(unsigned short port, std::vector<Connection> connections,
           std::chrono::milliseconds interval = std::chrono::milliseconds(0));
  ~HttpLoad();

  // Sends for `duration`, then lets the requests in flight finish; answers the number of 200
  // answers received within `duration` (completed() counts the late ones too).
  std::uint64_t run(std::chrono::milliseconds duration);
  std::uint64_t completed() const { return completed_; }
  std::uint64_t failures() const { return failures_; }

 private:
  struct Session;
  boost::asio::io_context io_;
  unsigned short port_;
  std::vector<Connection> connections_;
  std::chrono::milliseconds interval_;
  std::uint64_t completed_ = 0;
  std::uint64_t failures_ = 0;
  bool stopping_ = false;
};

// Many WebSocket listeners of /v1/store/listen, read by one thread through epoll. Each
// optionally sends an auth message, then one listen message; every later snapshot's "sent" field
// (written by the benchmark) gives one latency sample.
class ListenerSwarm {
 public:
  struct Listener {
    std::string authMessage;  // empty: signed out
    std::string listenMessage;
  };

  ListenerSwarm(unsigned short port, std::vector<Listener> listeners);
  ~ListenerSwarm();

  // Connects every listener (a few hundred at a time) and waits for all initial snapshots.
  void connectAll();
  // Receives on a thread of its own until stop().
  void startReceiving();
  void stop();

  std::uint64_t snapshotsReceived() const;
  // Latencies in milliseconds, from the "sent" time to the snapshot's arrival.
  std::vector<double> takeLatencies();

 private:
  struct Connection;
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace zorvane::bench
