/*
 * Lower-cases ASCII letters and checks the shape of an address without resolving it; other bytes
 * pass through unchanged and count as plain characters.
 */
#include "auth/email_address.h"

namespace zorvane::auth {
namespace {

bool isPlain(char c) {
  return c != '@' && c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v';
}

}  // namespace

std::string normalizeEmail(std::string_view address) {
  std::string out(address);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool isValidEmail(std::string_view address) {
  if (address.empty() || address.size() > 254) return false;
  const auto at = address.find('@');
  // at == 0 means the local part is empty.
  if (at == 0 || at == std::string_view::npos) return false;
  const std::string_view local = address.substr(0, at);
  const std::string_view domain = address.substr(at + 1);
  for (char c : local) {
    if (!isPlain(c)) return false;
  }
  for (char c : domain) {
    if (!isPlain(c)) return false;
  }
  // Some full stop in the domain with characters on both sides.
  const auto dot = domain.find('.', 1);
  return dot != std::string_view::npos && dot + 1 < domain.size();
}

}  // namespace zorvane::auth
