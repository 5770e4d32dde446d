#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace zorvane::model {

// Where a document lives: "collection/id".
struct DocumentPath {
  std::string collection;
  std::string id;

  std::string text() const { return collection + '/' + id; }
  auto operator<=>(const DocumentPath&) const = default;
};

// The longest document id accepted, in bytes.
inline constexpr std::size_t maxDocumentIdBytes = 1500;

// Parses "collection/id": exactly two non-empty segments, an id of at most 1,500 bytes that is
// not "." or "..". Throws ApiError invalid-argument otherwise. The collection is not checked
// against any list here.
DocumentPath parseDocumentPath(std::string_view text);

}  // namespace zorvane::model
