// The song engine's entry points for the WebAssembly build. The interface writes UTF-8 text
// into memory it got from sheet_input, calls one function, and reads the answer at the returned
// address; the answer stays valid until the next call.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hand_over.h"
#include "sheet/chord.h"
#include "sheet/parse_sheet.h"
#include "sheet/sheet_json.h"
#include "sheet/transpose_song_text.h"
#include "sheet/utf8.h"

namespace {

namespace sheet = zorvane::sheet;

std::string input;
std::string answer;
sheet::HandOver handOver;
// Where the last parsed sheet lies: words address, word count, pool address, pool bytes.
std::uint32_t handOverPlace[4];

const char* answerWith(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

std::string_view inputText(std::size_t length) { return std::string_view(input).substr(0, length); }

}  // namespace

extern "C" {

/// Memory for `capacity` bytes of input text, reused from call to call.
EMSCRIPTEN_KEEPALIVE char* sheet_input(std::size_t capacity) {
  if (input.size() < capacity) input.resize(capacity);
  return input.data();
}

/// The byte length of the last answer.
EMSCRIPTEN_KEEPALIVE std::size_t sheet_answer_length() { return answer.size(); }

/// The parsed sheet of the input, encoded as hand_over.h describes; the address of its place.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* sheet_parse(std::size_t length, int transposition) {
  sheet::encodeHandOver(sheet::parseSheet(inputText(length), transposition), handOver);
  const auto address = [](const void* at) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(at));
  };
  handOverPlace[0] = address(handOver.words.data());
  handOverPlace[1] = static_cast<std::uint32_t>(handOver.words.size());
  handOverPlace[2] = address(handOver.pool.data());
  handOverPlace[3] = static_cast<std::uint32_t>(handOver.pool.size());
  return handOverPlace;
}

/// The input text with its chords transposed.
EMSCRIPTEN_KEEPALIVE const char* sheet_transpose_text(std::size_t length, int semitones) {
  return answerWith(sheet::transposeSongText(inputText(length), semitones));
}

/// The chord name read from the input as JSON of its fields, or "null".
EMSCRIPTEN_KEEPALIVE const char* sheet_parse_chord(std::size_t length) {
  const auto chord = sheet::Chord::parse(sheet::toValidUtf8(inputText(length)));
  return answerWith(chord ? sheet::toJson(*chord) : "null");
}

/// The chord name read from the input, transposed and re-spelled; null when there is none.
EMSCRIPTEN_KEEPALIVE const char* sheet_transpose_chord(std::size_t length, int semitones) {
  const auto name = sheet::transposeChordName(sheet::toValidUtf8(inputText(length)), semitones);
  return name ? answerWith(*name) : nullptr;
}

}  // extern "C"
