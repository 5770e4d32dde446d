#pragma once

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "model/document_path.h"

namespace zorvane::store {

// The largest document, serialized as JSON.
inline constexpr std::size_t maxDocumentBytes = 1024 * 1024;
// The most writes one commit may hold.
inline constexpr std::size_t maxWritesPerCommit = 500;

// One write of a client's commit.
struct WriteRequest {
  enum class Op { set, update, remove };
  Op op;
  model::DocumentPath path;
  boost::json::object data;  // empty for remove
};

// A client's commit, checked for shape and limits: known collections, valid paths, at most 500
// writes, documents of at most 1 MiB.
struct CommitRequest {
  std::vector<WriteRequest> writes;
  std::string writeId;  // empty when the client gave none
};

// Reads {"writes": [...], "writeId": W} (the same fields inside a WebSocket commit message).
// Throws ApiError invalid-argument naming what is wrong.
CommitRequest parseCommitRequest(const boost::json::object& body);

}  // namespace zorvane::store
