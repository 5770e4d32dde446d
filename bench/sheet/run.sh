#!/usr/bin/env bash
# Song-engine benchmark: native figures from sheet-native-bench (which also writes the corpus),
# then the WebAssembly engine through the interface's wrapper and chordsheetjs in Node, all in
# one table. Needs a build with sheet-wasm and the interface's npm packages.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$build/bench/sheet"
mkdir -p "$work"

"$build/bench/sheet/sheet-native-bench" "$work/corpus.txt" >"$work/native.json"

# Bundled where Node finds the interface's packages (chordsheetjs stays outside the bundle); the
# browser build of the wrapper's dependencies, as the interface runs them.
bundle="$root/web/node_modules/.cache/zorvane-bench/sheet-js-bench.mjs"
(cd "$root/web" && npx rolldown ../bench/sheet/js_bench.mjs --platform browser --format esm \
  --external chordsheetjs,node:fs --no-codeSplitting --logLevel silent -o "$bundle" >/dev/null)
node "$bundle" "$work/corpus.txt" "$work/native.json"
