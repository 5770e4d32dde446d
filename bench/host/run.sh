#!/usr/bin/env bash
# The host benchmark under its own Xvfb display: bench/host/run.sh BUILD [ROUNDS]
set -euo pipefail
build=${1:?build directory}
here=$(cd "$(dirname "$0")" && pwd)
exec xvfb-run -a -s "-screen 0 1280x1024x24" node "$here/run-bench.mjs" \
  "$build/bench/host/zorvane-bench" "$build/bench/host/bare-webkit-window" "$build/bench/host/pages" "${2:-5}"
