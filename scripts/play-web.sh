#!/usr/bin/env bash
# Builds the web page (scripts/build-web.sh: only what changed) and serves it on this
# machine, at http://127.0.0.1:PORT/ (default 8080). Open that address in a browser; a phone
# on the same network cannot reach it, by design. Stop with Ctrl+C.
# Usage: scripts/play-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8080}
scripts/build-web.sh
echo "play-web: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
