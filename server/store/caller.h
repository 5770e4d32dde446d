#pragma once

#include <string>

namespace zorvane::store {

// Who a request acts for, taken from a verified id token: a user, or nobody (signed out).
struct Caller {
  std::string uid;
  std::string email;

  bool signedIn() const { return !uid.empty(); }
  bool operator==(const Caller&) const = default;
};

}  // namespace zorvane::store
