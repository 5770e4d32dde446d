#pragma once

#include <string>
#include <string_view>

namespace zorvane::auth {

// The address as accounts keep it: ASCII letters lower-cased, so that addresses compare without
// regard to case.
std::string normalizeEmail(std::string_view address);

// At most 254 bytes of the form local@domain.tld: characters other than white space and "@",
// an "@", such characters, a full stop and such characters.
bool isValidEmail(std::string_view address);

}  // namespace zorvane::auth
