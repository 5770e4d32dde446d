/*
 * Registers the account routes on the router. Most are JSON POSTs built by addJsonRoute: the body
 * is parsed on the network thread, where answerNow answers a parse failure at once. The account
 * call then runs on the workers through answerFromWorkers, and its result or ApiError becomes the
 * response. The keys route answers directly. The two reset routes serve the HTML page behind the
 * mailed link and read its URL-encoded form.
 */
#include "api/auth_routes.h"

#include <boost/url/parse_query.hpp>

#include "auth/reset_page.h"
#include "core/json.h"

namespace zorvane::api {
namespace {

namespace json = boost::json;
using boost::beast::http::verb;
using http::Request;
using http::Respond;
using http::Response;

// Adds a POST route whose JSON body is read into an object and whose work runs on the workers.
void addJsonRoute(http::Router& router, Services& services, const std::string& path,
                  std::function<json::value(const json::object&, const Request&)> work) {
  router.add(verb::post, path, [&services, work](const Request& request, Respond respond) {
    answerNow(respond, [&] {
      // The body goes into a shared_ptr so the worker task can hold it after this handler returns;
      // the Request is copied into that task for the same reason.
      auto body = std::make_shared<json::object>(core::parseObject(request.body));
      answerFromWorkers(services, respond, [work, body, request] {
        return Response::json(work(*body, request));
      });
    });
  });
}

// The decoded value of `name` in a query or form body ("a=1&b=2").
std::string formValue(std::string_view encoded, std::string_view name) {
  // A query that fails to parse gives the empty string, the same as a missing name, so callers
  // treat both as absent.
  auto params = boost::urls::parse_query(encoded);
  if (!params) return {};
  // The first parameter with this key and a value wins; a bare "code" with no "=" has no value and
  // is skipped.
  for (auto param : *params) {
    if (param.key == name && param.has_value) {
      // Forms write a space as "+".
      boost::urls::encoding_opts options;
      options.space_as_plus = true;
      std::string value;
      // For the body "code=a+b%21", asking for code gives "a b!".
      param.value.decode(options, boost::urls::string_token::assign_to(value));
      return value;
    }
  }
  return {};
}

}  // namespace

void addAuthRoutes(http::Router& router, Services& services) {
  auto& accounts = services.accounts;

  addJsonRoute(router, services, "/v1/auth/signUp", [&accounts](const json::object& body, const Request& request) {
    return auth::sessionJson(accounts.signUp(core::requireString(body, "email"),
                                             core::requireString(body, "password"), request.client));
  });
  addJsonRoute(router, services, "/v1/auth/signIn", [&accounts](const json::object& body, const Request& request) {
    return auth::sessionJson(accounts.signIn(core::requireString(body, "email"),
                                             core::requireString(body, "password"), request.client));
  });
  addJsonRoute(router, services, "/v1/auth/signInWithCustomToken", [&accounts](const json::object& body, const Request&) {
    return auth::sessionJson(accounts.signInWithCustomToken(core::requireString(body, "token")));
  });
  addJsonRoute(router, services, "/v1/auth/refresh", [&accounts](const json::object& body, const Request&) {
    return auth::tokensJson(accounts.refresh(core::requireString(body, "refreshToken")));
  });
  addJsonRoute(router, services, "/v1/auth/signOut", [&accounts](const json::object& body, const Request&) {
    accounts.signOut(core::requireString(body, "refreshToken"));
    // Sign-out answers an empty object; the account call returns nothing to send back.
    return json::object{};
  });
  addJsonRoute(router, services, "/v1/auth/signInMethods", [&accounts](const json::object& body, const Request&) {
    json::array methods;
    for (const auto& method : accounts.signInMethods(core::requireString(body, "email"))) {
      methods.emplace_back(method);
    }
    return json::object{{"methods", std::move(methods)}};
  });
  addJsonRoute(router, services, "/v1/auth/sendPasswordReset", [&accounts](const json::object& body, const Request& request) {
    accounts.sendPasswordReset(core::requireString(body, "email"), request.client);
    return json::object{};
  });
  addJsonRoute(router, services, "/v1/auth/resetPassword", [&accounts](const json::object& body, const Request& request) {
    const std::string email = accounts.resetPassword(core::requireString(body, "code"),
                                                     core::requireString(body, "newPassword"),
                                                     request.client);
    return json::object{{"email", email}};
  });

  // Answers on the network thread with a one-key JWK set holding the signer's Ed25519 public key,
  // against which id tokens can be checked.
  router.add(verb::get, "/v1/auth/keys", [&accounts](const Request&, Respond respond) {
    const auto& signer = accounts.signer();
    respond(Response::json({{"keys", json::array{json::object{{"kid", signer.keyId()},
                                                              {"kty", "OKP"},
                                                              {"crv", "Ed25519"},
                                                              {"alg", "EdDSA"},
                                                              {"x", signer.publicKey()}}}}}));
  });

  // The page behind the mailed link, and its form.
  router.add(verb::get, "/v1/auth/reset", [](const Request& request, Respond respond) {
    const std::string code = formValue(request.query, "code");
    // A link without a code, or whose query fails to parse, gets the failure page with status 400
    // instead of a form.
    if (code.empty()) {
      return respond(Response::html(auth::resetResultPage(false, "This link is incomplete. "
                                                          "Ask for a new one."), 400));
    }
    respond(Response::html(auth::resetFormPage(code)));
  });
  router.add(verb::post, "/v1/auth/reset", [&services](const Request& request, Respond respond) {
    const std::string code = formValue(request.body, "code");
    const std::string password = formValue(request.body, "password");
    // The confirmation is checked before any worker is used. The code and password come from the
    // form body, not the query.
    if (password != formValue(request.body, "confirm")) {
      return respond(Response::html(
          auth::resetResultPage(false, "The two passwords differ. Go back and type them again."), 400));
    }
    // Unlike the JSON route, this catches ApiError itself, so a failure comes back as an HTML page
    // with the error's status rather than as JSON.
    answerFromWorkers(services, respond, [&services, code, password, client = request.client] {
      try {
        services.accounts.resetPassword(code, password, client);
        return Response::html(auth::resetResultPage(
            true, "Your password is set. You can sign in with it now."));
      } catch (const core::ApiError& error) {
        // Only a weak password gets its own message; every other account error shows the same
        // invalid-link text.
        const bool weak = error.code() == "auth/weak-password";
        return Response::html(
            auth::resetResultPage(false, weak ? "The password needs at least 6 characters. "
                                                "Go back and choose a longer one."
                                              : "This link is invalid, expired or used. "
                                                "Ask for a new one."),
            error.status());
      }
    });
  });
}

}  // namespace zorvane::api
