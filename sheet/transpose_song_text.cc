#include "sheet/transpose_song_text.h"

#include <optional>

#include "sheet/chord.h"
#include "sheet/utf8.h"

namespace zorvane::sheet {
namespace {

// Writes one bracket of the rewritten text: the part's chord name transposed, or the part as it
// stands when it names no chord (an empty part stays "[]").
void appendBracket(std::string& out, std::string_view part, int semitones) {
  out.push_back('[');
  const std::optional<std::string> name =
      part.empty() ? std::nullopt : transposeChordName(part, semitones);
  out.append(name ? std::string_view(*name) : part);
  out.push_back(']');
}

}  // namespace

std::string transposeSongText(std::string_view text, int semitones) {
  std::string repaired;
  if (!isValidUtf8(text)) {
    repaired = toValidUtf8(text);
    text = repaired;
  }
  if (semitones == 0) return std::string(text);

  constexpr auto npos = std::string_view::npos;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('[', i);
    if (open == npos) {
      out.append(text.substr(i));
      break;
    }
    // A pair ends at the next "]" of the same line. Letting it run on into later lines would
    // replace those lines by the chord name found in them.
    const std::size_t close = text.find_first_of("]\n", open + 1);
    if (close == npos || text[close] == '\n') {
      out.append(text.substr(i, open + 1 - i));
      i = open + 1;
      continue;
    }
    out.append(text.substr(i, open - i));
    std::string_view inside = text.substr(open + 1, close - open - 1);
    for (std::size_t comma; (comma = inside.find(',')) != npos; inside.remove_prefix(comma + 1)) {
      appendBracket(out, inside.substr(0, comma), semitones);
    }
    appendBracket(out, inside, semitones);
    i = close + 1;
  }
  return out;
}

}  // namespace zorvane::sheet
