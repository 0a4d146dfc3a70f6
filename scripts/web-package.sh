#!/usr/bin/env bash
# Builds the web version and packs it into build-web/keltar-web-VERSION.zip:
# index.html, keltar.js, keltar.wasm and keltar.data, which any static web
# host serves as they are (the host should give .wasm as application/wasm).
# Prints the zip's path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
site=$("$top/scripts/web-build.sh")
version=$(sed -n 's/^project(keltar VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
zip="$(dirname "$site")/keltar-web-$version.zip"
rm -f "$zip"
# The zip module of Python's standard library: no zip package needed.
python3 - "$site" "$zip" <<'PY'
import sys, zipfile
site, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for name in ("index.html", "keltar.js", "keltar.wasm", "keltar.data"):
        z.write(f"{site}/{name}", f"keltar/{name}")
PY
echo "$zip"
