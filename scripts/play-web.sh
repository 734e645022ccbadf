#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh: only what changed) and serves it on this
# machine, at http://127.0.0.1:PORT/ (default 8080), compressed and with the caching headers
# a static host would send (scripts/lib/serve_web.py). Open that address in a browser; a
# phone on the same network cannot reach it, by design. Stop with Ctrl+C.
# Usage: scripts/play-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8080}
if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
    echo "play-web: \"$port\" is not a port number (1 to 65535)" >&2
    exit 2
fi
# Checked before the build, which can take minutes.
port_free() {
    python3 - "$1" <<'PY'
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)  # as the server binds
try:
    s.bind(('127.0.0.1', int(sys.argv[1])))
except OSError:
    sys.exit(1)
PY
}
if ! port_free "$port"; then
    echo "play-web: port $port is in use; try scripts/play-web.sh PORT" >&2
    exit 1
fi
scripts/build-web.sh
echo "play-web: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
exec python3 scripts/lib/serve_web.py "$port" build/web/site
