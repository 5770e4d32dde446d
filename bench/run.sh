#!/usr/bin/env bash
# Every benchmark, each printing its table of figures and ratios.
set -euo pipefail
build=${1:?build directory}
cd "$(dirname "$0")/.."
bench/sheet/run.sh "$build"
bench/server/run.sh "$build"
bench/host/run.sh "$build"
node bench/data/run.mjs "$build"
bench/web-song/run.sh "$build"
bench/web-lists/run.sh "$build"
