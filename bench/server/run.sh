#!/usr/bin/env bash
# zorvane-server under load: prints one table of figures, baselines and ratios.
set -euo pipefail
build=${1:?build directory}
"$build/bench/server/zorvane-server-bench" "$build/server/zorvane-server"
