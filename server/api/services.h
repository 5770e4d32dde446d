#pragma once

#include <boost/asio/thread_pool.hpp>

#include "auth/account_service.h"
#include "functions/functions.h"
#include "http/message.h"
#include "http/metrics.h"
#include "store/document_store.h"

namespace zorvane::api {

// What the route handlers work with.
struct Services {
  store::DocumentStore& store;
  auth::AccountService& accounts;
  functions::Functions& functions;
  // Blocking work (storage reads, password hashing, mail) runs here, off the network threads.
  boost::asio::thread_pool& workers;
  http::Metrics& metrics;
};

// The caller named by the request's bearer token; signed out without an Authorization header.
// Throws ApiError unauthenticated for a header with a bad, expired or revoked token.
store::Caller callerOf(const http::Request& request, auth::AccountService& accounts);

// Runs `work` on the worker pool and answers what it returns, or the ApiError it throws.
void answerFromWorkers(Services& services, http::Respond respond,
                       std::function<http::Response()> work);

// Answers the ApiError thrown by `work`, run right here; for handlers whose work is quick.
void answerNow(const http::Respond& respond, const std::function<void()>& work);

}  // namespace zorvane::api
