/*
 * Helpers shared by the route handlers: reading the caller from the Authorization header, plus two
 * ways of turning thrown errors into responses, one on the worker pool and one inline.
 */
#include "api/services.h"

#include <boost/asio/post.hpp>

#include "core/log.h"

namespace zorvane::api {

store::Caller callerOf(const http::Request& request, auth::AccountService& accounts) {
  if (request.authorization.empty()) return {};
  constexpr std::string_view scheme = "Bearer ";
  // A header in any other scheme is rejected rather than treated as signed out; only an empty
  // header means no caller.
  if (!request.authorization.starts_with(scheme)) {
    throw core::ApiError::unauthenticated("The Authorization header must be \"Bearer <idToken>\".");
  }
  const auto claims = accounts.verifyIdToken(request.authorization.substr(scheme.size()));
  return {claims.uid, claims.email};
}

void answerFromWorkers(Services& services, http::Respond respond,
                       std::function<http::Response()> work) {
  boost::asio::post(services.workers, [respond = std::move(respond), work = std::move(work)] {
    try {
      respond(work());
    } catch (const core::ApiError& error) {
      respond(http::Response::error(error));
    } catch (const std::exception& error) {
      core::logWarning(std::string("a request failed: ") + error.what());
      respond(http::Response::error(core::ApiError::internal("The request failed.")));
    }
  });
}

// Only ApiError is caught here; any other exception propagates out of answerNow.
void answerNow(const http::Respond& respond, const std::function<void()>& work) {
  try {
    work();
  } catch (const core::ApiError& error) {
    respond(http::Response::error(error));
  }
}

}  // namespace zorvane::api
