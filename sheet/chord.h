// Chord names and transposition. A chord name is read from free bracket text, moved by
// semitones through a twelve-slot table of note names, and written back in one canonical
// spelling: sharps only, "B" for B-flat and "H" for B-natural.

#ifndef ZORVANE_SHEET_CHORD_H_
#define ZORVANE_SHEET_CHORD_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zorvane::sheet {

/// One spelling of a note: an upper-case letter and an optional accidental ('#' or 'b').
struct KeySpelling {
  char letter = 'C';
  std::optional<char> accidental;

  bool operator==(const KeySpelling&) const = default;
};

/// A chord name: root, accidental, suffix and an optional bass note.
struct Chord {
  char base = 'C';                    ///< root letter A-H, in the case written
  std::optional<char> modifier;       ///< '#', 'b' or 'B' right after the root
  std::optional<std::string> suffix;  ///< everything after the accidental up to '/' or white space
  std::optional<char> bassBase;       ///< bass letter after '/', A-H in either case
  std::optional<char> bassModifier;   ///< '#', 'b' or 'B' right after the bass letter

  /// The chord name found in `text`: the first place where a letter A-H (either case) starts
  /// one. Whatever stands before or after the match is dropped. nullopt when `text` has no
  /// letter A-H.
  static std::optional<Chord> parse(std::string_view text);

  /// base, modifier, suffix, then "/" with the bass letter and its modifier when there is a bass.
  std::string toString() const;

  /// A copy with the same five fields.
  Chord clone() const;

  bool operator==(const Chord&) const = default;
};

/// The twelve-slot key table and the operations that move chords through it.
class ChordTransposer {
 public:
  /// The spellings of one semitone slot; the first is the one written on output.
  using KeySlot = std::span<const KeySpelling>;

  /// The key table in slot order, slot 0 = C.
  static std::span<const KeySlot, 12> keys();

  /// True when the upper-cased `base` is the key's letter and `modifier` is exactly its accidental.
  static bool isChordEqualsKey(char base, std::optional<char> modifier, const KeySpelling& key);

  /// The slot whose spellings include (base, modifier); the last matching slot wins; 0 when none.
  static int getIndexOfKey(char base, std::optional<char> modifier);

  /// The output spelling of slot `index` modulo 12 (-1 is slot 11, 12 is slot 0).
  static KeySpelling getKeyByIndex(int index);

  /// The pair moved by `semitones` and re-spelled; nullopt when `base` is absent.
  static std::optional<KeySpelling> transposeBaseAndModifier(std::optional<char> base,
                                                             std::optional<char> modifier,
                                                             int semitones);

  /// Moves the chord's root and bass by `semitones` in place (the suffix is untouched) and
  /// returns it.
  static Chord& transpose(Chord& chord, int semitones);
};

/// The chord name read from `text`, transposed by `semitones` and written in the output
/// spelling; nullopt when `text` holds no chord name.
std::optional<std::string> transposeChordName(std::string_view text, int semitones);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_CHORD_H_
