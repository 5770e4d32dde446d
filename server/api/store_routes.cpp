/*
 * Registers the document routes. Each one parses its body and resolves the caller on the network
 * thread inside answerNow, so a bad body or token is answered at once. Get and query then run on
 * the workers. Commit hands the write to the store and answers from its completion callback.
 */
#include "api/store_routes.h"

#include "core/json.h"
#include "core/time.h"

namespace zorvane::api {

namespace json = boost::json;
using boost::beast::http::verb;

void addStoreRoutes(http::Router& router, Services& services) {
  router.add(verb::post, "/v1/store/get", [&services](const http::Request& request, http::Respond respond) {
    answerNow(respond, [&] {
      const auto body = core::parseObject(request.body);
      std::string path = core::requireString(body, "path");
      store::Caller caller = callerOf(request, services.accounts);
      answerFromWorkers(services, respond, [&services, caller, path] {
        // store.get returns JSON text, which is spliced in unparsed to give {"doc": ...}.
        return http::Response::jsonText("{\"doc\":" + services.store.get(caller, path) + "}");
      });
    });
  });

  router.add(verb::post, "/v1/store/query", [&services](const http::Request& request, http::Respond respond) {
    answerNow(respond, [&] {
      const auto body = core::parseObject(request.body);
      std::string collection = core::requireString(body, "collection");
      std::optional<model::Filter> filter;
      if (const auto* where = body.if_contains("where"); where && !where->is_null()) {
        // A null "where" counts as no filter, the same as an absent one.
        filter = model::Filter::parse(*where);
      }
      store::Caller caller = callerOf(request, services.accounts);
      answerFromWorkers(services, respond, [&services, caller, collection, filter] {
        // query writes the documents into this string, which is then closed to form {"docs": ...}.
        std::string body = "{\"docs\":";
        services.store.query(caller, collection, filter, body);
        body += '}';
        return http::Response::jsonText(std::move(body));
      });
    });
  });

  router.add(verb::post, "/v1/store/commit", [&services](const http::Request& request, http::Respond respond) {
    answerNow(respond, [&] {
      auto commit = store::parseCommitRequest(core::parseObject(request.body));
      const store::Caller caller = callerOf(request, services.accounts);
      // No worker is used for commit; the response is sent only when the store reports the
      // outcome.
      services.store.commit(caller, std::move(commit), [respond](const store::TransactionOutcome& outcome) {
        if (outcome.error) return respond(http::Response::error(*outcome.error));
        respond(http::Response::json({{"commitTime", core::formatMicros(outcome.version)}}));
      });
    });
  });
}

}  // namespace zorvane::api
