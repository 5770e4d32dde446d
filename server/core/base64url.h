#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvane::core {

// Base64url without padding (RFC 4648, section 5).
std::string base64urlEncode(std::string_view bytes);

// nullopt when the text holds other characters or has an impossible length.
std::optional<std::string> base64urlDecode(std::string_view text);

}  // namespace zorvane::core
