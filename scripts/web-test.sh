#!/usr/bin/env bash
# The web version in a real browser: builds it, installs the test's npm
# packages from the committed lockfile (puppeteer-core, no browser
# download), and drives Debian's Chromium headless against the page served
# on 127.0.0.1.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
site=$("$top/scripts/web-build.sh")
tests="$top/web/test"
if [ ! -d "$tests/node_modules/puppeteer-core" ] ||
   [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
node "$tests/browser_test.mjs" "$site"
