#!/usr/bin/env bash
# Runs bench/x11_send_bench.cpp (a changed part of a 2x picture sent as 2x
# pixels, or at 1x and scaled by the X server through XRender) under an
# Xvfb of its own, RUNS times (default 3).
#
#   bench/x11_send.sh [X11_SEND_BENCH] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/x11_send_bench}")
runs=${2:-3}
[ -x "$bench" ] || { echo "x11_send: no benchmark at $bench (build x11_send_bench)" >&2; exit 2; }
fifo=$(mktemp -u /tmp/keltar-x11-send.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r number <"$fifo"
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs"
  DISPLAY=":$number" "$bench" "$xvfb"
done
