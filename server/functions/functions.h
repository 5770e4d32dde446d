#pragma once

#include <boost/json.hpp>
#include <string>

#include "auth/account_service.h"
#include "auth/throttle.h"
#include "store/caller.h"
#include "store/document_store.h"

namespace zorvane::functions {

// The callable functions: getUserIdFromEmailV2, removePlaylistCollaboratorV2, deleteAccountV2
// and createCustomTokenV2. Calls block (storage, sequencer, password work): run them off the
// network threads.
class Functions {
 public:
  Functions(store::DocumentStore& store, auth::AccountService& accounts);

  // Runs the named function with the request's `data`; answers the response's `data`. Throws
  // ApiError: not-found for an unknown name, unauthenticated where a caller is needed, and the
  // function's own errors.
  boost::json::object call(const std::string& name, const store::Caller& caller,
                           const boost::json::object& data, const std::string& client);

 private:
  boost::json::object getUserIdFromEmail(const boost::json::object& data,
                                         const std::string& client);
  boost::json::object removePlaylistCollaborator(const store::Caller& caller,
                                                 const boost::json::object& data);
  boost::json::object deleteAccount(const store::Caller& caller);
  boost::json::object createCustomToken(const store::Caller& caller,
                                        const boost::json::object& data);

  // Runs a server transaction and waits for its outcome.
  store::TransactionOutcome runAndWait(std::function<void(store::TransactionContext&)> body);

  store::DocumentStore& store_;
  auth::AccountService& accounts_;
  auth::Throttle lookupsPerClient_;
};

}  // namespace zorvane::functions
