// The transposition step of the parser, with the sheet's list of distinct chord names.

#include <bit>
#include <cstdint>
#include <forward_list>

#include "sheet/chord.h"
#include "sheet/parse_steps.h"
#include "sheet/word_scan.h"

namespace zorvane::sheet {
namespace {

// A hash table from names to values, with open addressing; the names must outlive it. A song
// repeats a handful of chord names many times, so lookups are what it is made for.
template <typename Value>
class NameTable {
 public:
  NameTable() : slots_(16, kEmpty) { entries_.reserve(8); }

  // The value under `name`, or nullptr.
  const Value* find(std::string_view name) const {
    const std::uint64_t hash = hashOf(name);
    for (std::size_t at = slotOf(hash);; at = (at + 1) & (slots_.size() - 1)) {
      const std::uint32_t entry = slots_[at];
      if (entry == kEmpty) return nullptr;
      const Entry& candidate = entries_[entry];
      if (candidate.hash == hash && candidate.name.size() == name.size() &&
          (name.size() <= 8 || candidate.name == name))
        return &candidate.value;
    }
  }

  // Adds a name that is not in the table yet.
  void add(std::string_view name, Value value) {
    entries_.push_back(Entry{hashOf(name), name, std::move(value)});
    if (entries_.size() * 2 > slots_.size()) {
      slots_.assign(slots_.size() * 2, kEmpty);
      for (std::uint32_t i = 0; i < entries_.size(); ++i) place(i);
    } else {
      place(static_cast<std::uint32_t>(entries_.size() - 1));
    }
  }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  struct Entry {
    std::uint64_t hash;
    std::string_view name;
    Value value;
  };

  // A name of at most 8 bytes (as chord names are) is its own hash, so that equal hashes of
  // equal-length names mean equal names; longer ones take FNV-1a.
  static std::uint64_t hashOf(std::string_view name) {
    if (name.size() <= 8) return packShort(name);
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    return hash;
  }

  std::size_t slotOf(std::uint64_t hash) const {
    // Fibonacci hashing: the top bits of the product, which every byte of the hash reaches.
    const std::uint64_t mixed = hash * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(mixed >> std::countl_zero(std::uint64_t{slots_.size() - 1}));
  }

  void place(std::uint32_t entry) {
    std::size_t at = slotOf(entries_[entry].hash);
    while (slots_[at] != kEmpty) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = entry;
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  // entry indices; a power of two of them, at most half in use
};

}  // namespace

struct ChordSpeller::Names {
  int semitones = 0;
  NameTable<std::string_view> shownFor;  // written name -> shown name
  NameTable<bool> listed;                // shown names already in `distinct`
  std::vector<std::string_view> distinct;
  std::forward_list<std::string> respelled;  // shown names that differ from what was written
};

ChordSpeller::ChordSpeller(int semitones) : names_(std::make_unique<Names>()) {
  names_->semitones = semitones;
  names_->distinct.reserve(16);
}

ChordSpeller::~ChordSpeller() = default;

void ChordSpeller::respell(std::span<ChordPlacement> placements) {
  Names& names = *names_;
  for (ChordPlacement& placement : placements) {
    if (const std::string_view* shown = names.shownFor.find(placement.chord)) {
      placement.chord = *shown;
      continue;
    }
    std::string_view shown = placement.chord;
    if (std::optional<std::string> name = transposeChordName(placement.chord, names.semitones);
        name && *name != placement.chord) {
      shown = names.respelled.emplace_front(std::move(*name));
    }
    names.shownFor.add(placement.chord, shown);
    if (!names.listed.find(shown)) {
      names.listed.add(shown, true);
      names.distinct.push_back(shown);
    }
    placement.chord = shown;
  }
}

std::span<const std::string_view> ChordSpeller::shownNames() const { return names_->distinct; }

}  // namespace zorvane::sheet
