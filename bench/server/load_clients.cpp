/*
 * Generates loopback load for the server benchmark in three ways: one blocking POST, many
 * asynchronous keep-alive HTTP connections, and a swarm of WebSocket listeners that turn snapshot
 * timestamps into latencies. HttpLoad owns an io_context and builds one Session per Connection
 * spec. Each Session connects, then repeats write, read, optional pause and write again, counting
 * answers into its owner's completed_ and failures_, until run() sets stopping_. ListenerSwarm
 * keeps all its state in a Shared object held by shared_ptr, so the receiving thread can hold it
 * too. connectAll() must come first: it opens, upgrades and subscribes every socket, then
 * registers each with epoll, and only afterwards may startReceiving() poll them on a thread of its
 * own.
 */
#include "load_clients.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace zorvane::bench {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using net::ip::tcp;

namespace {

// Every connection goes to IPv4 loopback; only the port varies.
tcp::endpoint loopback(unsigned short port) { return {net::ip::make_address("127.0.0.1"), port}; }

http::request<http::string_body> makeRequest(unsigned short port, const std::string& path,
                                             std::string body, const std::string& idToken) {
  // The 11 is Beast's encoding of HTTP/1.1, which lets HttpLoad sessions reuse one connection for
  // many requests.
  http::request<http::string_body> request{http::verb::post, path, 11};
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  request.set(http::field::content_type, "application/json");
  // An empty token sends no Authorization header at all, so the request goes unauthenticated.
  if (!idToken.empty()) request.set(http::field::authorization, "Bearer " + idToken);
  request.keep_alive(true);
  request.body() = std::move(body);
  // Sets Content-Length from the body, so the server can find the end of each request on a
  // kept-alive connection.
  request.prepare_payload();
  return request;
}

}  // namespace

std::int64_t nowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string post(unsigned short port, const std::string& path, const std::string& body,
                 const std::string& idToken, unsigned* status) {
  // A fresh io_context and connection for every call. The synchronous Beast calls below throw
  // system_error on failure, and that error reaches the caller.
  net::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(loopback(port));
  http::write(stream, makeRequest(port, path, body, idToken));
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  // `status` is optional. Non-200 answers are returned like any other rather than thrown.
  if (status) *status = response.result_int();
  return response.body();
}

// One keep-alive connection of an HttpLoad.
struct HttpLoad::Session : std::enable_shared_from_this<Session> {
  HttpLoad& load;
  // This refers to an element of load.connections_, which is never changed while sessions run.
  const Connection& connection;
  beast::tcp_stream stream;
  net::steady_timer pause;
  beast::flat_buffer buffer;
  // A member, not a local, because async_write still reads it after send() has returned.
  http::request<http::string_body> request;
  http::response<http::string_body> response;
  // Numbers the bodies: the first request gets n = 0, the next n = 1, and so on.
  std::uint64_t sequence = 0;

  Session(HttpLoad& owner, const Connection& spec)
      : load(owner), connection(spec), stream(owner.io_), pause(owner.io_) {}

  void start() {
    // Each handler captures shared_from_this, so the session stays alive while any of its
    // operations is pending.
    stream.async_connect(loopback(load.port_), [self = shared_from_this()](beast::error_code error) {
      // A failed connect counts once and ends the session; nothing is retried.
      if (error) return self->fail();
      self->send();
    });
  }
  void send() {
    // Once run() has set stopping_, no new request starts, but the one in flight still completes.
    if (load.stopping_) return;
    request = makeRequest(load.port_, connection.path, connection.body(sequence++), connection.idToken);
    http::async_write(stream, request, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->fail();
      // Each read starts from an empty response, so no field or body of the previous answer
      // carries over.
      self->response = {};
      http::async_read(self->stream, self->buffer, self->response,
                       [self](beast::error_code readError, std::size_t) {
                         if (readError) return self->fail();
                         // Only status 200 counts as completed. Any other status counts as a
                         // failure but keeps the connection sending.
                         if (self->response.result_int() == 200) ++self->load.completed_;
                         else ++self->load.failures_;
                         self->next();
                       });
    });
  }
  void next() {
    // With a zero interval the next request goes out at once, so each connection has one request
    // outstanding at a time.
    if (load.interval_.count() == 0) return send();
    pause.expires_after(load.interval_);
    pause.async_wait([self = shared_from_this()](beast::error_code error) {
      // A cancelled wait, from run() stopping, arrives with an error and ends this session's loop
      // without counting a failure.
      if (!error) self->send();
    });
  }
  // Issues nothing further, so the session ends once the last handler holding it returns.
  void fail() { ++load.failures_; }
};

