#include "http/io_pool.h"

#include <thread>

namespace zorvane::http {

IoPool::IoPool(std::size_t threads) {
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
    // Each context is run by one thread (other threads may still post to it).
    contexts_.push_back(std::make_unique<boost::asio::io_context>(1));
    guards_.emplace_back(contexts_.back()->get_executor());
  }
}

std::size_t IoPool::next() { return next_.fetch_add(1, std::memory_order_relaxed) % contexts_.size(); }

void IoPool::run() {
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < contexts_.size(); ++i) {
    threads.emplace_back([context = contexts_[i].get()] { context->run(); });
  }
  contexts_.front()->run();
  for (auto& thread : threads) thread.join();
}

void IoPool::stop() {
  guards_.clear();
  for (auto& context : contexts_) context->stop();
}

}  // namespace zorvane::http
