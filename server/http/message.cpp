/*
 * Builds Response values for handlers. json serializes a value and passes the text to jsonText,
 * which keeps the default JSON content type. error nests an ApiError's code and message under
 * "error". html switches to an HTML content type and adds headers that restrict caching, framing,
 * referrers and loaded content.
 */
#include "http/message.h"

namespace zorvane::http {

Response Response::json(const boost::json::value& value, unsigned status) {
  return jsonText(boost::json::serialize(value), status);
}

Response Response::jsonText(std::string text, unsigned status) {
  Response response;
  response.status = status;
  response.body = std::move(text);
  return response;
}

Response Response::error(const core::ApiError& error) {
  // The HTTP status comes from the ApiError itself rather than a parameter, so the status and the
  // body's code come from one source.
  return json({{"error", {{"code", error.code()}, {"message", error.what()}}}}, error.status());
}

Response Response::html(std::string page, unsigned status) {
  Response response;
  response.status = status;
  response.contentType = "text/html; charset=utf-8";
  response.body = std::move(page);
  // The reset page carries a secret in its address: keep it out of caches, frames and referrers.
  response.headers = {{"Cache-Control", "no-store"},
                      {"Referrer-Policy", "no-referrer"},
                      {"X-Frame-Options", "DENY"},
                      {"Content-Security-Policy",
                       "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                       "frame-ancestors 'none'"}};
  return response;
}

}  // namespace zorvane::http