HttpLoad::HttpLoad(unsigned short port, std::vector<Connection> connections,
                   std::chrono::milliseconds interval)
    : port_(port), connections_(std::move(connections)), interval_(interval) {}

HttpLoad::~HttpLoad() = default;

std::uint64_t HttpLoad::run(std::chrono::milliseconds duration) {
  std::vector<std::shared_ptr<Session>> sessions;
  for (const auto& connection : connections_) {
    sessions.push_back(std::make_shared<Session>(*this, connection));
    sessions.back()->start();
  }
  // run_for returns after `duration` even though sessions still have work. completed_ read at that
  // moment is the figure returned.
  io_.run_for(duration);
  const std::uint64_t done = completed_;
  // Let the requests in flight finish so that the server is idle for what follows.
  stopping_ = true;
  // Sessions waiting out an interval stop at once instead of sending one more request.
  for (auto& session : sessions) session->pause.cancel();
  // Gives the outstanding reads up to 5 s to finish. They still add to completed_ but not to
  // `done`.
  io_.run_for(std::chrono::seconds(5));
  return done;
}

// One listener connection of the swarm: a non-blocking socket read through epoll, with the
// WebSocket framing done by hand (server frames are never masked), so that the client spends as
// little processor time per message as it can and the figures show the server.
struct ListenerSwarm::Connection {
  // Stays -1 until connectAll opens the socket; the Shared destructor closes only descriptors that
  // are not negative.
  int fd = -1;
  // Holds bytes read but not yet part of a whole frame; parse() erases what it consumes.
  std::string input;
  std::string message;  // a text message being assembled from fragments
  // Set by the first snapshot, which is the initial state and gives no latency sample.
  bool ready = false;
};

struct ListenerSwarm::Shared {
  unsigned short port;
  std::vector<Listener> listeners;
  std::vector<Connection> connections;
  int epoll = -1;
  // Counts connections that have had their first snapshot. Only pollOnce callers change it, and
  // connectAll does that before the receiving thread exists.
  std::size_t ready = 0;
  // Atomic because snapshotsReceived() reads it from another thread while the receiving thread
  // increments it.
  std::atomic<std::uint64_t> snapshots{0};
  std::atomic<bool> stopping{false};
  // Guards `latencies` between received() on the receiving thread and takeLatencies().
  std::mutex mutex;
  std::vector<double> latencies;
  std::thread thread;

  ~Shared() {
    for (auto& connection : connections) {
      if (connection.fd >= 0) close(connection.fd);
    }
    if (epoll >= 0) close(epoll);
  }

  void received(Connection& connection, std::string_view text) {
    // Arrival is stamped before any scanning, so the string search does not count in the latency.
    const auto arrived = nowNanos();
    // A substring match, not a JSON parse; any text without the snapshot marker is ignored.
    if (text.find("\"t\":\"snapshot\"") == std::string_view::npos) return;
    if (!connection.ready) {
      connection.ready = true;
      ++ready;
      return;
    }
    ++snapshots;
    std::lock_guard lock(mutex);
    // One snapshot can carry several "sent" fields, and each one gives a sample. The search
    // resumes 7 characters on, the length of "sent" with its quotes and colon.
    for (auto at = text.find("\"sent\":"); at != std::string_view::npos; at = text.find("\"sent\":", at + 7)) {
      // Reads the digits right after the colon. Example: sent 1500000 and arrival 2500000 give
      // (2500000 − 1500000) / 1e6 = 1.0 ms.
      const std::int64_t sent = std::strtoll(text.data() + at + 7, nullptr, 10);
      latencies.push_back((arrived - sent) / 1e6);
    }
  }

