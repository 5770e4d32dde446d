#!/usr/bin/env bash
# What `make run` starts, from the build directory given: installs the desktop program (which
# registers zorvane:// links), starts the local zorvane-server on 127.0.0.1:8080 with its data
# in ./var and the web application from web/dist, and opens the desktop program, whose interface
# talks to that address by default. Without a display it says so and leaves the server running.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?build directory}
address=127.0.0.1:8080
url=http://$address

answers() { (exec 3<>"/dev/tcp/${address%:*}/${address#*:}") 2>/dev/null; }

cmake --install "$build"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")

server_pid=
server=$build/server/zorvane-server
if answers; then
  echo "A server already answers at $url; using it."
elif [ -x "$server" ]; then
  mkdir -p var
  "$server" --listen "$address" --data-dir ./var --web-root web/dist >>var/server.log 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    answers && break
    kill -0 "$server_pid" 2>/dev/null || { echo "zorvane-server stopped; see var/server.log" >&2; exit 1; }
    sleep 0.1
  done
  echo "zorvane-server runs at $url (pid $server_pid, data in ./var, log in var/server.log)"
else
  echo "zorvane-server is not built in $build; the program starts without its cloud."
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here, so the desktop program cannot open its window."
  if [ -n "$server_pid" ]; then
    echo "The web application runs at $url (stop the server with: kill $server_pid)."
  fi
  exit 0
fi

echo "Opening $prefix/bin/zorvane"
status=0
"$prefix/bin/zorvane" || status=$?
if [ -n "$server_pid" ]; then
  echo "The program ended; stopping zorvane-server (pid $server_pid)."
  kill "$server_pid"
fi
exit "$status"
