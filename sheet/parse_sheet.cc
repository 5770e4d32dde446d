#include "sheet/parse_sheet.h"

#include <string>
#include <vector>

#include "sheet/parse_steps.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {

// Everything a sheet's views point into. The texts and the lists of types, lines and blocks are
// reserved in full before they are filled, so nothing in them moves once written; the
// placements may grow while the lines are split, and the lines take their spans at the end.
struct ParsedSheet::Storage {
  explicit Storage(int transposition) : speller(transposition) {}

  std::string text;                // the normalised song text: values, written chord names
  std::vector<std::string> types;  // names of content blocks
  std::string lyrics;              // all lyric lines, one after another
  std::vector<ChordPlacement> placements;
  std::vector<SheetLine> lines;
  std::vector<SheetBlock> blocks;
  ChordSpeller speller;  // shown names that differ from the written ones
  bool containsHeader = false;
};

ParsedSheet::ParsedSheet() : storage_(std::make_shared<const Storage>(0)) {}

ParsedSheet::ParsedSheet(std::shared_ptr<const Storage> storage) : storage_(std::move(storage)) {}

std::span<const SheetBlock> ParsedSheet::blocks() const { return storage_->blocks; }

std::span<const std::string_view> ParsedSheet::chords() const {
  return storage_->speller.shownNames();
}

bool ParsedSheet::containsHeader() const { return storage_->containsHeader; }

namespace {

// Splits the lines of one content block into `storage`, placing and transposing their chords.
// The placements list may still grow and move: each line's first placement is noted in
// `chordStarts`, and the lines get their chords once all are split.
ContentBlock splitContent(ContentDraft& draft, ParsedSheet::Storage& storage,
                          std::vector<std::size_t>& chordStarts) {
  const std::size_t firstLine = storage.lines.size();
  for (const std::string_view text : draft.lines) {
    const std::size_t lyricsStart = storage.lyrics.size();
    const std::size_t chordsStart = storage.placements.size();
    splitChordChars(text, storage.lyrics, storage.placements);
    const std::span<ChordPlacement> chords = std::span(storage.placements).subspan(chordsStart);
    placeChords(chords);
    // Transposed at once, while the line is at hand: nothing after splitting depends on the
    // chord names.
    storage.speller.respell(chords);
    chordStarts.push_back(chordsStart);
    storage.lines.push_back(SheetLine{{}, std::string_view(storage.lyrics).substr(lyricsStart)});
  }
  const std::span<const SheetLine> lines = std::span(storage.lines).subspan(firstLine);
  if (isOnlyChords(lines)) return ContentBlock{"only-chords", draft.value, lines};
  const std::string_view type = storage.types.emplace_back(std::move(draft.type));
  return ContentBlock{type, draft.value, lines};
}

}  // namespace

ParsedSheet parseSheet(std::string_view text, int transposition) {
  auto storage = std::make_shared<ParsedSheet::Storage>(transposition);
  std::string repaired;
  if (!isValidUtf8(text)) {
    repaired = toValidUtf8(text);
    text = repaired;
  }
  storage->text = normalizeChordLists(text);
  const std::vector<std::string_view> lines = splitLines(storage->text);
  std::vector<BlockDraft> drafts = buildBlocks(lines);

  // Upper bounds, so that views into these never move: lyrics are never longer than the text,
  // and there is a line of text for every sheet line and every block.
  storage->lyrics.reserve(storage->text.size());
  storage->lines.reserve(lines.size());
  storage->types.reserve(drafts.size());
  storage->blocks.reserve(drafts.size());
  storage->placements.reserve(storage->text.size() / 16);  // a first guess; it grows if need be
  std::vector<std::size_t> chordStarts;
  chordStarts.reserve(lines.size() + 1);
  for (BlockDraft& draft : drafts) {
    if (auto* content = std::get_if<ContentDraft>(&draft)) {
      storage->blocks.emplace_back(splitContent(*content, *storage, chordStarts));
    } else if (const auto* reference = std::get_if<ReferenceBlock>(&draft)) {
      storage->blocks.emplace_back(*reference);
    } else {
      storage->blocks.emplace_back(std::get<CommentBlock>(draft));
    }
  }
  chordStarts.push_back(storage->placements.size());
  for (std::size_t i = 0; i < storage->lines.size(); ++i) {
    storage->lines[i].chords =
        std::span(storage->placements).subspan(chordStarts[i], chordStarts[i + 1] - chordStarts[i]);
  }
  storage->containsHeader = containsHeader(storage->blocks);
  return ParsedSheet(std::move(storage));
}

}  // namespace zorvane::sheet
