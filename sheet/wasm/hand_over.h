// The parsed sheet as the interface's wrapper receives it from the WebAssembly engine: all
// numbers in one array of 32-bit words, all texts in one UTF-8 pool. The wrapper decodes the
// pool once and cuts its strings out by UTF-16 offsets, which builds the JavaScript objects
// several times faster than parsing JSON. Read by web/src/sheet/handOver.ts.
//
// Words, in order (a text is two words, its start and end in the decoded pool, both
// 0xFFFFFFFF for null):
//   block count, then per block its kind and fields:
//     0 content:   type, value, line count, then per line: lyrics, chord count, then per chord:
//                  chord, position, offset, offsetDebt
//     1 reference: reference, value
//     2 comment:   value, marginBottom (0 or 1)
//   chord count, then each chord name as a text
//   containsHeader (0 or 1)

#ifndef ZORVANE_SHEET_WASM_HAND_OVER_H_
#define ZORVANE_SHEET_WASM_HAND_OVER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/parsed_sheet.h"

namespace zorvane::sheet {

/// One encoded sheet.
struct HandOver {
  std::vector<std::uint32_t> words;
  std::string pool;
};

/// Encodes `sheet` into `out`, reusing its memory.
void encodeHandOver(const ParsedSheet& sheet, HandOver& out);

}  // namespace zorvane::sheet

#endif  // ZORVANE_SHEET_WASM_HAND_OVER_H_
