/*
 * Splits a client's "collection/id" text at its first slash and checks both parts, so any second
 * slash ends up in the id and is rejected. Every failure throws an invalid-argument ApiError.
 */
#include "model/document_path.h"

#include "core/api_error.h"

namespace zorvane::model {

DocumentPath parseDocumentPath(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) {
    throw core::ApiError::invalidArgument("A document path has the form collection/id.");
  }
  const std::string_view collection = text.substr(0, slash);
  const std::string_view id = text.substr(slash + 1);
  if (collection.empty() || id.empty() || id.find('/') != std::string_view::npos) {
    throw core::ApiError::invalidArgument(
        "A document path has exactly two non-empty segments: collection/id.");
  }
  // The limit counts bytes rather than characters, so a multi-byte character uses up several of
  // the 1500.
  if (id.size() > maxDocumentIdBytes) {
    throw core::ApiError::invalidArgument("A document id is at most 1500 bytes.");
  }
  if (id == "." || id == "..") {
    throw core::ApiError::invalidArgument("A document id may not be \".\" or \"..\".");
  }
  return {std::string(collection), std::string(id)};
}

}  // namespace zorvane::model
