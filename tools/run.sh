#!/usr/bin/env bash
# What `make run` starts, from the build directory given.
set -euo pipefail
build=${1:?build directory}
echo "nothing to run yet in $build"
