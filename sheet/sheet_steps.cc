// Whole-sheet steps after the lines are split: only-chords blocks, transposition, and the
// sheet's chord list and header flag.

#include <unordered_set>

#include "sheet/chord.h"
#include "sheet/parse_steps.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {
namespace {

// Calls `visit` on every placement of every content block, in text order; `Blocks` is a
// vector of SheetBlock, const or not.
template <typename Blocks, typename Visit>
void forEachPlacement(Blocks& blocks, Visit visit) {
  for (auto& block : blocks) {
    if (auto* content = std::get_if<ContentBlock>(&block)) {
      for (auto& line : content->content) {
        for (auto& placement : line.chords) visit(placement);
      }
    }
  }
}

}  // namespace

bool isOnlyChords(std::span<const SheetLine> lines) {
  for (const SheetLine& line : lines) {
    if (!isBlank(line.lyrics)) return false;
  }
  return true;
}

void transposeChords(std::vector<SheetBlock>& blocks, int semitones) {
  forEachPlacement(blocks, [semitones](ChordPlacement& placement) {
    if (auto shown = transposeChordName(placement.chord, semitones)) placement.chord = std::move(*shown);
  });
}

std::vector<std::string> collectChords(const std::vector<SheetBlock>& blocks) {
  std::vector<std::string> chords;
  std::unordered_set<std::string_view> seen;
  forEachPlacement(blocks, [&](const ChordPlacement& placement) {
    if (seen.insert(placement.chord).second) chords.push_back(placement.chord);
  });
  return chords;
}

bool containsHeader(const std::vector<SheetBlock>& blocks) {
  for (const SheetBlock& block : blocks) {
    const auto* content = std::get_if<ContentBlock>(&block);
    if (!content) continue;
    if (content->type == "chorus") return true;
    if (content->type == "verse" && content->value && !content->value->empty()) return true;
  }
  return false;
}

}  // namespace zorvane::sheet
