/*
 * Draws random text from libsodium: alphanumeric strings of a given length, and 32-byte secrets
 * encoded as base64url.
 */
#include "core/random.h"

#include <sodium.h>

#include "core/base64url.h"

namespace zorvane::core {

std::string randomAlphanumeric(std::size_t length) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string text(length, '\0');
  // sizeof alphabet - 1 is 62 and leaves out the terminating zero. randombytes_uniform draws
  // without modulo bias.
  for (char& c : text) c = alphabet[randombytes_uniform(sizeof alphabet - 1)];
  return text;
}

std::string randomSecret() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return base64urlEncode(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

}  // namespace zorvane::core
