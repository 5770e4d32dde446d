/*
 * Pairs an error code with a message. status maps the code to an HTTP status, and the static
 * helpers build errors with the generic codes.
 */
#include "core/api_error.h"

#include <string_view>

namespace zorvane::core {

ApiError::ApiError(std::string code, const std::string& message)
    : std::runtime_error(message), code_(std::move(code)) {}

// Exact codes are tested before the "auth/" prefix. For example, "auth/too-many-requests" gives
// 429, "auth/wrong-password" falls through to 400, and "internal" or any unknown code gives 500.
unsigned ApiError::status() const {
  const std::string_view code = code_;
  if (code == "invalid-argument") return 400;
  if (code == "unauthenticated") return 401;
  if (code == "permission-denied") return 403;
  if (code == "not-found") return 404;
  if (code == "already-exists" || code == "auth/email-already-in-use") return 409;
  if (code == "failed-precondition") return 412;
  if (code == "resource-exhausted" || code == "auth/too-many-requests") return 429;
  if (code.starts_with("auth/")) return 400;
  return 500;
}

ApiError ApiError::invalidArgument(const std::string& message) { return {"invalid-argument", message}; }
ApiError ApiError::unauthenticated(const std::string& message) { return {"unauthenticated", message}; }
ApiError ApiError::permissionDenied(const std::string& message) { return {"permission-denied", message}; }
ApiError ApiError::notFound(const std::string& message) { return {"not-found", message}; }
ApiError ApiError::alreadyExists(const std::string& message) { return {"already-exists", message}; }
ApiError ApiError::resourceExhausted(const std::string& message) { return {"resource-exhausted", message}; }
ApiError ApiError::internal(const std::string& message) { return {"internal", message}; }

}  // namespace zorvane::core
