// Feeds arbitrary bytes to the parser and the song-text rewrite and checks what must hold for
// every input: no crash or undefined behaviour, chord positions strictly increasing and within
// the lyrics, offsets consistent with positions, valid UTF-8 out, the fast UTF-8 check agreeing
// with the repairing reader, and transposition by 0 of a valid text leaving it unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sheet/parse_sheet.h"
#include "sheet/sheet_json.h"
#include "sheet/transpose_song_text.h"
#include "sheet/utf8.h"

namespace {

namespace sheet = zorvane::sheet;

void require(bool condition) {
  if (!condition) std::abort();
}

void checkLine(const sheet::SheetLine& line) {
  require(sheet::isValidUtf8(line.lyrics));
  const std::size_t length = sheet::countCodePoints(line.lyrics);
  const sheet::ChordPlacement* previous = nullptr;
  for (const sheet::ChordPlacement& placement : line.chords) {
    require(!placement.chord.empty() && sheet::isValidUtf8(placement.chord));
    require(placement.position <= length);
    require(placement.offset == 0 || placement.offsetDebt == 0);
    if (previous) {
      require(placement.position > previous->position);
    } else {
      require(placement.offset == placement.position && placement.offsetDebt == 0);
    }
    previous = &placement;
  }
}

void checkSheet(const sheet::ParsedSheet& parsed) {
  for (const sheet::SheetBlock& block : parsed.blocks()) {
    if (const auto* content = std::get_if<sheet::ContentBlock>(&block)) {
      for (const sheet::SheetLine& line : content->content) checkLine(line);
    }
  }
  require(sheet::isValidUtf8(sheet::toJson(parsed)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    checkSheet(sheet::parseSheet({}));
    return 0;
  }
  // The first byte picks the transposition, the rest is the song text.
  const int semitones = static_cast<int>(static_cast<std::int8_t>(data[0]));
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  require(sheet::isValidUtf8(text) == (sheet::toValidUtf8(text) == text));
  checkSheet(sheet::parseSheet(text, semitones));

  const std::string transposed = sheet::transposeSongText(text, semitones);
  require(sheet::isValidUtf8(transposed));
  if (sheet::isValidUtf8(text)) require(sheet::transposeSongText(text, 0) == text);
  return 0;
}
