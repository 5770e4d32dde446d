/*
 * Builds client JSON by concatenating strings, so document text that is already serialized goes in
 * without reparsing. A snapshot message is a per-listener head ending in "changes": plus a shared
 * body from ChangeListBuilder, and the two together form one object.
 */
#include "store/snapshot_messages.h"

#include <boost/json.hpp>

#include "core/time.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;

// Boost.JSON serializes the view as a JSON string, adding quotes and escapes.
std::string quoted(std::string_view text) { return json::serialize(json::string_view(text)); }

const char* typeName(ChangeType type) {
  switch (type) {
    case ChangeType::added: return "added";
    case ChangeType::modified: return "modified";
    case ChangeType::removed: return "removed";
  }
  return "";
}

void appendDocumentFields(std::string& out, const model::DocumentPath& path,
                          const std::string* data, storage::Version updateTime) {
  out += "\"path\":";
  out += quoted(path.text());
  out += ",\"id\":";
  out += quoted(path.id);
  out += ",\"data\":";
  // data is inserted verbatim and must already be JSON text; a null pointer gives null.
  out += data ? *data : "null";
  out += ",\"updateTime\":";
  // Version 0, meaning missing, becomes null; any other version is formatted as a quoted time
  // string.
  out += updateTime ? '"' + core::formatMicros(updateTime) + '"' : std::string("null");
}

}  // namespace

std::string encodeChange(ChangeType type, const model::DocumentPath& path, const std::string* data,
                         storage::Version updateTime) {
  std::string out = "{\"type\":\"";
  out += typeName(type);
  out += "\",";
  appendDocumentFields(out, path, data, updateTime);
  out += '}';
  return out;
}

std::string encodeDocument(const model::DocumentPath& path, const std::string* data,
                           storage::Version updateTime) {
  std::string out;
  appendDocument(out, path, data, updateTime);
  return out;
}

void appendDocument(std::string& out, const model::DocumentPath& path, const std::string* data,
                    storage::Version updateTime) {
  out += '{';
  appendDocumentFields(out, path, data, updateTime);
  out += '}';
}

OutgoingMessage snapshotMessage(std::int64_t id, bool initial,
                                std::shared_ptr<const std::string> changes) {
  std::string head = "{\"t\":\"snapshot\",\"id\":";
  head += std::to_string(id);
  head += initial ? ",\"initial\":true,\"changes\":" : ",\"initial\":false,\"changes\":";
  // initial also fills answersRequest, so first snapshots count against the larger budget.
  return {std::move(head), std::move(changes), initial};
}

void ChangeListBuilder::add(std::string_view encodedChange) {
  // A comma is added only once text_ is longer than one character, which separates each change
  // from the one before it.
  if (text_.size() > 1) text_ += ',';
  text_ += encodedChange;
}

std::shared_ptr<const std::string> ChangeListBuilder::finish() {
  // The ] closes the change array and the } closes the object opened by the head.
  text_ += "]}";
  return std::make_shared<const std::string>(std::move(text_));
}

std::string errorMessage(const std::int64_t* id, const std::string& code,
                         const std::string& message) {
  json::object error{{"code", code}, {"message", message}};
  json::object out{{"t", "error"}};
  // The id is included only when a pointer is given.
  if (id) out["id"] = *id;
  out["error"] = std::move(error);
  return json::serialize(out);
}

}  // namespace zorvane::store
