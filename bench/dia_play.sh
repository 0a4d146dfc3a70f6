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
display=${DIA_DISPLAY:-53}
[ -x "$bench" ] || { echo "dia_play: no dia_play_bench at $bench (build it first)" >&2; exit 2; }
[ -x "$xtools/xplay" ] || { echo "dia_play: no xplay in $xtools (set XTOOLS)" >&2; exit 2; }

run=$(mktemp -d /tmp/keltar-dia-play.XXXXXX)
cp "$top"/data/*.PQ "$run/"
x() { "$xtools/xplay" "$@" >/dev/null; }
cleanup() { "$xtools/xplay" stop "$run" >/dev/null 2>&1 || true; }
trap cleanup EXIT
x start "$display" "$run" -- "$bench"

pid=$(awk '$1=="app"{print $2}' "$run/.xplay.pids")
[ "$(cat "/proc/$pid/comm" 2>/dev/null)" = dia_play_bench ] ||
  pid=$(pgrep -s "$(ps -o sid= -p "$pid" | tr -d ' ')" -f dia_play_bench | head -1)
[ -n "$pid" ] || { echo "dia_play: dia_play_bench is not running" >&2; exit 1; }

sleep 2.5                          # start-up and calibration
x key "$display" Down Down Return  # KELTAR-DIA
sleep 0.5
x key "$display" Return            # PLAY ARCADE
sleep 7.5                          # two columns fall untouched: the pace
x shot "$display" "$run/pace.png"

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
w0=$(date +%s.%N)
play_start=$(awk '/^second/{t=$2} END{print t}' "$run/xplay.log")
# Each new column is sent to the next column of the well in turn (from the
# middle: so many Left or Right), turned now and then; every sixth one is
# dropped with RETURN.
order=(0 10 2 8 4 6 1 9 3 7 5)
end=$(awk -v w="$w0" -v s="$seconds" 'BEGIN{printf "%.3f", w + s}')
playing() { awk '/^second/{p=$4} END{exit !(p == 1)}' "$run/xplay.log"; }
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
while awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN{exit !(n < e)}'; do sleep 0.05; done
t1=$(ticks)
w1=$(date +%s.%N)
hwm=$(awk '/^VmHWM/{print $2}' "/proc/$pid/status")
rss=$(awk '/^VmRSS/{print $2}' "/proc/$pid/status")
x shot "$display" "$run/end.png"
if playing; then
  x key "$display" Escape
  sleep 0.6
  x key "$display" n
fi

awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" -v rss="$rss" -v hwm="$hwm" \
  -v from="$play_start" -v run="$run" '
/^refresh/ { refresh = $2 }
/^second/ && $2 > from + 0.5 && n < int(w1 - w0) {
  n++; fps += $3; if ($3 > most) most = $3; playing += $4
}
/^fall/ {
  falls++; steps += $2; secs += $3
  if (!first && $4 <= 26 && $5 >= 384) { first = 1; first_steps = $2; first_secs = $3 }
}
END {
  cpu = (t1 - t0) / hz / (w1 - w0) * 100
  printf "play for %.1f s (%d of %d seconds on the Dia screen): CPU %.2f %% of one core (goal 5 %%) %s\n",
    w1 - w0, playing, n, cpu, cpu <= 5 ? "OK" : "OVER"
  printf "peak resident memory VmHWM %.1f MB (goal 35 MB) %s; VmRSS at the end %.1f MB\n",
    hwm / 1024, hwm / 1024 <= 35 ? "OK" : "OVER", rss / 1024
  r = refresh > 0 ? refresh : 60
  rs = refresh > 0 ? refresh " Hz" : "not reported by the display, so the back end takes 60 Hz"
  printf "frames presented: %.1f per second on average, at most %d in one second (display refresh %s) %s\n",
    n ? fps / n : 0, most, rs, most <= r + 1 ? "OK" : "OVER"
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
