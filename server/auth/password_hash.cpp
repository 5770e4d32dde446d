#include "auth/password_hash.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace zorvane::auth {
namespace {

// Each hash takes 64 MiB and a core: two at a time use both cores of a small machine and bound
// the memory a burst of sign-ins can take.
std::counting_semaphore<2> hashing(2);

struct HashingSlot {
  HashingSlot() { hashing.acquire(); }
  ~HashingSlot() { hashing.release(); }
};

}  // namespace

std::string hashPassword(std::string_view password) {
  char hash[crypto_pwhash_argon2id_STRBYTES];
  HashingSlot slot;
  if (crypto_pwhash_argon2id_str(hash, password.data(), password.size(),
                                 crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                 crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  return hash;
}

bool verifyPassword(const std::string& hash, std::string_view password) {
  HashingSlot slot;
  return crypto_pwhash_argon2id_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace zorvane::auth
