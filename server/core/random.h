#pragma once

#include <cstddef>
#include <string>

namespace zorvane::core {

// `length` characters of [A-Za-z0-9] from the system's secure random source.
std::string randomAlphanumeric(std::size_t length);

// 32 random bytes as 43 characters of base64url: refresh tokens, custom tokens, reset codes.
std::string randomSecret();

}  // namespace zorvane::core
