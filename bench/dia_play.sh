#!/usr/bin/env bash
# A scripted KELTAR-DIA game in a real window: starts dia_play_bench (keltar
# with an observer, bench/dia/dia_play_bench.cpp) under a virtual X server
# through xplay, opens ARCADE from the main menu, lets the first columns fall
# untouched (the pace), then plays for SECONDS with keys typed as a player
# would (moves, turns, now and then a quick drop), and reports:
#   - the processor share of one core over the play (utime + stime of the
#     process from /proc/PID/stat, all threads, animations included; goal
#     at most 5 %), its peak resident memory (VmHWM; at most 35 MB),
#   - frames presented per second (each second of the play, mean and most;
#     never more than the display refresh),
#   - the pace on the real clock: the first column's crossing of the empty
#     well (180 steps of 2 pixels, Delay 5 each at tempo 5: 3.000 s) and the
#     mean time of a fall step over every fall in the middle column
#     (1/60 s), each within 1 %.
#
#   bench/dia_play.sh [DIA_PLAY_BENCH] [SECONDS]
#
# DIA_PLAY_BENCH defaults to build/bench/dia/dia_play_bench, SECONDS to 60.
# The run happens in a fresh temporary run directory with the files of data/
# (its path is printed; screenshots of the play are left there). Env: XTOOLS
# (default ../shared/xtools beside the repository), DIA_DISPLAY (default 53).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/dia/dia_play_bench}")
seconds=${2:-60}
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
. "$top/bench/play_common.sh"
play_start dia_play "$bench" "${DIA_DISPLAY:-53}"

sleep 2.5                          # start-up and calibration
x key "$display" Down Down Return  # KELTAR-DIA
sleep 0.5
x key "$display" Return            # PLAY ARCADE
sleep 7.5                          # two columns fall untouched: the pace
x shot "$display" "$run/pace.png"

play_measure_start
# Each new column is sent to the next column of the well in turn (from the
# middle: so many Left or Right), turned now and then; every sixth one is
# dropped with RETURN.
order=(0 10 2 8 4 6 1 9 3 7 5)
end=$(awk -v w="$w0" -v s="$seconds" 'BEGIN{printf "%.3f", w + s}')
spawns() { grep -c '^spawn' "$run/xplay.log" || true; }
seen=$(spawns)
i=0
while awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN{exit !(n < e)}'; do
  playing || { echo "dia_play: the game ended before the time was up" >&2; end=$(date +%s.%N); break; }
  now=$(spawns)
  if [ "$now" -gt "$seen" ]; then
    seen=$now
    target=${order[$((i % ${#order[@]}))]}
    keys=()
    for ((k = target; k < 5; k++)); do keys+=(Left); done
    for ((k = 5; k < target; k++)); do keys+=(Right); done
    [ $((i % 3)) -eq 1 ] && keys+=(Up)
    [ ${#keys[@]} -gt 0 ] && x key "$display" "${keys[@]}" --delay 40
    [ $((i % 6)) -eq 5 ] && x key "$display" Return
    [ $((i % 12)) -eq 6 ] && x shot "$display" "$run/play_$i.png"
    i=$((i + 1))
  fi
  sleep 0.05
done
play_finish

play_report Dia
awk -v run="$run" '
/^fall/ {
  falls++; steps += $2; secs += $3
  if (!first && $4 <= 26 && $5 >= 384) { first = 1; first_steps = $2; first_secs = $3 }
}
END {
  if (first) {
    dev = (first_secs / 3.0 - 1) * 100
    printf "pace: the empty well crossed in %d steps and %.4f s (nominal 180 steps, 3.0000 s): %+.2f %% %s\n",
      first_steps, first_secs, dev, (first_steps == 180 && dev < 1 && dev > -1) ? "OK" : "OFF"
  } else print "pace: no crossing of the empty well was seen"
  if (steps) {
    step = secs / steps; dev = (step * 60 - 1) * 100
    printf "pace: %d falls in the middle column, %d steps, %.3f ms a step (nominal 16.667 ms): %+.2f %% %s\n",
      falls, steps, step * 1000, dev, (dev < 1 && dev > -1) ? "OK" : "OFF"
  }
  printf "run directory (log, screenshots): %s\n", run
}' "$run/xplay.log"