  // Takes every whole frame out of the connection's input.
  void parse(Connection& connection) {
    // `at` walks from frame to frame; every frame needs at least the two header bytes.
    std::size_t at = 0;
    const auto& in = connection.input;
    while (in.size() - at >= 2) {
      const auto byte0 = static_cast<unsigned char>(in[at]);
      // The low seven bits give the length. A value of 126 means a 16-bit length follows, and 127
      // means a 64-bit length follows.
      std::uint64_t length = static_cast<unsigned char>(in[at + 1]) & 0x7F;
      std::size_t header = 2;
      if (length == 126) {
        if (in.size() - at < 4) break;
        // Big-endian: the bytes 0x01 0x2C give 300.
        length = (std::uint64_t(static_cast<unsigned char>(in[at + 2])) << 8) |
                 static_cast<unsigned char>(in[at + 3]);
        header = 4;
      } else if (length == 127) {
        if (in.size() - at < 10) break;
        length = 0;
        for (int i = 0; i < 8; ++i) length = (length << 8) | static_cast<unsigned char>(in[at + 2 + i]);
        header = 10;
      }
      // An incomplete frame stops the loop and its bytes wait for the next read. A 300-byte
      // payload with a 4-byte header needs 304 bytes.
      if (in.size() - at < header + length) break;
      const std::string_view payload(in.data() + at + header, length);
      // Opcode 1 is text and 0 is a continuation. Frames with any other opcode are stepped over by
      // their length and get no reply.
      const int opcode = byte0 & 0x0F;
      const bool last = byte0 & 0x80;
      if (opcode == 1 || opcode == 0) {
        // A message in a single frame is handed over straight from the input buffer, without
        // copying.
        if (last && connection.message.empty()) {
          received(connection, payload);
        } else {
          connection.message.append(payload);
          if (last) {
            received(connection, connection.message);
            connection.message.clear();
          }
        }
      }
      at += header + length;
    }
    // Consumed bytes are erased once after the loop, so a read holding many frames costs only one
    // shift.
    connection.input.erase(0, at);
  }

  // A timeout of 0 checks the sockets without waiting.
  void pollOnce(int timeoutMs) {
    epoll_event events[512];
    const int count = epoll_wait(epoll, events, 512, timeoutMs);
    char buffer[65536];
    for (int i = 0; i < count; ++i) {
      // data.u32 is the index set in connectAll, so `connections` must not be resized once sockets
      // are registered.
      Connection& connection = connections[events[i].data.u32];
      for (;;) {
        const ssize_t length = read(connection.fd, buffer, sizeof buffer);
        if (length <= 0) break;
        connection.input.append(buffer, length);
        // A short read means the socket is drained for now. The registration is level-triggered,
        // so anything left over is reported by the next wait.
        if (length < static_cast<ssize_t>(sizeof buffer)) break;
      }
      parse(connection);
    }
  }
};

namespace {

// A client frame (masked, with a zero key as the protocol allows).
std::string clientFrame(const std::string& text) {
  // 0x81 is a final text frame.
  std::string frame(1, '\x81');
  if (text.size() < 126) {
    // 0x80 sets the mask bit, which client frames must carry; lengths below 126 fit in the seven
    // bits.
    frame += static_cast<char>(0x80 | text.size());
  } else {
    // 126 announces a 16-bit big-endian length in the next two bytes.
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>(text.size() >> 8);
    frame += static_cast<char>(text.size() & 0xFF);
  }
  // The four mask key bytes follow the length.
  frame.append(4, '\0');
  return frame + text;
}

// Loops over partial writes on a blocking socket. A write of zero or an error throws, and the
// exception leaves connectAll.
void writeAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t length = write(fd, bytes.data() + sent, bytes.size() - sent);
    if (length <= 0) throw std::runtime_error("write to the server failed");
    sent += length;
  }
}

