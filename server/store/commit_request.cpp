/*
 * Turns a commit's JSON body into a CommitRequest, checking its shape and limits before any
 * storage is touched. parseCommitRequest checks the writes list and the optional writeId, then
 * hands each element to parseWrite. parseWrite checks the op, the path (which must name a known
 * collection) and the data. Every problem throws ApiError invalid-argument, and the first one ends
 * the parse.
 */
#include "store/commit_request.h"

#include "core/api_error.h"
#include "store/access_rules.h"

namespace zorvane::store {
namespace {

namespace json = boost::json;
using core::ApiError;

// Upper bound on the client's writeId, matching the error text below.
constexpr std::size_t maxWriteIdBytes = 256;

WriteRequest parseWrite(const json::value& value) {
  const auto* write = value.if_object();
  if (!write) throw ApiError::invalidArgument("Each write must be an object.");
  const auto* op = write->if_contains("op");
  const auto* path = write->if_contains("path");
  if (!op || !op->is_string()) {
    throw ApiError::invalidArgument("A write needs \"op\": \"set\", \"update\" or \"delete\".");
  }
  if (!path || !path->is_string()) throw ApiError::invalidArgument("A write needs a \"path\".");

  WriteRequest request;
  const std::string_view name = op->get_string();
  if (name == "set") request.op = WriteRequest::Op::set;
  else if (name == "update") request.op = WriteRequest::Op::update;
  else if (name == "delete") request.op = WriteRequest::Op::remove;
  else throw ApiError::invalidArgument("Unknown write op \"" + std::string(name) + "\".");

  // An unknown collection in any write rejects the whole commit.
  request.path = parseKnownPath(path->get_string());
  // Deletes carry no data; a "data" field on a delete is ignored.
  if (request.op != WriteRequest::Op::remove) {
    const auto* data = write->if_contains("data");
    if (!data || !data->is_object()) {
      throw ApiError::invalidArgument("A " + std::string(name) + " write needs a \"data\" object.");
    }
    // The size is measured on the re-serialized value. A document of exactly maxDocumentBytes
    // passes; one byte more fails.
    if (json::serialize(*data).size() > maxDocumentBytes) {
      throw ApiError::invalidArgument("A document is at most 1 MiB.");
    }
    request.data = data->get_object();
  }
  return request;
}

}  // namespace

CommitRequest parseCommitRequest(const json::object& body) {
  const auto* writes = body.if_contains("writes");
  if (!writes || !writes->is_array()) {
    throw ApiError::invalidArgument("A commit needs a \"writes\" list.");
  }
  // The count is checked before any write is parsed, so an oversized list is refused early.
  if (writes->get_array().size() > maxWritesPerCommit) {
    throw ApiError::invalidArgument("A commit holds at most 500 writes.");
  }
  CommitRequest request;
  // An absent writeId and a null writeId both mean none, while an empty string is an error.
  if (const auto* writeId = body.if_contains("writeId"); writeId && !writeId->is_null()) {
    if (!writeId->is_string() || writeId->get_string().empty() ||
        writeId->get_string().size() > maxWriteIdBytes) {
      throw ApiError::invalidArgument("\"writeId\" must be a text of 1 to 256 bytes.");
    }
    request.writeId = writeId->get_string();
  }
  // Writes keep the client's order, which the transaction body later applies in sequence.
  for (const auto& write : writes->get_array()) request.writes.push_back(parseWrite(write));
  return request;
}

}  // namespace zorvane::store
