#!/usr/bin/env bash
# Builds the web version with Debian's Emscripten into build-web/site/
# (index.html, keltar.js, keltar.wasm, keltar.data) and prints that folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build="${KELTAR_WEB_BUILD:-$top/build-web}"
# Debian's emcc finds its JavaScript tools (acorn) only through NODE_PATH; it
# uses the system libraries prebuilt in Debian's read-only cache.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$top" -B "$build" -DKELTAR_WEB=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" >&2
echo "$build/site"
