#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <atomic>
#include <memory>
#include <vector>

namespace zorvane::http {

// One io_context per thread. A connection lives on one of them, so its handlers never run at the
// same time and need no strand, and work for many connections of one thread can be handed over
// in one go.
class IoPool {
 public:
  explicit IoPool(std::size_t threads);

  std::size_t size() const { return contexts_.size(); }
  boost::asio::io_context& at(std::size_t index) { return *contexts_[index]; }
  // For the acceptor, signals and other server-wide handlers.
  boost::asio::io_context& primary() { return *contexts_.front(); }
  // The context for the next connection, round robin.
  std::size_t next();

  // Runs every context, one on the calling thread and the others on threads of their own, until
  // stop(); then joins them.
  void run();
  void stop();

 private:
  using Guard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
  std::vector<std::unique_ptr<boost::asio::io_context>> contexts_;
  std::vector<Guard> guards_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace zorvane::http
