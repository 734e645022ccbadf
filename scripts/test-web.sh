#!/usr/bin/env bash
# Builds the web page and plays it in headless chromium as a phone with a touch screen
# (tests/web/browser_test.mjs). Part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# A missing browser is one plain line. A chromium named by FINBITE_CHROMIUM is checked before
# the build of minutes; Debian's is installed by scripts/build-web.sh where it may install
# packages, and looked for after it.
if [[ -n "${FINBITE_CHROMIUM:-}" && ! -x "$FINBITE_CHROMIUM" ]]; then
    echo "test-web: FINBITE_CHROMIUM=$FINBITE_CHROMIUM is not a program that can be run" >&2
    exit 1
fi
scripts/build-web.sh
if [[ -z "${FINBITE_CHROMIUM:-}" ]] && ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
    echo "test-web: no chromium found: install the Debian package chromium, or set FINBITE_CHROMIUM" >&2
    exit 1
fi
# The driver, pinned in tests/web/package-lock.json; it downloads no browser.
(cd tests/web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
node tests/web/browser_test.mjs build/web/site
