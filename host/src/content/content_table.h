// The interface's files as they are stored inside the executable.
//
// A `Table` is a static minimal perfect-hash map from absolute path ("/index.html") to a
// Brotli-compressed body. The content-table generator (tools/content-table) computes the slot
// order and the displacements at build time and emits one constant table; looking a path up
// hashes it twice and compares one key, so it never allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorvane::content {

// One embedded file.
struct Asset {
  std::string_view path;             // absolute, e.g. "/assets/chords/basic-chords.min.json"
  std::string_view compressed_body;  // a complete Brotli stream
  std::size_t body_size;             // length of the decompressed body
};

// Seeded 64-bit FNV-1a with a final avalanche step. The generator and the lookup must agree on
// it, so it lives here.
constexpr std::uint64_t HashPath(std::string_view path, std::uint64_t seed) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
  for (char c : path) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// A read-only map from path to Asset. `assets[i]` sits in the slot its path hashes to: the
// bucket HashPath(path, 0) % n holds a displacement d, and the slot is HashPath(path, d) % n.
class Table {
 public:
  constexpr Table(std::span<const Asset> assets, std::span<const std::uint32_t> displacements)
      : assets_(assets), displacements_(displacements) {}

  // The asset stored under `path`, or nullptr.
  constexpr const Asset* Find(std::string_view path) const noexcept {
    if (assets_.empty()) return nullptr;
    const std::size_t n = assets_.size();
    const std::uint32_t d = displacements_[HashPath(path, 0) % n];
    const Asset& candidate = assets_[HashPath(path, d) % n];
    return candidate.path == path ? &candidate : nullptr;
  }

  // Every asset, in slot order.
  constexpr std::span<const Asset> assets() const noexcept { return assets_; }

 private:
  std::span<const Asset> assets_;
  std::span<const std::uint32_t> displacements_;
};

// The table compiled into this program; defined by the generated source it is linked with.
const Table& EmbeddedTable();

}  // namespace zorvane::content
