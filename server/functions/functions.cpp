/*
 * Dispatches the callable functions by name to private handlers. Handlers that change documents
 * run their work as an exclusive store transaction through runAndWait, which blocks the calling
 * thread until the outcome arrives. Checks run in a fixed order: the signed-in check first, then
 * argument checks, then store or account work. Failures are thrown as ApiError, except that the
 * email look-up and deleteAccount report ordinary failures inside the returned object.
 */
#include "functions/functions.h"

#include <future>

#include "auth/email_address.h"
#include "core/api_error.h"
#include "core/json.h"
#include "core/log.h"
#include "functions/account_deletion.h"
#include "functions/share_lists.h"

namespace zorvane::functions {
namespace {

namespace json = boost::json;
using core::ApiError;
using namespace std::chrono_literals;

void requireSignedIn(const store::Caller& caller) {
  if (!caller.signedIn()) throw ApiError::unauthenticated("Sign in to call this function.");
}

}  // namespace

Functions::Functions(store::DocumentStore& store, auth::AccountService& accounts)
    : store_(store), accounts_(accounts), lookupsPerClient_(30, 1min) {}

json::object Functions::call(const std::string& name, const store::Caller& caller,
                             const json::object& data, const std::string& client) {
  if (name == "getUserIdFromEmailV2") return getUserIdFromEmail(data, client);
  if (name == "removePlaylistCollaboratorV2") return removePlaylistCollaborator(caller, data);
  if (name == "deleteAccountV2") return deleteAccount(caller);
  if (name == "createCustomTokenV2") return createCustomToken(caller, data);
  throw ApiError::notFound("No such function.");
}

store::TransactionOutcome Functions::runAndWait(
    std::function<void(store::TransactionContext&)> body) {
  std::promise<store::TransactionOutcome> promise;
  auto outcome = promise.get_future();
  // The completion callback may run on another thread. The promise is captured by reference, which
  // holds because get() below blocks until set_value has run, so this frame outlives the callback.
  store_.runExclusive(std::move(body), [&promise](const store::TransactionOutcome& result) {
    promise.set_value(result);
  });
  return outcome.get();
}

json::object Functions::getUserIdFromEmail(const json::object& data, const std::string& client) {
  const std::string email = core::requireString(data, "email");
  // requireString runs first, so a request without an email string throws before it draws on the
  // client's look-up throttle.
  if (!lookupsPerClient_.take(client)) {
    throw ApiError::resourceExhausted("Too many look-ups; try again in a minute.");
  }
  if (!auth::isValidEmail(auth::normalizeEmail(email))) {
    return {{"success", false}, {"error", "Invalid email address"}};
  }
  auto uid = accounts_.uidForEmail(email);
  if (!uid) return {{"success", false}, {"error", "No user with this email address"}};
  return {{"success", true}, {"userId", *uid}};
}

json::object Functions::removePlaylistCollaborator(const store::Caller& caller,
                                                   const json::object& data) {
  requireSignedIn(caller);
  const std::string playlistId = core::requireString(data, "playlistId");
  // Only the possible throw matters here; the parsed path is discarded.
  model::parseDocumentPath("playlists/" + playlistId);  // refuses malformed ids
  const std::string email = auth::normalizeEmail(caller.email);
  const auto outcome = runAndWait([&](store::TransactionContext& context) {
    // The transaction's version doubles as the edit time that removeCollaborator stamps into
    // updatedAt.
    removeCollaborator(context, playlistId, caller.uid, email, context.version());
  });
  // Errors raised inside the transaction, such as not-found for a missing playlist, reach the
  // caller unchanged.
  if (outcome.error) throw *outcome.error;
  return {};
}

json::object Functions::deleteAccount(const store::Caller& caller) {
  requireSignedIn(caller);
  const std::string email = auth::normalizeEmail(caller.email);
  // Documents are deleted first, in one transaction. The account is removed only after that
  // transaction succeeds, so a failed transaction leaves both the documents and the account in
  // place.
  const auto outcome = runAndWait([&](store::TransactionContext& context) {
    deleteUserDocuments(context, caller.uid, email, context.version());
  });
  if (outcome.error) {
    core::logWarning(std::string("account deletion failed: ") + outcome.error->what());
    return {{"success", false}, {"error", "The account could not be deleted; try again later."}};
  }
  // If this step throws, the documents are already gone while the account remains; the caller gets
  // the same retry message as for a failed transaction.
  try {
    accounts_.deleteAccount(caller.uid);
  } catch (const std::exception& error) {
    core::logWarning(std::string("account deletion failed: ") + error.what());
    return {{"success", false}, {"error", "The account could not be deleted; try again later."}};
  }
  core::logInfo("an account was deleted");
  return {{"success", true}};
}

json::object Functions::createCustomToken(const store::Caller& caller, const json::object& data) {
  requireSignedIn(caller);
  return {{"customToken", accounts_.createCustomToken(caller, core::requireString(data, "email"))}};
}

}  // namespace zorvane::functions
