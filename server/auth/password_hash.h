#pragma once

#include <string>
#include <string_view>

namespace zorvane::auth {

// An argon2id hash of the password (libsodium's encoded form, salt and costs included). Takes
// about a tenth of a second and 64 MiB: run it off the network threads. At most two hashes (or
// verifications) run at once; further callers wait.
std::string hashPassword(std::string_view password);

bool verifyPassword(const std::string& hash, std::string_view password);

}  // namespace zorvane::auth
