#include "load_clients.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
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

tcp::endpoint loopback(unsigned short port) { return {net::ip::make_address("127.0.0.1"), port}; }

http::request<http::string_body> makeRequest(unsigned short port, const std::string& path,
                                             std::string body, const std::string& idToken) {
  http::request<http::string_body> request{http::verb::post, path, 11};
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  request.set(http::field::content_type, "application/json");
  if (!idToken.empty()) request.set(http::field::authorization, "Bearer " + idToken);
  request.keep_alive(true);
  request.body() = std::move(body);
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
  net::io_context io;
  beast::tcp_stream stream(io);
  stream.connect(loopback(port));
  http::write(stream, makeRequest(port, path, body, idToken));
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response);
  if (status) *status = response.result_int();
  return response.body();
}

// One keep-alive connection of an HttpLoad.
struct HttpLoad::Session : std::enable_shared_from_this<Session> {
  HttpLoad& load;
  const Connection& connection;
  beast::tcp_stream stream;
  net::steady_timer pause;
  beast::flat_buffer buffer;
  http::request<http::string_body> request;
  http::response<http::string_body> response;
  std::uint64_t sequence = 0;

  Session(HttpLoad& owner, const Connection& spec)
      : load(owner), connection(spec), stream(owner.io_), pause(owner.io_) {}

  void start() {
    stream.async_connect(loopback(load.port_), [self = shared_from_this()](beast::error_code error) {
      if (error) return self->fail();
      self->send();
    });
  }
  void send() {
    if (load.stopping_) return;
    request = makeRequest(load.port_, connection.path, connection.body(sequence++), connection.idToken);
    http::async_write(stream, request, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->fail();
      self->response = {};
      http::async_read(self->stream, self->buffer, self->response,
                       [self](beast::error_code readError, std::size_t) {
                         if (readError) return self->fail();
                         if (self->response.result_int() == 200) ++self->load.completed_;
                         else ++self->load.failures_;
                         self->next();
                       });
    });
  }
  void next() {
    if (load.interval_.count() == 0) return send();
    pause.expires_after(load.interval_);
    pause.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error) self->send();
    });
  }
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
  io_.run_for(duration);
  const std::uint64_t done = completed_;
  // Let the requests in flight finish so that the server is idle for what follows.
  stopping_ = true;
  for (auto& session : sessions) session->pause.cancel();
  io_.run_for(std::chrono::seconds(5));
  return done;
}

// Shared state of a swarm: its io_context and the samples.
struct ListenerSwarm::Shared {
  unsigned short port;
  net::io_context io;
  std::vector<Listener> listeners;
  std::vector<std::shared_ptr<Session>> sessions;
  std::size_t nextToConnect = 0;
  std::size_t ready = 0;
  std::atomic<std::uint64_t> snapshots{0};
  std::mutex mutex;
  std::vector<double> latencies;
  std::thread thread;
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
};

// One listener connection.
struct ListenerSwarm::Session : std::enable_shared_from_this<Session> {
  Shared& shared;
  const Listener& spec;
  websocket::stream<beast::tcp_stream> ws;
  beast::flat_buffer buffer;
  std::string outgoing;
  bool ready = false;
  std::function<void()> onReady;

  Session(Shared& owner, const Listener& listener) : shared(owner), spec(listener), ws(owner.io) {}

  void start(std::function<void()> whenReady) {
    onReady = std::move(whenReady);
    beast::get_lowest_layer(ws).async_connect(loopback(shared.port), [self = shared_from_this()](beast::error_code error) {
      if (error) throw std::runtime_error("listener connect failed: " + error.message());
      self->ws.async_handshake("127.0.0.1", "/v1/store/listen", [self](beast::error_code handshakeError) {
        if (handshakeError) throw std::runtime_error("handshake failed: " + handshakeError.message());
        self->sendFirst();
      });
    });
  }
  void sendFirst() {
    outgoing = spec.authMessage.empty() ? spec.listenMessage : spec.authMessage;
    ws.async_write(net::buffer(outgoing), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return;
      if (self->spec.authMessage.empty()) return self->read();
      self->outgoing = self->spec.listenMessage;
      self->ws.async_write(net::buffer(self->outgoing), [self](beast::error_code, std::size_t) { self->read(); });
    });
  }
  void read() {
    ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return;
      self->received();
      self->read();
    });
  }
  void received() {
    const auto arrived = nowNanos();
    const auto data = buffer.data();
    const std::string_view text(static_cast<const char*>(data.data()), data.size());
    if (text.find("\"t\":\"snapshot\"") != std::string_view::npos) {
      if (!ready) {
        ready = true;
        onReady();
      } else {
        ++shared.snapshots;
        // Every change's "sent" time gives a sample.
        std::lock_guard lock(shared.mutex);
        for (auto at = text.find("\"sent\":"); at != std::string_view::npos;
             at = text.find("\"sent\":", at + 7)) {
          const std::int64_t sent = std::strtoll(text.data() + at + 7, nullptr, 10);
          shared.latencies.push_back((arrived - sent) / 1e6);
        }
      }
    }
    buffer.consume(buffer.size());
  }
};

ListenerSwarm::ListenerSwarm(unsigned short port, std::vector<Listener> listeners)
    : shared_(std::make_shared<Shared>()) {
  shared_->port = port;
  shared_->listeners = std::move(listeners);
}

ListenerSwarm::~ListenerSwarm() { stop(); }

void ListenerSwarm::connectAll() {
  Shared& shared = *shared_;
  constexpr std::size_t inFlight = 200;
  std::function<void()> connectNext = [&] {
    if (shared.nextToConnect >= shared.listeners.size()) return;
    auto session = std::make_shared<Session>(shared, shared.listeners[shared.nextToConnect++]);
    shared.sessions.push_back(session);
    session->start([&] {
      ++shared.ready;
      connectNext();
    });
  };
  for (std::size_t i = 0; i < inFlight; ++i) connectNext();
  while (shared.ready < shared.listeners.size()) {
    if (shared.io.run_one_for(std::chrono::seconds(30)) == 0) {
      throw std::runtime_error("listeners did not get their first snapshots");
    }
  }
}

void ListenerSwarm::startReceiving() {
  shared_->work.emplace(shared_->io.get_executor());
  shared_->io.restart();
  shared_->thread = std::thread([shared = shared_] { shared->io.run(); });
}

void ListenerSwarm::stop() {
  if (!shared_->thread.joinable()) return;
  shared_->work.reset();
  shared_->io.stop();
  shared_->thread.join();
}

std::uint64_t ListenerSwarm::snapshotsReceived() const { return shared_->snapshots.load(); }

std::vector<double> ListenerSwarm::takeLatencies() {
  std::lock_guard lock(shared_->mutex);
  return std::move(shared_->latencies);
}

}  // namespace zorvane::bench
