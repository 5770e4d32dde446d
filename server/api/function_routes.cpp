/*
 * Routes every POST under /v1/functions/ to the named function, passing the caller, the data
 * object and the client, and wraps its result as {"data": ...}.
 */
#include "api/function_routes.h"

#include "core/json.h"

namespace zorvane::api {

namespace json = boost::json;

void addFunctionRoutes(http::Router& router, Services& services) {
  constexpr std::string_view prefix = "/v1/functions/";
  router.addPrefix(boost::beast::http::verb::post, std::string(prefix),
                   [&services, prefix](const http::Request& request, http::Respond respond) {
    answerNow(respond, [&] {
      // For /v1/functions/sendInvite the name is "sendInvite"; everything after the prefix,
      // slashes included, becomes the name.
      std::string name = request.path.substr(prefix.size());
      const auto body = core::parseObject(request.body);
      json::object data;
      // An absent or null "data" gives an empty object.
      if (const auto* given = body.if_contains("data"); given && !given->is_null()) {
        if (!given->is_object()) throw core::ApiError::invalidArgument("\"data\" must be an object.");
        data = given->get_object();
      }
      store::Caller caller = callerOf(request, services.accounts);
      answerFromWorkers(services, respond, [&services, name, caller, data, client = request.client] {
        return http::Response::json(
            {{"data", services.functions.call(name, caller, data, client)}});
      });
    });
  });
}

}  // namespace zorvane::api
