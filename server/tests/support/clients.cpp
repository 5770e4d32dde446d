/*
 * Blocking test clients for a server on 127.0.0.1. HttpClient sends HTTP/1.1 requests over one
 * reused connection, reconnects when the server has closed it, and returns status, body and
 * lower-cased headers as an HttpAnswer. ListenClient opens a WebSocket to /v1/store/listen and
 * reads JSON messages with a timeout; a pending read carries over between calls, and the first
 * read error marks it closed and saves the close code. signUp creates an account through the HTTP
 * API and returns its id and tokens.
 */
#include "support/clients.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <stdexcept>

namespace zorvane::testing_support {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using net::ip::tcp;

// Returns "" for non-JSON text, for a non-object, or when there is no "error" object; otherwise
// the error's "code" string, and at() throws if it lacks one.
std::string HttpAnswer::errorCode() const {
  boost::system::error_code error;
  auto value = json::parse(text, error);
  if (error || !value.is_object()) return {};
  const auto* failure = value.as_object().if_contains("error");
  if (!failure || !failure->is_object()) return {};
  return std::string(failure->as_object().at("code").as_string());
}

void HttpClient::connect() {
  // Each connect builds a new stream, and the buffer is cleared so leftover bytes from the old
  // connection are never parsed as a new response.
  stream_.emplace(io_);
  stream_->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port_));
  buffer_.clear();
}

HttpAnswer HttpClient::post(const std::string& path, const std::string& body,
                            const std::string& idToken,
                            const std::map<std::string, std::string>& headers) {
  auto all = headers;
  // Works on a copy so the caller's map is untouched; a Content-Type the caller set is left as it
  // is.
  if (!idToken.empty()) all["Authorization"] = "Bearer " + idToken;
  if (!all.contains("Content-Type")) all["Content-Type"] = "application/json";
  return request(http::verb::post, path, body, all);
}

HttpAnswer HttpClient::request(http::verb method, const std::string& target, const std::string& body,
                               const std::map<std::string, std::string>& headers) {
  // Two attempts: the first may go out on a kept-alive connection the server has already closed.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!stream_) connect();
    // 11 selects HTTP/1.1.
    http::request<http::string_body> request{method, target, 11};
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
    for (const auto& [name, value] : headers) request.set(name, value);
    request.body() = body;
    request.prepare_payload();
    beast::error_code error;
    http::write(*stream_, request, error);
    // A server may answer and close before reading a body it refuses: read the answer anyway.
    const bool sent = !error;
    http::response<http::string_body> response;
    http::read(*stream_, buffer_, response, error);
    // The write failed but a response was still read: return its status and body without headers,
    // and drop the connection.
    if (!sent && !error) {
      stream_.reset();
      return {response.result_int(), response.body(), {}};
    }
    if (error) {
      stream_.reset();  // the server closed a kept-alive connection: try once more
      if (attempt == 0) continue;
      throw std::runtime_error("HTTP request failed: " + error.message());
    }
    HttpAnswer answer{response.result_int(), response.body(), {}};
    // Header names are lower-cased so lookups such as "content-type" work regardless of how the
    // server spelled them.
    for (const auto& field : response) {
      std::string name(field.name_string());
      for (char& c : name) c = static_cast<char>(std::tolower(c));
      answer.headers[name] = std::string(field.value());
    }
    // Drops the connection when the server will not keep it open, so the next request reconnects.
    if (!response.keep_alive()) stream_.reset();
    return answer;
  }
  // Each pass of the loop returns, retries or throws, so this is only reached if that changes.
  throw std::runtime_error("unreachable");
}

ListenClient::ListenClient(unsigned short port, const std::string& origin) : ws_(io_) {
  beast::get_lowest_layer(ws_).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
  // The decorator adds Origin only when one is given; the handshake throws if the server refuses,
  // as it does for a foreign origin.
  ws_.set_option(beast::websocket::stream_base::decorator([origin](beast::websocket::request_type& request) {
    if (!origin.empty()) request.set(http::field::origin, origin);
  }));
  ws_.handshake("127.0.0.1:" + std::to_string(port), "/v1/store/listen");
}

void ListenClient::send(const json::value& message) { sendText(json::serialize(message)); }

void ListenClient::sendText(const std::string& text) {
  ws_.text(true);
  ws_.write(net::buffer(text));
}

std::optional<json::value> ListenClient::next(std::chrono::milliseconds timeout) {
  if (closed_) return std::nullopt;
  // Only one async_read is ever in flight; reading_ marks it, and result_ stays empty until its
  // handler runs.
  if (!reading_) {
    reading_ = true;
    result_.reset();
    ws_.async_read(buffer_, [this](beast::error_code error, std::size_t) { result_ = error; });
  }
  // restart is needed because run_for leaves the context stopped after the previous call.
  io_.restart();
  io_.run_for(timeout);
  if (!result_) return std::nullopt;  // still waiting; the read stays pending for the next call
  reading_ = false;
  // Any read error counts as closed, and the close code is taken from the frame the server sent,
  // for example 1001 at shutdown.
  if (*result_) {
    closed_ = true;
    closeCode_ = ws_.reason().code;
    return std::nullopt;
  }
  std::string text = beast::buffers_to_string(buffer_.data());
  // The whole buffer is one message, and consuming it leaves the buffer empty for the next read.
  buffer_.consume(buffer_.size());
  return json::parse(text);
}

json::value ListenClient::expect(const std::string& t, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Each call to next gets only the time left, so skipped messages cannot stretch the total past
  // the timeout.
  while (std::chrono::steady_clock::now() < deadline) {
    auto message = next(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
    // A timeout or a closed connection ends the search early, and the exception below follows.
    if (!message) break;
    if (message->as_object().at("t") == t.c_str()) return *message;
  }
  throw std::runtime_error("no \"" + t + "\" message arrived");
}

TestUser signUp(HttpClient& client, const std::string& email, const std::string& password) {
  const auto answer = client.post("/v1/auth/signUp", json::object{{"email", email}, {"password", password}});
  // Any status other than 200 throws with the server's answer text, so callers can rely on the
  // fields below.
  if (answer.status != 200) throw std::runtime_error("sign-up failed: " + answer.text);
  const auto body = answer.body().as_object();
  return {std::string(body.at("user").at("uid").as_string()), email,
          std::string(body.at("idToken").as_string()), std::string(body.at("refreshToken").as_string())};
}

}  // namespace zorvane::testing_support
