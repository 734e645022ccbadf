#!/usr/bin/env bash
# Builds the web page, serves it as scripts/play-web.sh does and runs Lighthouse 12.2.3 on it
# in Debian's headless chromium: a phone (Lighthouse's default mobile emulation, with its
# simulated slow network and four times slower processor). Prints the four scores and the
# main metrics; the whole report is left in build/lighthouse/report.json.
# Lighthouse comes from npm into build/lighthouse/ (once; nothing of it is committed).
# Usage: scripts/lighthouse.sh [PORT]   (default 8090)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

port=${1:-8090}
if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
    echo "lighthouse: \"$port\" is not a port number (1 to 65535)" >&2
    exit 2
fi
scripts/build-web.sh
chromium=${FINBITE_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [[ -z "$chromium" || ! -x "$chromium" ]]; then
    echo "lighthouse: no chromium found: install the Debian package chromium, or set FINBITE_CHROMIUM" >&2
    exit 1
fi

tool=$root/build/lighthouse
if [[ ! -x "$tool/node_modules/.bin/lighthouse" ]]; then
    echo "lighthouse: installing lighthouse@12.2.3 from npm into build/lighthouse/"
    mkdir -p "$tool"
    (cd "$tool" && npm install --prefix "$tool" -E lighthouse@12.2.3 --no-audit --no-fund \
        --loglevel=error >/dev/null)
fi

python3 scripts/lib/serve_web.py "$port" build/web/site &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', int(sys.argv[1])), 1)" \
        "$port" 2>/dev/null && break
    sleep 0.1
done

report=$tool/report.json
profile=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$profile"' EXIT
CHROME_PATH=$chromium "$tool/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
    --chrome-flags="--headless=new --no-sandbox --user-data-dir=$profile" \
    --output=json --output-path="$report" --quiet

node - "$report" <<'JS'
const r = JSON.parse(require('fs').readFileSync(process.argv[2], 'utf8'));
const score = (id) => Math.round(r.categories[id].score * 100);
console.log(`lighthouse: performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
            `best practices ${score('best-practices')}, SEO ${score('seo')}`);
for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                  'cumulative-layout-shift', 'speed-index', 'interactive', 'total-byte-weight',
                  'mainthread-work-breakdown', 'bootup-time']) {
  const a = r.audits[id];
  if (a) console.log(`lighthouse:   ${a.title}: ${a.displayValue || a.numericValue}`);
}
const failed = Object.values(r.categories).flatMap((c) => c.auditRefs)
  .map((ref) => r.audits[ref.id])
  .filter((a) => a && a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' &&
                 a.scoreDisplayMode !== 'notApplicable' && a.scoreDisplayMode !== 'manual');
for (const a of failed) console.log(`lighthouse:   below full marks: ${a.title} (${a.displayValue || a.score})`);
JS
