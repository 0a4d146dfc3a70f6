#!/usr/bin/env bash
# The KELTAR-DIA score at the foot of the points box in a real window: for
# each score, starts bench/dia/dia_score_look under a virtual X server
# through xplay (30 points slide into the score), takes a screenshot and
# reads the frames beside the box: the well's right frame and the box's left
# frame (x 296..311) and the box's right frame (x 440..447) must look the
# same on the score's lines (y 272..287) as on the 16 lines above them,
# since their edge tiles repeat every 8 lines. Prints one line per score and
# fails when a frame is broken. Screenshots are left in the run directory.
#
#   bench/dia_score_look.sh [DIA_SCORE_LOOK]
#
# DIA_SCORE_LOOK defaults to build/bench/dia/dia_score_look. Env: XTOOLS
# (default ../shared/xtools beside the repository), LOOK_DISPLAY (default 54).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/dia/dia_score_look}")
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
display=${LOOK_DISPLAY:-54}
[ -x "$bench" ] || { echo "dia_score_look: no program at $bench (build dia_score_look)" >&2; exit 2; }
[ -x "$xtools/xplay" ] || { echo "dia_score_look: no xplay in $xtools (set XTOOLS)" >&2; exit 2; }

run=$(mktemp -d /tmp/keltar-dia-score.XXXXXX)
cp "$top"/data/*.PQ "$run/"
trap '"$xtools/xplay" stop "$run" >/dev/null 2>&1 || true' EXIT
points=()
for y in $(seq 256 287); do
  for x in $(seq 296 311) $(seq 440 447); do points+=("$x,$y"); done
done
broken=0
for before in 99960 99990 999990 9999969; do
  : >"$run/xplay.log"
  "$xtools/xplay" start "$display" "$run" -- "$bench" "$before" >/dev/null
  "$xtools/xplay" waitlog "$run" '^score ' 10 >/dev/null
  sleep 0.3  # a frame or two
  shot="$run/score_$before.png"
  "$xtools/xplay" shot "$display" "$shot" >/dev/null
  "$xtools/xplay" close "$display" >/dev/null
  sleep 0.3
  "$xtools/xplay" stop "$run" >/dev/null 2>&1 || true
  score=$(awk '/^score /{print $2}' "$run/xplay.log")
  # Each frame pixel on the score's lines against the one 16 lines above.
  bad=$("$xtools/pixels.py" "$shot" --logical "${points[@]}" | awk '
      /^L/ { split($1, p, /[L,]/); c[p[2] "," p[3]] = $NF }
      END {
        bad = 0
        for (k in c) { split(k, q, ","); if (q[2] >= 272 && c[k] != c[q[1] "," q[2] - 16]) bad++ }
        print bad }')
  if [ "$bad" = 0 ]; then
    echo "score $score: frames whole ($shot)"
  else
    echo "score $score: FRAMES BROKEN, $bad of 384 pixels on the score lines differ ($shot)"
    broken=1
  fi
done
echo "screenshots: $run"
trap - EXIT
exit $broken
