#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/document_path.h"
#include "storage/storage.h"
#include "store/message_sink.h"

namespace zorvane::store {

enum class ChangeType { added, modified, removed };

// One change of a snapshot as JSON text:
// {"type", "path", "id", "data", "updateTime"}; `data` is the stored JSON text, or null.
std::string encodeChange(ChangeType type, const model::DocumentPath& path,
                         const std::string* data, storage::Version updateTime);

// A document as the one-off reads answer it: {"path", "id", "data", "updateTime"}.
std::string encodeDocument(const model::DocumentPath& path, const std::string* data,
                           storage::Version updateTime);
// The same, appended to `out`.
void appendDocument(std::string& out, const model::DocumentPath& path, const std::string* data,
                    storage::Version updateTime);

// A snapshot message for listener `id`: its own head, then the shared tail made by
// ChangeListBuilder.
OutgoingMessage snapshotMessage(std::int64_t id, bool initial,
                                std::shared_ptr<const std::string> changes);

// Builds the shared tail of snapshot messages: the JSON array of encoded changes and the closing
// brace of the message.
class ChangeListBuilder {
 public:
  void add(std::string_view encodedChange);
  std::shared_ptr<const std::string> finish();

 private:
  std::string text_ = "[";
};

// {"t": "error", "id": N, "error": {"code", "message"}}; without an id when `id` is null.
std::string errorMessage(const std::int64_t* id, const std::string& code,
                         const std::string& message);

}  // namespace zorvane::store
