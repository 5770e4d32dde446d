/*
 * Runs the admin socket. The constructor replaces any leftover socket file, binds a new one under
 * a 0077 umask so only the owner can connect, and starts an accept loop. Each accepted connection
 * reads one newline-ended request and hands it to the worker pool, where handle parses it and
 * calls setVariable; one JSON line is written back. request is the client side: it connects,
 * writes one line and reads one line back.
 */
#include "admin/admin_socket.h"

#include <sys/stat.h>

#include <boost/asio/post.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <boost/json.hpp>

#include "admin/variables.h"
#include "core/api_error.h"
#include "core/json.h"
#include "core/log.h"

namespace zorvane::admin {
namespace {

namespace net = boost::asio;
namespace json = boost::json;
using net::local::stream_protocol;

// Turns one request line into one answer line. An ApiError from parsing, the op check, the name or
// the commit becomes an error object instead of escaping.
std::string handle(store::DocumentStore& store, const std::string& line) {
  try {
    const auto request = core::parseObject(line);
    if (core::stringOr(request, "op") != "set-variable") {
      throw core::ApiError::invalidArgument("Unknown admin operation.");
    }
    const auto* value = request.if_contains("value");
    if (!value) throw core::ApiError::invalidArgument("A variable needs a \"value\".");
    return json::serialize(json::object{
        {"commitTime", setVariable(store, core::requireString(request, "name"), *value)}});
  } catch (const core::ApiError& error) {
    return json::serialize(json::object{{"error", {{"code", error.code()}, {"message", error.what()}}}});
  }
}

}  // namespace

AdminSocket::AdminSocket(net::io_context& io, net::thread_pool& workers,
                         store::DocumentStore& store, std::filesystem::path path)
    : workers_(workers), store_(store), path_(std::move(path)), acceptor_(io) {
  // A socket left by a server that crashed is in the way; the data directory lock says no other
  // server is running.
  std::filesystem::remove(path_);
  // The umask is narrowed only around bind, which creates the socket file, and is restored right
  // after so other files the process creates keep their usual mode.
  const mode_t previous = ::umask(0077);
  boost::system::error_code error;
  acceptor_.open(stream_protocol(), error);
  if (!error) acceptor_.bind(stream_protocol::endpoint(path_.string()), error);
  ::umask(previous);
  if (!error) acceptor_.listen(net::socket_base::max_listen_connections, error);
  // A failure in open, bind or listen leaves the server running without the admin socket; no
  // accept is started.
  if (error) {
    core::logWarning("the admin socket is not available: " + error.message());
    return;
  }
  acceptNext();
}

AdminSocket::~AdminSocket() { close(); }

void AdminSocket::close() {
  boost::system::error_code ignored;
  if (!acceptor_.is_open()) return;
  acceptor_.close(ignored);
  std::filesystem::remove(path_, ignored);
}

void AdminSocket::acceptNext() {
  acceptor_.async_accept([this](boost::system::error_code error, stream_protocol::socket socket) {
    if (error) return;
    // One short request per connection, answered from the workers (it waits for a commit).
    auto connection = std::make_shared<stream_protocol::socket>(std::move(socket));
    auto buffer = std::make_shared<std::string>();
    // The read stops at the first newline. A request longer than 1 MiB without one fails the read,
    // and the connection is dropped unanswered.
    net::async_read_until(*connection, net::dynamic_buffer(*buffer, 1 << 20), '\n',
                          [this, connection, buffer](boost::system::error_code readError, std::size_t length) {
      if (readError) return;
      // The shared_ptrs keep the socket, the request buffer and the answer string alive until the
      // write handler, which holds the last copies, has run.
      net::post(workers_, [this, connection, buffer, length] {
        auto answer = std::make_shared<std::string>(handle(store_, buffer->substr(0, length)) + "\n");
        net::async_write(*connection, net::buffer(*answer),
                         [connection, answer](boost::system::error_code, std::size_t) {});
      });
    });
    // Re-arming here, before the request is answered, lets other connections be accepted while
    // this one is read and handled.
    acceptNext();
  });
}

std::optional<std::string> AdminSocket::request(const std::filesystem::path& path,
                                                const std::string& line) {
  net::io_context io;
  stream_protocol::socket socket(io);
  boost::system::error_code error;
  socket.connect(stream_protocol::endpoint(path.string()), error);
  if (error) return std::nullopt;
  net::write(socket, net::buffer(line + "\n"), error);
  std::string answer;
  if (!error) net::read_until(socket, net::dynamic_buffer(answer), '\n', error);
  // A read error after some bytes arrived still yields what was read. Only a failed connect, or a
  // failed write or read with nothing read, gives nullopt.
  if (error && answer.empty()) return std::nullopt;
  return answer.substr(0, answer.find('\n'));
}

}  // namespace zorvane::admin
