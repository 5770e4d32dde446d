// Feeds arbitrary bytes to everything that decodes what clients send: request bodies, commits,
// filters, listen messages and id tokens. None may crash, hang or read out of bounds; refusals
// are ApiErrors.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "auth/token_signer.h"
#include "core/api_error.h"
#include "core/json.h"
#include "model/value_key.h"
#include "store/commit_request.h"
#include "store/listen_target.h"

namespace {

using namespace zorvane;

const auth::TokenSigner& signer() {
  static const auth::TokenSigner instance = [] {
    if (sodium_init() < 0) __builtin_trap();
    return auth::TokenSigner(std::string(32, 'k'));
  }();
  return instance;
}

template <typename Decode>
void tryDecoding(Decode decode) {
  try {
    decode();
  } catch (const core::ApiError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  signer().verify(text, 0);
  tryDecoding([&] {
    const auto body = core::parseObject(text);
    tryDecoding([&] {
      for (const auto& write : store::parseCommitRequest(body).writes) model::indexTerms(write.data);
    });
    tryDecoding([&] {
      const auto target = store::parseListenTarget(body);
      if (target.filter) target.filter->matches(body);
      if (target.filter) target.filter->exactlyIndexed();
    });
  });
  return 0;
}
