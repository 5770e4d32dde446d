/*
 * Signs and verifies Ed25519 id tokens. loadOrCreate makes sure a key file holds a base64url seed,
 * reads it, and builds a signer. The constructor derives the key pair and a short key id from the
 * seed. sign builds a JSON header and payload, base64url-encodes each and signs the dotted text.
 * verify checks the signature over that same text before it parses any JSON, then requires the
 * algorithm, issuer and integer times to match.
 */
#include "auth/token_signer.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/base64url.h"
#include "core/log.h"
#include "core/random.h"

namespace zorvane::auth {
namespace {

namespace json = boost::json;

// Written as "iss" by sign; verify rejects tokens carrying any other issuer.
constexpr std::string_view issuer = "zorvane-server";

std::string readSeed(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  // Only the first line counts; decoding it must give exactly crypto_sign_SEEDBYTES (32) bytes.
  std::getline(in, text);
  auto seed = core::base64urlDecode(text);
  if (!seed || seed->size() != crypto_sign_SEEDBYTES) {
    throw std::runtime_error("the signing key file is damaged: " + file.string());
  }
  struct stat info {};
  // Any group or other permission bit only logs a warning; the key is still used.
  if (stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
    core::logWarning("the signing key file is readable by other users; make it mode 0600: " +
                     file.string());
  }
  return *seed;
}

// Writes a new key under a temporary name and links it into place, so that two processes
// starting at once end up with one key.
void createKeyFile(const std::filesystem::path& file) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  randombytes_buf(seed, sizeof seed);
  const std::string line =
      core::base64urlEncode(std::string_view(reinterpret_cast<char*>(seed), sizeof seed)) + "\n";
  sodium_memzero(seed, sizeof seed);

  // The random suffix and O_EXCL keep concurrent writers from sharing or overwriting one temporary
  // file.
  const std::filesystem::path temporary =
      file.string() + ".new-" + core::randomAlphanumeric(8);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create the signing key file: " + file.string());
  const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size()) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  // link fails with EEXIST when another process placed its key first; that counts as success, so
  // both then read the winner's key.
  const bool linked = written && (::link(temporary.c_str(), file.c_str()) == 0 || errno == EEXIST);
  ::unlink(temporary.c_str());
  if (!linked) throw std::runtime_error("cannot create the signing key file: " + file.string());
}

std::optional<json::object> decodeJsonPart(std::string_view part) {
  auto bytes = core::base64urlDecode(part);
  if (!bytes) return std::nullopt;
  boost::system::error_code error;
  json::value value = json::parse(*bytes, error);
  if (error || !value.is_object()) return std::nullopt;
  return std::move(value.as_object());
}

// Only values that Boost.JSON stores as int64 pass; a double or a uint64 gives nullopt.
std::optional<std::int64_t> integerField(const json::object& object, std::string_view field) {
  const auto* value = object.if_contains(field);
  if (!value || !value->is_int64()) return std::nullopt;
  return value->get_int64();
}

}  // namespace

TokenSigner TokenSigner::loadOrCreate(const std::filesystem::path& keyFile) {
  // If another process creates the file after this check, createKeyFile still succeeds through the
  // EEXIST case.
  if (!std::filesystem::exists(keyFile)) createKeyFile(keyFile);
  std::string seed = readSeed(keyFile);
  TokenSigner signer(seed);
  // Wipes this copy of the seed once the key pair has been derived from it.
  sodium_memzero(seed.data(), seed.size());
  return signer;
}

TokenSigner::TokenSigner(std::string_view seed) {
  if (seed.size() != crypto_sign_SEEDBYTES) throw std::invalid_argument("seed of 32 bytes expected");
  crypto_sign_seed_keypair(publicKey_, secretKey_,
                           reinterpret_cast<const unsigned char*>(seed.data()));
  unsigned char digest[8];
  // The key id is an 8-byte BLAKE2b digest of the public key, which encodes to 11 base64url
  // characters.
  crypto_generichash(digest, sizeof digest, publicKey_, sizeof publicKey_, nullptr, 0);
  keyId_ = core::base64urlEncode(std::string_view(reinterpret_cast<char*>(digest), sizeof digest));
}

std::string TokenSigner::publicKey() const {
  return core::base64urlEncode(
      std::string_view(reinterpret_cast<const char*>(publicKey_), sizeof publicKey_));
}

std::string TokenSigner::sign(const IdTokenClaims& claims) const {
  // The kid lets a holder match the token to publicKey(); verify does not check it.
  const json::object header{{"alg", "EdDSA"}, {"typ", "JWT"}, {"kid", keyId_}};
  // sub and uid both carry the uid.
  const json::object payload{{"iss", issuer},
                             {"sub", claims.uid},
                             {"uid", claims.uid},
                             {"email", claims.email},
                             {"iat", claims.issuedAt},
                             {"exp", claims.expiresAt}};
  std::string token = core::base64urlEncode(json::serialize(header)) + '.' +
                      core::base64urlEncode(json::serialize(payload));
  unsigned char signature[crypto_sign_BYTES];
  // The signature covers the ASCII text "header.payload", exactly what verify recomputes as
  // signedPart.
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), secretKey_);
  token += '.';
  token += core::base64urlEncode(std::string_view(reinterpret_cast<char*>(signature), sizeof signature));
  return token;
}

std::optional<IdTokenClaims> TokenSigner::verify(std::string_view token, std::int64_t now) const {
  const auto firstDot = token.find('.');
  const auto lastDot = token.rfind('.');
  // At least two dots are required. With more than two, the payload becomes everything between the
  // first and last dot, and a '.' inside it makes decoding fail.
  if (firstDot == std::string_view::npos || firstDot == lastDot) return std::nullopt;
  const std::string_view signedPart = token.substr(0, lastDot);
  const auto signature = core::base64urlDecode(token.substr(lastDot + 1));
  if (!signature || signature->size() != crypto_sign_BYTES) return std::nullopt;
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                  reinterpret_cast<const unsigned char*>(signedPart.data()),
                                  signedPart.size(), publicKey_) != 0) {
    return std::nullopt;
  }
  const auto header = decodeJsonPart(token.substr(0, firstDot));
  const auto payload = decodeJsonPart(token.substr(firstDot + 1, lastDot - firstDot - 1));
  if (!header || !payload) return std::nullopt;
  const auto* algorithm = header->if_contains("alg");
  // Only EdDSA is accepted, whatever else the header says.
  if (!algorithm || !algorithm->is_string() || algorithm->get_string() != "EdDSA") return std::nullopt;

  IdTokenClaims claims;
  const auto* uid = payload->if_contains("uid");
  const auto* email = payload->if_contains("email");
  const auto* iss = payload->if_contains("iss");
  const auto issuedAt = integerField(*payload, "iat");
  const auto expiresAt = integerField(*payload, "exp");
  if (!uid || !uid->is_string() || uid->get_string().empty() || !email || !email->is_string() ||
      !iss || !iss->is_string() || iss->get_string() != issuer || !issuedAt || !expiresAt) {
    return std::nullopt;
  }
  // Expiry is exclusive: with exp 1000, a token is rejected at now 1000. iat is required but not
  // compared with now.
  if (now >= *expiresAt) return std::nullopt;
  claims.uid = uid->get_string();
  claims.email = email->get_string();
  claims.issuedAt = *issuedAt;
  claims.expiresAt = *expiresAt;
  return claims;
}

}  // namespace zorvane::auth
