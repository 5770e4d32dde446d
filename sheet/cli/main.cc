// zorvane-sheet: the song engine on the command line.
//
//   zorvane-sheet parse [--transpose N] [FILE]   the parsed sheet as one JSON object
//   zorvane-sheet transpose N [FILE]             the song text rewritten N semitones up
//   zorvane-sheet chord TEXT [--transpose N]     one chord name transposed, or null
//
// FILE defaults to standard input ("-" names it too). Bad arguments exit with status 2.

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "sheet/chord.h"
#include "sheet/parse_sheet.h"
#include "sheet/sheet_json.h"
#include "sheet/transpose_song_text.h"
#include "sheet/utf8.h"

namespace {

namespace sheet = zorvane::sheet;

constexpr int kUsageError = 2;

// A whole number of semitones written in decimal, of any size, reduced to what the engine needs:
// its remainder modulo 12, and whether it is 0 at all (a song text transposed by 0 is left as
// it is, by 12 it is re-spelled), so a nonzero multiple of 12 becomes 12. nullopt when `text`
// is not a whole number.
std::optional<int> engineSemitones(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int remainder = 0;
  bool zero = true;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    remainder = (remainder * 10 + (digit - '0')) % 12;
    zero = zero && digit == '0';
  }
  if (remainder == 0 && !zero) remainder = 12;
  return negative ? -remainder : remainder;
}

const CLI::Validator kWholeNumber(
    [](std::string& text) {
      return engineSemitones(text) ? std::string()
                                   : "must be a whole number of semitones, not \"" + text + "\"";
    },
    "INTEGER");

std::optional<std::string> readAll(std::FILE* file, const std::string& name) {
  std::string text;
  char buffer[1 << 16];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  if (std::ferror(file)) {
    std::cerr << "zorvane-sheet: cannot read " << name << ": " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> readInput(const std::string& path) {
  if (path.empty() || path == "-") return readAll(stdin, "standard input");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    std::cerr << "zorvane-sheet: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  std::optional<std::string> text = readAll(file, path);
  std::fclose(file);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  CLI::App app{"Parses and transposes song texts (chords in [brackets], directives in {braces})."};
  app.name("zorvane-sheet");
  app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
    return "zorvane-sheet: " + CLI::FailureMessage::simple(failed, error);
  });
  app.require_subcommand(1, 1);

  std::string transposition = "0";
  std::string path;
  std::string chordText;

  CLI::App* parse = app.add_subcommand("parse", "Print the parsed sheet as one JSON object");
  parse->add_option("--transpose", transposition, "Semitones to transpose every chord by")
      ->check(kWholeNumber);
  parse->add_option("FILE", path, "Song text file (standard input when absent or -)");

  CLI::App* transpose =
      app.add_subcommand("transpose", "Print the song text with its chords transposed");
  transpose->add_option("N", transposition, "Semitones, positive upwards")
      ->required()
      ->check(kWholeNumber);
  transpose->add_option("FILE", path, "Song text file (standard input when absent or -)");

  CLI::App* chord = app.add_subcommand("chord", "Print one chord name transposed, or null");
  chord->add_option("TEXT", chordText, "Chord text, such as Am7/G#")->required();
  chord->add_option("--transpose", transposition, "Semitones, positive upwards")
      ->check(kWholeNumber);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kUsageError;
  }

  const int semitones = *engineSemitones(transposition);
  if (*chord) {
    const auto name = sheet::transposeChordName(sheet::toValidUtf8(chordText), semitones);
    std::cout << (name ? *name : "null") << "\n";
    return 0;
  }
  const std::optional<std::string> text = readInput(path);
  if (!text) return kUsageError;
  if (*parse) {
    std::cout << sheet::toJson(sheet::parseSheet(*text, semitones)) << "\n";
  } else {
    std::cout << sheet::transposeSongText(*text, semitones);
  }
  std::cout.flush();
  return 0;
}
