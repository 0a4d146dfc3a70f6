#!/usr/bin/env bash
# The web version's figures (bench/web_figures.mjs): builds it, then
# measures it in headless Chromium. SECONDS_EACH sets the CPU windows (20).
#
#   bench/web_figures.sh [OUTDIR]
#
# OUTDIR (made if need be; default /tmp) gets the screenshots of the games.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
site=$("$top/scripts/web-build.sh")
if [ ! -d "$top/web/test/node_modules/puppeteer-core" ]; then
  (cd "$top/web/test" && npm ci --no-audit --no-fund --loglevel=error)
fi
out=${1:-/tmp}
mkdir -p "$out"
node "$top/bench/web_figures.mjs" "$site" "$out"
