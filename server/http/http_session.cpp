/*
 * Drives one keep-alive HTTP connection as a chain of asynchronous steps. readNext arms a fresh
 * parser and timeout. onRead checks the target and then either answers directly (errors, CORS
 * preflight), hands a WebSocket upgrade off, or passes the request to the router. answer builds
 * the Beast response with CORS headers and logging, and onWrite reads the next request or closes
 * the connection. Each pending operation holds a shared_from_this pointer, which keeps the session
 * alive between steps.
 */
#include "http/http_session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/url/parse.hpp>

#include "core/log.h"

namespace zorvane::http {

namespace beast = boost::beast;
namespace beast_http = beast::http;
namespace net = boost::asio;
using namespace std::chrono_literals;

namespace {

std::string fieldOf(const beast_http::request<beast_http::string_body>& request,
                    beast_http::field field) {
  auto found = request.find(field);
  // An absent header reads as an empty string, which the origin policy and the router treat as not
  // sent.
  return found == request.end() ? std::string() : std::string(found->value());
}

// Splits the target into a decoded path and the raw query; false when it is not a valid
// origin-form target.
bool splitTarget(std::string_view target, std::string& path, std::string& query) {
  // path() yields the decoded path. Rejecting a NUL afterwards refuses targets such as "/a%00b",
  // which decode to an embedded zero byte.
  auto url = boost::urls::parse_origin_form(target);
  if (!url) return false;
  path = url->path();
  if (path.empty()) path = "/";
  if (url->has_query()) query = url->encoded_query();
  return path.find('\0') == std::string::npos;
}

}  // namespace

HttpSession::HttpSession(net::ip::tcp::socket&& socket, ServerContext& context,
                         WebSocketMailbox& mailbox)
    : stream_(std::move(socket)), context_(context), mailbox_(mailbox) {
  beast::error_code error;
  const auto peer = stream_.socket().remote_endpoint(error);
  // If the peer address cannot be read, client_ stays empty.
  if (!error) client_ = peer.address().to_string();
}

void HttpSession::start() {
  // Dispatching puts the first read on the socket's own executor, where every later handler of
  // this connection also runs.
  net::dispatch(stream_.get_executor(),
                beast::bind_front_handler(&HttpSession::readNext, shared_from_this()));
}

void HttpSession::readNext() {
  // A request_parser handles a single message, so each request gets a new one with its limits set
  // again.
  parser_.emplace();
  parser_->body_limit(maxBodyBytes);
  parser_->header_limit(16 * 1024);
  // The timer covers the whole read; on expiry the read fails and onRead takes the shutdown path.
  stream_.expires_after(60s);
  beast_http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&HttpSession::onRead, shared_from_this()));
}

