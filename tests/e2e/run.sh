#!/usr/bin/env bash
# Browser end-to-end tests: Playwright drives Debian's Chromium against the real server.
set -euo pipefail
echo "no end-to-end tests yet"
