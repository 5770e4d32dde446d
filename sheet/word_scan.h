// Text scanning eight bytes at a time, for the engine's inner loops. A word holds eight bytes of
// text in memory order, byte i in bits 8i to 8i+7 (the engine runs on little-endian machines
// only). Marks are the top bits of bytes.

#ifndef ZORVANE_SHEET_WORD_SCAN_H_
#define ZORVANE_SHEET_WORD_SCAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zorvane::sheet {

inline constexpr std::uint64_t kWordOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kWordHighs = 0x8080808080808080ULL;

/// The eight bytes at `at`.
inline std::uint64_t loadWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

/// A mark on every byte of `word` that is `byte`.
inline std::uint64_t markBytes(std::uint64_t word, char byte) {
  const std::uint64_t diff = word ^ (kWordOnes * static_cast<unsigned char>(byte));
  // The sum sets a byte's top bit when its low seven bits are not all zero, and carries into no
  // other byte.
  return ~(((diff & ~kWordHighs) + ~kWordHighs) | diff) & kWordHighs;
}

/// A mark on every continuation byte (10xxxxxx) of `word`; exact.
inline std::uint64_t markContinuations(std::uint64_t word) {
  return word & ~(word << 1) & kWordHighs;
}

/// The number of marks in `marks`.
inline std::size_t countMarks(std::uint64_t marks) {
  // The multiplication sums the bytes' low bits into the top byte (at most 8: nothing carries).
  return static_cast<std::size_t>(((marks >> 7) * kWordOnes) >> 56);
}

/// The index of the byte with the lowest mark; 8 when there is none.
inline std::size_t firstMarked(std::uint64_t marks) {
  return static_cast<std::size_t>(std::countr_zero(marks)) / 8;
}

/// `text`, at most 8 bytes long, as a word with zeros above its bytes. Reads only inside `text`,
/// and takes no branch on its exact length: short chord names come in every length.
inline std::uint64_t packShort(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  if (n >= 4) {
    // Two loads that overlap in the middle; the shared bytes land on the same places.
    std::uint32_t low, high;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + n - 4, 4);
    return low | (static_cast<std::uint64_t>(high) << (8 * (n - 4)));
  }
  if (n == 0) return 0;
  return bytes[0] | (static_cast<std::uint64_t>(bytes[n / 2]) << (8 * (n / 2))) |
         (static_cast<std::uint64_t>(bytes[n - 1]) << (8 * (n - 1)));
}

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_WORD_SCAN_H_