void HttpSession::onRead(beast::error_code error, std::size_t) {
  const auto started = std::chrono::steady_clock::now();
  // An over-long body leaves the rest of the upload unread. A synthetic HTTP/1.1 request with
  // keep-alive off makes answer close the connection after the error is written.
  if (error == beast_http::error::body_limit) {
    Request request;
    request.version(11);
    request.keep_alive(false);
    return answer(request, Response::error(core::ApiError::invalidArgument(
                               "A request body is at most 16 MiB.")),
                  started);
  }
  // End of stream, timeouts and parse errors all end up here: the send side is shut down and no
  // new read is started, so the session is released once its last handler returns.
  if (error) {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    return;
  }
  Request request = parser_->release();

  std::string path, query;
  if (!splitTarget(request.target(), path, query)) {
    return answer(request, Response::error(core::ApiError::invalidArgument("Malformed request target.")),
                  started);
  }

  // Upgrades are checked before the method and must also pass the origin policy; the policy allows
  // a request that sends no Origin header.
  if (beast::websocket::is_upgrade(request)) {
    if (path != context_.webSocketPath) {
      return answer(request, Response::error(core::ApiError::notFound("No such route.")), started);
    }
    if (!context_.origins.allows(fieldOf(request, beast_http::field::origin),
                                 fieldOf(request, beast_http::field::host))) {
      core::logInfo("a listener connection from a foreign origin was refused");
      return answer(request, Response::error(core::ApiError::permissionDenied(
                                 "This origin may not open listener connections.")),
                    started);
    }
    return upgrade(std::move(request));
  }

  // Preflights never reach the router. answer adds Access-Control-Allow-Origin when the origin is
  // allowed.
  if (request.method() == beast_http::verb::options) {
    Response preflight;
    preflight.status = 204;
    preflight.contentType.clear();
    preflight.headers = {{"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
                         {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                         {"Access-Control-Max-Age", "600"}};
    return answer(request, std::move(preflight), started);
  }

  http::Request routed;
  routed.method = request.method();
  routed.path = std::move(path);
  routed.query = std::move(query);
  routed.authorization = fieldOf(request, beast_http::field::authorization);
  routed.contentType = fieldOf(request, beast_http::field::content_type);
  routed.client = client_;
  routed.body = std::move(request.body());
  // The cleared body leaves the kept request holding only headers, version and target for answer.
  request.body().clear();

  // The handler may answer from another thread; the answer comes back to this connection's
  // thread. The request is kept for its headers until then.
  auto kept = std::make_shared<Request>(std::move(request));
  // The router may call respond from any thread. Posting back to the stream's executor keeps all
  // stream access on the connection's own thread.
  auto respond = [self = shared_from_this(), kept, started](Response response) {
    net::post(self->stream_.get_executor(),
              [self, kept, started, response = std::move(response)]() mutable {
                self->answer(*kept, std::move(response), started);
              });
  };
  try {
    context_.router.dispatch(routed, std::move(respond));
  } catch (const std::exception& failure) {
    core::logWarning(std::string("a request handler failed: ") + failure.what());
    // Covers only exceptions thrown synchronously out of dispatch; respond has then been moved
    // into the router call.
    answer(*kept, Response::error(core::ApiError::internal("The request failed.")), started);
  }
}

void HttpSession::answer(const Request& request, Response response,
                         std::chrono::steady_clock::time_point started) {
  auto message = std::make_shared<beast_http::response<beast_http::string_body>>(
      static_cast<beast_http::status>(response.status), request.version());
  message->set(beast_http::field::server, "zorvane-server");
  if (!response.contentType.empty()) message->set(beast_http::field::content_type, response.contentType);
  for (const auto& [name, value] : response.headers) message->set(name, value);

  const std::string origin = fieldOf(request, beast_http::field::origin);
  // The origin is echoed only when the policy allows it. Vary: Origin is set either way, so caches
  // keep responses to different origins apart.
  if (!origin.empty() &&
      context_.origins.allows(origin, fieldOf(request, beast_http::field::host))) {
    message->set(beast_http::field::access_control_allow_origin, origin);
  }
  message->set(beast_http::field::vary, "Origin");

  const bool head = request.method() == beast_http::verb::head;
  message->body() = std::move(response.body);
  // prepare_payload runs before the body is cleared, so a HEAD answer carries the Content-Length a
  // GET would have had.
  message->prepare_payload();
  if (head) message->body().clear();
  message->keep_alive(request.keep_alive());

  context_.metrics.countResponse(response.status);
  // Server errors are logged even when debug logging is off. For example, 1234 microseconds gives
  // to_string(1.234) = "1.234000", which is cut to "1.2340 ms".
  if (core::logEnabled(core::LogLevel::debug) || response.status >= 500) {
    // The path only: a query may hold a reset code.
    std::string path;
    std::string query;
    splitTarget(request.target(), path, query);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - started).count();
    const std::string line = std::string(request.method_string()) + " " + path + " " +
                             std::to_string(response.status) + " " +
                             std::to_string(micros / 1000.0).substr(0, 6) + " ms";
    core::log(response.status >= 500 ? core::LogLevel::warning : core::LogLevel::debug, line);
  }

  const bool keepAlive = message->keep_alive();
  // async_write works on the message by reference, so this member holds it until onWrite releases
  // it.
  pendingResponse_ = message;
  beast_http::async_write(stream_, *message,
                          beast::bind_front_handler(&HttpSession::onWrite, shared_from_this(),
                                                    keepAlive));
}

void HttpSession::onWrite(bool keepAlive, beast::error_code error, std::size_t) {
  pendingResponse_.reset();
  if (error) return;
  if (!keepAlive) {
    beast::error_code ignored;
    stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    return;
  }
  // The next request is read only after this response is fully written, so responses leave in
  // request order.
  readNext();
}

void HttpSession::upgrade(Request request) {
  // The socket moves to the WebSocketSession. This HttpSession starts no further operation and
  // goes away once nothing holds it.
  auto session = std::make_shared<WebSocketSession>(stream_.release_socket(), context_.metrics,
                                                    mailbox_);
  // Registration happens before start, so shutdown can see the session from its first frame.
  if (context_.onWebSocket) context_.onWebSocket(session);
  session->start(std::move(request), context_.webSocketProtocol);
}

}  // namespace zorvane::http
