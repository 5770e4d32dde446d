/*
 * Expands an asset's Brotli body into a buffer of the recorded length and treats any other outcome
 * as damage.
 */
#include "content/asset_body.h"

#include <brotli/decode.h>

#include <stdexcept>

namespace zorvane::content {

std::string DecompressBody(const Asset& asset) {
  std::string body(asset.body_size, '\0');
  std::size_t size = body.size();
  const auto status = BrotliDecoderDecompress(asset.compressed_body.size(),
                                              reinterpret_cast<const uint8_t*>(asset.compressed_body.data()),
                                              &size, reinterpret_cast<uint8_t*>(body.data()));
  // Output that would be longer than body_size makes the decoder fail for lack of space, and
  // shorter output leaves `size` below the buffer length, so both cases throw.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || size != body.size()) {
    throw std::runtime_error("embedded asset " + std::string(asset.path) + " is damaged");
  }
  return body;
}

}  // namespace zorvane::content
