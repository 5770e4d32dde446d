#pragma once

#include <stdexcept>
#include <string>

namespace zorvane::core {

// An error answered to a client: a protocol code ("invalid-argument", "auth/wrong-password", ...)
// and a short developer-facing message. The message never holds internals (SQL, paths, secrets).
class ApiError : public std::runtime_error {
 public:
  ApiError(std::string code, const std::string& message);

  const std::string& code() const { return code_; }

  // The HTTP status that goes with the code.
  unsigned status() const;

  static ApiError invalidArgument(const std::string& message);
  static ApiError unauthenticated(const std::string& message);
  static ApiError permissionDenied(const std::string& message);
  static ApiError notFound(const std::string& message);
  static ApiError alreadyExists(const std::string& message);
  static ApiError resourceExhausted(const std::string& message);
  static ApiError internal(const std::string& message);

 private:
  std::string code_;
};

}  // namespace zorvane::core