// Connects and upgrades one blocking socket.
int openListener(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("listener connect failed");
  }
  const int one = 1;
  // Disables Nagle's algorithm so that small frames go out without delay.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  writeAll(fd, "GET /v1/store/listen HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
               "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
               "Sec-WebSocket-Version: 13\r\n\r\n");
  std::string answer;
  char c;
  while (!answer.ends_with("\r\n\r\n") && read(fd, &c, 1) == 1) answer += c;
  // Looks for status 101, Switching Protocols, anywhere in the answer.
  if (answer.find(" 101 ") == std::string::npos) throw std::runtime_error("upgrade refused: " + answer);
  return fd;
}

}  // namespace

ListenerSwarm::ListenerSwarm(unsigned short port, std::vector<Listener> listeners)
    : shared_(std::make_shared<Shared>()) {
  shared_->port = port;
  shared_->listeners = std::move(listeners);
  // epoll_create1 gives -1 on failure, which the Shared destructor skips.
  shared_->epoll = epoll_create1(EPOLL_CLOEXEC);
}

// Joins the receiving thread. Destroying a std::thread that is still joinable would call
// std::terminate.
ListenerSwarm::~ListenerSwarm() { stop(); }

void ListenerSwarm::connectAll() {
  Shared& shared = *shared_;
  // Sized once, before any registration, because the epoll data holds indexes into this vector.
  shared.connections.resize(shared.listeners.size());
  for (std::size_t i = 0; i < shared.listeners.size(); ++i) {
    Connection& connection = shared.connections[i];
    connection.fd = openListener(shared.port);
    const Listener& listener = shared.listeners[i];
    std::string frames;
    if (!listener.authMessage.empty()) frames += clientFrame(listener.authMessage);
    frames += clientFrame(listener.listenMessage);
    writeAll(connection.fd, frames);
    // The socket is made non-blocking only after the handshake and the first frames have been
    // written with blocking calls.
    fcntl(connection.fd, F_SETFL, fcntl(connection.fd, F_GETFL) | O_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u32 = static_cast<std::uint32_t>(i);
    epoll_ctl(shared.epoll, EPOLL_CTL_ADD, connection.fd, &event);
    if (i % 256 == 255) shared.pollOnce(0);  // take in the first snapshots as they come
  }
  // The 60-second deadline is checked between polls of at most 100 ms, so a stall throws soon
  // after it passes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (shared.ready < shared.listeners.size()) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("listeners did not get their first snapshots");
    }
    shared.pollOnce(100);
  }
}

void ListenerSwarm::startReceiving() {
  // The lambda holds its own copy of the shared_ptr, which keeps Shared alive while the thread
  // runs.
  shared_->thread = std::thread([shared = shared_] {
    while (!shared->stopping) shared->pollOnce(20);
  });
}

void ListenerSwarm::stop() {
  // Returns at once if receiving never started or has already stopped, so the destructor can call
  // stop() again.
  if (!shared_->thread.joinable()) return;
  // The loop checks `stopping` after each poll, so join waits about one 20 ms poll plus its
  // processing.
  shared_->stopping = true;
  shared_->thread.join();
}

std::uint64_t ListenerSwarm::snapshotsReceived() const { return shared_->snapshots.load(); }

std::vector<double> ListenerSwarm::takeLatencies() {
  std::lock_guard lock(shared_->mutex);
  // Takes the samples under the mutex so the receiving thread cannot append during the move.
  // Calling it after stop() gives the complete set.
  return std::move(shared_->latencies);
}

}  // namespace zorvane::bench
