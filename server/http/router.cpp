/*
 * Holds handlers in an exact (method, path) map and an ordered prefix list; dispatch tries the
 * exact map, then the prefixes, then the fallback for non-API GETs, and otherwise answers 404.
 */
#include "http/router.h"

namespace zorvane::http {

namespace beast_http = boost::beast::http;

void Router::add(beast_http::verb method, std::string path, Handler handler) {
  // A second handler for the same method and path replaces the first.
  exact_[{method, std::move(path)}] = std::move(handler);
}

void Router::addPrefix(beast_http::verb method, std::string prefix, Handler handler) {
  // Prefixes are tried in the order they were added, so the first one that matches wins, even when
  // a later one is longer.
  prefixes_.emplace_back(method, std::move(prefix), std::move(handler));
}

void Router::setFallback(Handler handler) { fallback_ = std::move(handler); }

void Router::dispatch(const Request& request, Respond respond) const {
  // HEAD is answered like GET; the connection leaves out the body.
  const auto method =
      request.method == beast_http::verb::head ? beast_http::verb::get : request.method;
  if (auto found = exact_.find({method, request.path}); found != exact_.end()) {
    return found->second(request, std::move(respond));
  }
  for (const auto& [verb, prefix, handler] : prefixes_) {
    if (verb == method && request.path.starts_with(prefix)) return handler(request, std::move(respond));
  }
  // Example: GET /v1/songs with no route gets 404, while GET /songs/42 reaches the fallback; /v1x
  // does not count as API.
  const bool api = request.path.starts_with("/v1/") || request.path == "/v1" ||
                   request.path == "/healthz" || request.path == "/metrics";
  if (!api && method == beast_http::verb::get && fallback_) {
    return fallback_(request, std::move(respond));
  }
  respond(Response::error(core::ApiError::notFound("No such route.")));
}

}  // namespace zorvane::http
