#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine: missing Debian packages
# (one apt-get update, then one install) and the interface's npm packages (npm ci when the
# lock file changed since the last install). Safe to run again: it does nothing when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # song engine as WebAssembly
  emscripten node-acorn
  # server
  libboost1.81-dev libboost-json1.81-dev libboost-url1.81-dev libcli11-dev
  libsqlite3-dev libpq-dev libsodium-dev libcurl4-openssl-dev
  libpango1.0-dev libcairo2-dev fonts-inconsolata
  # desktop host
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev desktop-file-utils xdg-utils
  # interface fonts
  woff2 fonttools
  # end-to-end tests
  chromium xvfb xauth xdotool x11-utils webkit2gtk-driver
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

if ! command -v node >/dev/null || ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)'; then
  echo "Node.js 20.19 or newer is needed for the interface build (found: $(node --version 2>/dev/null || echo none))." >&2
  exit 1
fi

if [ ! -f web/node_modules/.package-lock.json ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund)
fi
