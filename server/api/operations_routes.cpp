/*
 * Registers a fixed health answer and a metrics page that reads the shared counters and the
 * store's listener count at each request and writes them in Prometheus text format.
 */
#include "api/operations_routes.h"

#include <chrono>

namespace zorvane::api {

using boost::beast::http::verb;

void addOperationsRoutes(http::Router& router, Services& services) {
  router.add(verb::get, "/healthz", [](const http::Request&, http::Respond respond) {
    respond(http::Response::json({{"status", "ok"}}));
  });

  // Taken once when the routes are registered, so uptime counts from start-up rather than from the
  // first scrape.
  const auto started = std::chrono::steady_clock::now();
  router.add(verb::get, "/metrics", [&services, started](const http::Request&, http::Respond respond) {
    const auto& metrics = services.metrics;
    std::string text;
    auto add = [&](const char* name, const char* help, const char* type, auto value,
                   const std::string& labels = {}) {
      // HELP and TYPE lines appear once per metric family. Unlabelled metrics always get them; the
      // status-class family gets them only with its 2xx sample, which is written first.
      if (labels.empty() || labels.find("2xx") != std::string::npos) {
        text += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
      }
      text += name + labels + " " + std::to_string(value) + "\n";
    };
    // Writes samples such as zorvane_http_responses_total{class="4xx"} 3. metrics.requests is
    // indexed by the class digit, so it needs slots up to index 5.
    for (int statusClass = 2; statusClass <= 5; ++statusClass) {
      add("zorvane_http_responses_total", "HTTP responses by status class.", "counter",
          metrics.requests[statusClass].load(),
          "{class=\"" + std::to_string(statusClass) + "xx\"}");
    }
    add("zorvane_websockets_open", "Open listener connections.", "gauge",
        metrics.websocketsOpen.load());
    add("zorvane_websockets_opened_total", "Listener connections opened.", "counter",
        metrics.websocketsOpened.load());
    add("zorvane_websockets_too_slow_total",
        "Listener connections closed for falling too far behind.", "counter",
        metrics.websocketsTooSlow.load());
    add("zorvane_websocket_messages_sent_total", "Messages sent to listener connections.",
        "counter", metrics.messagesSent.load());
    add("zorvane_listeners_open", "Open listeners.", "gauge", services.store.listenerCount());
    add("zorvane_uptime_seconds", "Seconds since the server started.", "gauge",
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started)
            .count());
    http::Response response;
    response.contentType = "text/plain; version=0.0.4; charset=utf-8";
    response.body = std::move(text);
    respond(std::move(response));
  });
}

}  // namespace zorvane::api
