// The embedded content table: the generator's perfect hash and the compiled test-page table.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "content/asset_body.h"
#include "content/content_table.h"
#include "perfect_hash.h"

namespace {

// Counts calls to the replaced operator new below; it is atomic because gtest or library threads
// may allocate too.
std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation of this test program, so a test can show that a lookup makes none.
// (GCC cannot see that these replacements pair malloc with free, hence the pragma.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  // Every global new in the process is counted, gtest's included, so a test must read the counter
  // tightly around the code under test. A zero size is raised to 1 so that malloc returns a
  // distinct non-null pointer.
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow form is counted as well, and returns null on failure instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
// Deletes are not counted; only allocations matter to the lookup test.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace zorvane::content {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so the comparison with the decompressed body is byte for byte.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// For each key count, including 0 where the loop body never runs and no modulo by zero happens,
// the slots must form a permutation: each slot is below count and used once. The displacement for
// a key comes from bucket HashPath(key, 0) % count, and HashPath(key, d) % count must land on the
// key's slot. Multiplying by 7919 only spreads the names.
TEST(PerfectHash, PlacesEveryKeyInItsOwnSlot) {
  for (std::size_t count : {0u, 1u, 2u, 42u, 5000u}) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back("/assets/file-" + std::to_string(i * 7919) + ".js");
    const auto hash = content_table::BuildPerfectHash(keys);

    std::vector<bool> used(count, false);
    for (std::size_t k = 0; k < count; ++k) {
      const std::uint32_t slot = hash.slot_of_key[k];
      ASSERT_LT(slot, count);
      EXPECT_FALSE(used[slot]) << "two keys share slot " << slot;
      used[slot] = true;
      const std::uint32_t d = hash.displacements[HashPath(keys[k], 0) % count];
      EXPECT_EQ(HashPath(keys[k], d) % count, slot) << keys[k];
    }
  }
}

// A repeated path cannot have its own slot, so building the hash throws instead of returning one.
TEST(PerfectHash, RejectsDuplicatePaths) {
  EXPECT_THROW(content_table::BuildPerfectHash({"/a", "/b", "/a"}), std::runtime_error);
}

TEST(EmbeddedTable, HoldsEveryTestPageWithItsExactBytes) {
  const Table& table = EmbeddedTable();
  std::size_t files = 0;
  // Each regular file under ZORVANE_TEST_PAGES maps to the key "/" plus its relative path with
  // forward slashes, e.g. "/assets/chords/basic-chords.min.json".
  for (const auto& item : fs::recursive_directory_iterator(ZORVANE_TEST_PAGES)) {
    if (!item.is_regular_file()) continue;
    ++files;
    const std::string key = "/" + fs::relative(item.path(), ZORVANE_TEST_PAGES).generic_string();
    const Asset* asset = table.Find(key);
    ASSERT_NE(asset, nullptr) << key;
    EXPECT_EQ(asset->path, key);
    EXPECT_EQ(DecompressBody(*asset), ReadFile(item.path())) << key;
  }
  // Every file plus "/404.html", which the generator adds as a copy of the start page.
  EXPECT_EQ(table.assets().size(), files + 1);
}

TEST(EmbeddedTable, ErrorPageSharesTheStartPageBody) {
  const Asset* index = EmbeddedTable().Find("/index.html");
  const Asset* not_found = EmbeddedTable().Find("/404.html");
  ASSERT_TRUE(index && not_found);
  // The same data pointer shows that /404.html reuses the start page's compressed bytes instead of
  // holding its own copy.
  EXPECT_EQ(index->compressed_body.data(), not_found->compressed_body.data());
  EXPECT_EQ(index->body_size, not_found->body_size);
}

// Both results are stored in bools and checked only after the second counter read, so that gtest's
// own allocations fall outside the measured window.
TEST(EmbeddedTable, LooksUpWithoutAllocating) {
  const Table& table = EmbeddedTable();
  const long before = allocations.load();
  const bool found = table.Find("/assets/chords/basic-chords.min.json") != nullptr;
  const bool missing = table.Find("/no/such/file.js") == nullptr;
  const long after = allocations.load();
  EXPECT_TRUE(found);
  EXPECT_TRUE(missing);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace zorvane::content
