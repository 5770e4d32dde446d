// Emits the C++ source of an embedded content table.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace zorvane::content_table {

// One file of the table: its absolute path and the index of its body.
struct Entry {
  std::string path;
  std::size_t body;
};

// One distinct body, compressed, with its decompressed size. Paths with identical content
// share one body.
struct Body {
  std::string compressed;
  std::size_t size;
};

// Writes a source file defining `zorvane::content::EmbeddedTable()` over `entries`.
// `origin` is only named in the header comment.
void WriteTableSource(std::ostream& out, const std::string& origin, const std::vector<Entry>& entries,
                      const std::vector<Body>& bodies);

}  // namespace zorvane::content_table
