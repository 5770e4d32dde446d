#!/usr/bin/env bash
# End-to-end tests of the interface against the real zorvane-server.
#
# Builds the interface for a server on a free loopback port, starts zorvane-server from the
# given build directory with a temporary data directory serving that build, and runs the
# Playwright tests in Debian's headless Chromium. With the desktop program built too
# (BUILD/host/zorvane), the desktop sign-in test runs it under Xvfb. Screenshots go to
# test-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=$(realpath "${1:-build}")
shift || true  # further arguments go to Playwright (for example one spec file)

server=$build/server/zorvane-server
if [ ! -x "$server" ]; then
  echo "zorvane-server is not built in $build" >&2
  exit 1
fi

work=$(mktemp -d)
server_pids=()
cleanup() {
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# start_server ADDRESS WEB_ROOT LOG: zorvane-server on ADDRESS with a fresh data directory,
# once it answers its health check.
start_server() {
  local address=$1 web_root=$2 log=$3 data
  data=$(mktemp -d "$work/data.XXXX")
  "$server" --data-dir "$data" --listen "${address#http://}" --web-root "$web_root" >"$log" 2>&1 &
  local pid=$!
  server_pids+=("$pid")
  for _ in $(seq 1 100); do
    curl -fsS "$address/healthz" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; return 1; }
    sleep 0.1
  done
  echo "zorvane-server on $address did not start" >&2
  return 1
}

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
address="http://127.0.0.1:$port"

echo "Building the interface for $address"
(
  cd web
  VITE_CLOUD_ADDRESS=$address VITE_WEB_APP_ADDRESS=$address VITE_SEARCH_ADDRESS=$address \
    VITE_EXPORT_ADDRESS=$address VITE_DOWNLOAD_ADDRESS=$address \
    npx vite build --outDir "$work/web-dist" --emptyOutDir --logLevel warn
)

rm -rf test-artifacts/screens
mkdir -p test-artifacts/screens
start_server "$address" "$work/web-dist" test-artifacts/zorvane-server.log

# The desktop program embeds the default build (web/dist), whose cloud address is the local
# server's default; its test runs against a second server there when that port is free.
host=
desktop_address=
if [ -x "$build/host/zorvane" ] && [ -f web/dist/index.html ]; then
  if curl -s -o /dev/null "http://127.0.0.1:8080/healthz"; then
    echo "127.0.0.1:8080 is taken: the desktop sign-in test is skipped" >&2
  else
    desktop_address=http://127.0.0.1:8080
    start_server "$desktop_address" "$root/web/dist" test-artifacts/zorvane-server-desktop.log
    host=$build/host/zorvane
  fi
fi

export ZORVANE_E2E_ADDRESS=$address ZORVANE_E2E_HOST=$host ZORVANE_E2E_DESKTOP_ADDRESS=$desktop_address \
  ZORVANE_E2E_ARTIFACTS=$root/test-artifacts NODE_PATH=$root/web/node_modules
# ZORVANE_PLAYWRIGHT_CONFIG runs another suite (such as a benchmark) against the same set-up.
(cd web && npx playwright test --config "${ZORVANE_PLAYWRIGHT_CONFIG:-../tests/e2e/playwright.config.ts}" "$@")
