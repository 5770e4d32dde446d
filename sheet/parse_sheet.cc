#include "sheet/parse_sheet.h"

#include <string>

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {
namespace {

ContentBlock splitContent(ContentDraft&& draft) {
  ContentBlock block{std::move(draft.type), std::nullopt, {}};
  if (draft.value) block.value = std::string(*draft.value);
  block.content.reserve(draft.lines.size());
  for (const std::string_view text : draft.lines) {
    SheetLine& line = block.content.emplace_back(splitChordChars(text));
    placeChords(line.chords);
  }
  if (isOnlyChords(block.content)) block.type = "only-chords";
  return block;
}

}  // namespace

ParsedSheet parseSheet(std::string_view text, int transposition) {
  std::string repaired;
  if (!isValidUtf8(text)) {
    repaired = toValidUtf8(text);
    text = repaired;
  }
  const std::string normalized = normalizeChordLists(text);
  const std::vector<std::string_view> lines = splitLines(normalized);

  ParsedSheet sheet;
  std::vector<BlockDraft> drafts = buildBlocks(lines);
  sheet.blocks.reserve(drafts.size());
  for (BlockDraft& draft : drafts) {
    if (auto* content = std::get_if<ContentDraft>(&draft)) {
      sheet.blocks.emplace_back(splitContent(std::move(*content)));
    } else if (auto* reference = std::get_if<ReferenceBlock>(&draft)) {
      sheet.blocks.emplace_back(std::move(*reference));
    } else {
      sheet.blocks.emplace_back(std::move(std::get<CommentBlock>(draft)));
    }
  }
  transposeChords(sheet.blocks, transposition);
  sheet.chords = collectChords(sheet.blocks);
  sheet.containsHeader = containsHeader(sheet.blocks);
  return sheet;
}

}  // namespace zorvane::sheet
