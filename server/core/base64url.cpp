/*
 * Converts between bytes and unpadded URL-safe base64 with libsodium, and rejects any text that
 * does not decode in full.
 */
#include "core/base64url.h"

#include <sodium.h>

#include <vector>

namespace zorvane::core {

std::string base64urlEncode(std::string_view bytes) {
  constexpr int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
  // The length libsodium reports includes a terminating zero, which is trimmed after encoding.
  std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  text.resize(text.size() - 1);  // the terminating zero
  return text;
}

std::optional<std::string> base64urlDecode(std::string_view text) {
  // An upper bound on the decoded size: 43 characters allow 32 + 3 = 35 bytes for the 32 they
  // hold.
  std::string bytes(text.size() * 3 / 4 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace zorvane::core
