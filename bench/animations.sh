#!/usr/bin/env bash
# The games' animations as the window shows them: runs animation_bench
# (bench/animation_bench.cpp) in a real window under Xvfb through xplay and
# prints, for each animation, the states its loop draws, the frames the
# window showed while it ran, how many of its own states those frames
# showed, and its time on the real clock.
#
#   bench/animations.sh [ANIMATION_BENCH]
#
# ANIMATION_BENCH defaults to build/bench/animation_bench. Env: XTOOLS
# (default ../shared/xtools beside the repository), ANIMATION_DISPLAY
# (default 52).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/animation_bench}")
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
. "$top/bench/play_common.sh"
play_start animation "$bench" "${ANIMATION_DISPLAY:-52}"
play_wait_end animation 60
awk '
/^refresh/ { printf "display refresh %s Hz\n", $2 }
/^animation/ {
  if (!head++) printf "%-22s %6s %8s %6s %8s\n", "animation", "drawn", "presents", "seen", "seconds"
  printf "%-22s %6d %8d %6d %8.3f\n", $2, $3, $4, $5, $6
}
/^cobra_death/ { print "  " $0 }' "$run/xplay.log"
