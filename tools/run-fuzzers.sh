#!/usr/bin/env bash
# Runs every libFuzzer target built into BUILD/fuzzers/ for SECONDS each, starting from its
# checked-in seed corpus when there is one. A crash fails the run and leaves its input in BUILD.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
for fuzzer in "$build"/fuzzers/*; do
  [ -x "$fuzzer" ] && [ -f "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  seeds=()
  [ -d "$root/tests/fuzz-seeds/$name" ] && seeds=("$root/tests/fuzz-seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  (cd "$build" && "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$work" "${seeds[@]}")
done
