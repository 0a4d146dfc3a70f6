#!/usr/bin/env bash
# Runs each fuzz target of the file readers for MINUTES minutes (default 5)
# under AddressSanitizer and UndefinedBehaviorSanitizer and reports the
# inputs each ran (scripts/fuzz.sh builds them in build-fuzz/).
#   bench/fuzz.sh [MINUTES]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
minutes="${1:-5}"
exec "$top/scripts/fuzz.sh" --time "$((minutes * 60))"
