// Compact JSON of the engine's results, as the command-line tool prints them and as they are
// handed to the interface and over the network. Members appear in a fixed order; absent values
// are null.

#ifndef ZORVANE_SHEET_SHEET_JSON_H_
#define ZORVANE_SHEET_SHEET_JSON_H_

#include <string>

#include "sheet/chord.h"
#include "sheet/parsed_sheet.h"

namespace zorvane::sheet {

/// {"parameters":[],"blocks":[...],"chords":[...],"containsHeader":bool}, where a content block
/// is {"type","value","content":[{"chords":[{"chord","position","offset","offsetDebt"}],
/// "lyrics"}]}, a reference block {"type":"reference","reference","value"} and a comment block
/// {"type":"comment","value","marginBottom"}. Strings must be valid UTF-8.
std::string toJson(const ParsedSheet& sheet);

/// {"base","modifier","suffix","bassBase","bassModifier"}.
std::string toJson(const Chord& chord);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_SHEET_JSON_H_
