#!/usr/bin/env bash
# Builds the web page and plays it in headless chromium as a phone with a touch screen
# (tests/web/browser_test.mjs). Part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
# The driver, pinned in tests/web/package-lock.json; it downloads no browser.
(cd tests/web && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
node tests/web/browser_test.mjs build/web/site
