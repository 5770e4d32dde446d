#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::auth {

// What an id token says about its bearer.
struct IdTokenClaims {
  std::string uid;
  std::string email;
  std::int64_t issuedAt = 0;   // seconds since the Unix epoch
  std::int64_t expiresAt = 0;  // seconds since the Unix epoch
};

// Signs and verifies id tokens: compact tokens (base64url header, payload and signature joined by
// dots) signed with Ed25519.
class TokenSigner {
 public:
  // Reads the key from `keyFile`, creating it with a fresh random key (mode 0600) when missing.
  static TokenSigner loadOrCreate(const std::filesystem::path& keyFile);

  // A signer over a 32-byte Ed25519 seed.
  explicit TokenSigner(std::string_view seed);

  std::string sign(const IdTokenClaims& claims) const;

  // The claims of a well-formed token with a valid signature that has not expired at `now`
  // (seconds since the Unix epoch); nullopt otherwise.
  std::optional<IdTokenClaims> verify(std::string_view token, std::int64_t now) const;

  // Identifies the key in token headers.
  const std::string& keyId() const { return keyId_; }
  // The public key, base64url (for clients that want to verify tokens themselves).
  std::string publicKey() const;

 private:
  unsigned char publicKey_[32];
  unsigned char secretKey_[64];
  std::string keyId_;
};

}  // namespace zorvane::auth
