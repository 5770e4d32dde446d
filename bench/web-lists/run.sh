#!/usr/bin/env bash
# The library list benchmark in headless Chromium against a real zorvane-server: rendering the
# all-songs list of 10,000 songs when its data arrives, and frame times while scrolling it,
# against plain DOM rows of the same titles in the same page.
set -euo pipefail
cd "$(dirname "$0")/../.."
ZORVANE_PLAYWRIGHT_CONFIG=../bench/web-lists/playwright.config.ts tests/e2e/run.sh "${1:?build directory}"
