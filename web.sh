#!/usr/bin/env bash
# Builds keltar's web version and serves it on 127.0.0.1 (the port is
# printed; PORT chooses it, default any free one). Ctrl+C stops.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
site=$("$top/scripts/web-build.sh")
exec node "$top/web/serve.mjs" "$site" "${PORT:-0}"
