#!/usr/bin/env bash
# The song page benchmark in headless Chromium against a real zorvane-server: opening a dense
# song and switching to the next one with 10,000 songs in the library, against the baseline of
# the same song drawn by chordsheetjs in the same page.
set -euo pipefail
cd "$(dirname "$0")/../.."
ZORVANE_PLAYWRIGHT_CONFIG=../bench/web-song/playwright.config.ts tests/e2e/run.sh "${1:?build directory}"
