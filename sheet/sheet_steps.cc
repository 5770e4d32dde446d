// Block-level steps after the lines are split: only-chords blocks and the header flag.

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {

bool isOnlyChords(std::span<const SheetLine> lines) {
  for (const SheetLine& line : lines) {
    if (!isBlank(line.lyrics)) return false;
  }
  return true;
}

bool containsHeader(std::span<const SheetBlock> blocks) {
  for (const SheetBlock& block : blocks) {
    const auto* content = std::get_if<ContentBlock>(&block);
    if (!content) continue;
    if (content->type == "chorus") return true;
    if (content->type == "verse" && content->value && !content->value->empty()) return true;
  }
  return false;
}

}  // namespace zorvane::sheet
