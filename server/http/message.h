#pragma once

#include <boost/beast/http/verb.hpp>
#include <boost/json.hpp>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/api_error.h"

namespace zorvane::http {

// A request as the route handlers see it.
struct Request {
  boost::beast::http::verb method = boost::beast::http::verb::get;
  std::string path;    // percent-decoded, without the query
  std::string query;   // the raw query, without "?"
  std::string body;
  std::string authorization;
  std::string contentType;
  std::string client;  // the peer's IP address
};

// A response to send.
struct Response {
  unsigned status = 200;
  std::string contentType = "application/json; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  static Response json(const boost::json::value& value, unsigned status = 200);
  // A body that is already JSON text.
  static Response jsonText(std::string text, unsigned status = 200);
  // {"error": {"code", "message"}} with the code's status.
  static Response error(const core::ApiError& error);
  static Response html(std::string page, unsigned status = 200);
};

// Hands a response back to the connection; callable once, from any thread.
using Respond = std::function<void(Response)>;
using Handler = std::function<void(const Request&, Respond)>;

}  // namespace zorvane::http
