#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>
#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace zorvane::testing_support {

namespace json = boost::json;

// One HTTP answer.
struct HttpAnswer {
  unsigned status = 0;
  std::string text;
  std::map<std::string, std::string> headers;  // lower-case names

  json::value body() const { return json::parse(text); }
  // The error code of a failure answer ("" when there is none).
  std::string errorCode() const;
};

// A small blocking HTTP/1.1 client over one keep-alive connection to 127.0.0.1.
class HttpClient {
 public:
  explicit HttpClient(unsigned short port) : port_(port) {}

  HttpAnswer post(const std::string& path, const std::string& body, const std::string& idToken = {},
                  const std::map<std::string, std::string>& headers = {});
  HttpAnswer post(const std::string& path, const json::value& body, const std::string& idToken = {}) {
    return post(path, json::serialize(body), idToken);
  }
  HttpAnswer request(boost::beast::http::verb method, const std::string& target,
                     const std::string& body = {},
                     const std::map<std::string, std::string>& headers = {});

 private:
  void connect();

  unsigned short port_;
  boost::asio::io_context io_;
  std::optional<boost::beast::tcp_stream> stream_;
  boost::beast::flat_buffer buffer_;
};

// A small blocking WebSocket client of /v1/store/listen.
class ListenClient {
 public:
  // Connects; `origin` is sent as the Origin header when not empty.
  explicit ListenClient(unsigned short port, const std::string& origin = {});

  void send(const json::value& message);
  void sendText(const std::string& text);
  // The next message, or nullopt when none comes within `timeout` or the connection is closed.
  std::optional<json::value> next(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The next message of type `t` (others of other types are skipped); throws when none comes.
  json::value expect(const std::string& t, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Whether the server has closed the connection, and with which code.
  bool closed() const { return closed_; }
  int closeCode() const { return closeCode_; }

 private:
  boost::asio::io_context io_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::beast::flat_buffer buffer_;
  bool reading_ = false;
  bool closed_ = false;
  int closeCode_ = 0;
  std::optional<boost::beast::error_code> result_;
};

// A signed-up user of the server under test.
struct TestUser {
  std::string uid;
  std::string email;
  std::string idToken;
  std::string refreshToken;
};

TestUser signUp(HttpClient& client, const std::string& email, const std::string& password = "secret1");

}  // namespace zorvane::testing_support
