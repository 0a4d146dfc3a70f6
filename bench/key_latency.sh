#!/usr/bin/env bash
# Key to screen in a real window: runs bench/key_latency_bench (keltar with
# an observer, sent key presses by a second connection to the X server)
# under a virtual X server through xplay, and prints its figures: the
# median, the 99th percentile and the worst time from a key sent to the
# frame showing its effect handed to the X server.
#
#   bench/key_latency.sh [BENCH] [KEYS] [SCREEN]
#
# BENCH defaults to build/bench/key_latency_bench, KEYS to 200, SCREEN to
# menu (or tempo). Env: XTOOLS (default ../shared/xtools beside the
# repository), LATENCY_DISPLAY (default 78). Every key's time is left in the
# run directory's xplay.log (its path is printed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/key_latency_bench}")
keys=${2:-200}
screen=${3:-menu}
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
. "$top/bench/play_common.sh"
play_start key_latency "$bench" "${LATENCY_DISPLAY:-78}" "$keys" "$screen"
# Keys come every 0.12 to 0.42 s after a start of about 5 s.
limit=$(awk -v k="$keys" 'BEGIN { printf "%d", 30 + k * 0.5 }')
play_wait_end key_latency "$limit"
grep -E "key to screen|key_latency" "$run/xplay.log" || { tail -5 "$run/xplay.log"; exit 1; }
echo "every key: $run/xplay.log"
