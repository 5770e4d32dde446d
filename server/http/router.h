#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "http/message.h"

namespace zorvane::http {

// Finds the handler of a request: exact paths first, then path prefixes, then the fallback (the
// web application's files) for GET and HEAD outside the API. Anything else under the API is
// answered 404 not-found.
class Router {
 public:
  void add(boost::beast::http::verb method, std::string path, Handler handler);
  // Requests whose path begins with `prefix` (the rest is the handler's to read).
  void addPrefix(boost::beast::http::verb method, std::string prefix, Handler handler);
  void setFallback(Handler handler);

  void dispatch(const Request& request, Respond respond) const;

 private:
  std::map<std::pair<boost::beast::http::verb, std::string>, Handler> exact_;
  std::vector<std::tuple<boost::beast::http::verb, std::string, Handler>> prefixes_;
  Handler fallback_;
};

}  // namespace zorvane::http
