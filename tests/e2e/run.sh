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

server=$(find "$build" -type f -name zorvane-server -perm -u+x 2>/dev/null | head -n 1)
if [ -z "$server" ]; then
  echo "zorvane-server is not built in $build" >&2
  exit 1
fi

work=$(mktemp -d)
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
address="http://127.0.0.1:$port"

echo "Building the interface for $address"
(
  cd web
  VITE_CLOUD_ADDRESS=$address VITE_WEB_APP_ADDRESS=$address VITE_SEARCH_ADDRESS=$address \
    VITE_EXPORT_ADDRESS=$address VITE_DOWNLOAD_ADDRESS=$address \
    npx vite build --outDir "$work/web-dist" --emptyOutDir --logLevel warn
)

mkdir -p "$work/data" test-artifacts
"$server" --data-dir "$work/data" --listen "127.0.0.1:$port" --web-root "$work/web-dist" \
  >"test-artifacts/zorvane-server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
  curl -fsS "$address/healthz" >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || { cat test-artifacts/zorvane-server.log >&2; exit 1; }
  sleep 0.1
done

host=$(find "$build" -type f -name zorvane -perm -u+x 2>/dev/null | head -n 1 || true)
export ZORVANE_E2E_ADDRESS=$address ZORVANE_E2E_SERVER=$server ZORVANE_E2E_DATA_DIR=$work/data \
  ZORVANE_E2E_HOST=$host ZORVANE_E2E_ARTIFACTS=$root/test-artifacts NODE_PATH=$root/web/node_modules
(cd web && npx playwright test --config ../tests/e2e/playwright.config.ts)
