#!/usr/bin/env bash
# A scripted KELTAR-BALL round in a real window: starts ball_play_bench
# (keltar with an observer, bench/ball/ball_play_bench.cpp) under a virtual X
# server through xplay, opens PLAY EASY at round 1 from the main menu and
# plays for SECONDS as a player would: each snake is sent down at a column of
# its own, now and then steered sideways, and every so often a bomb is
# dropped, so that snakes land, balls fall, lines burst and lives may go.
# Reports:
#   - the processor share of one core over the play (utime + stime of the
#     process from /proc/PID/stat, all threads, bursts included; goal at
#     most 5 %), its peak resident memory (VmHWM; at most 35 MB),
#   - frames presented per second (each second of the play, mean and most;
#     never more than the display refresh),
#   - the pace on the real clock: the mean time of a snake's step over every
#     run of steps one pass apart (Delay 20 at tempo 5: 1/15 s), within 1 %.
#
#   bench/ball_play.sh [BALL_PLAY_BENCH] [SECONDS]
#
# BALL_PLAY_BENCH defaults to build/bench/ball/ball_play_bench, SECONDS to 60.
# The run happens in a fresh temporary run directory with the files of data/
# (its path is printed; screenshots of the play are left there). Env: XTOOLS
# (default ../shared/xtools beside the repository), BALL_DISPLAY (default 51).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/ball/ball_play_bench}")
seconds=${2:-60}
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
display=${BALL_DISPLAY:-51}
[ -x "$bench" ] || { echo "ball_play: no ball_play_bench at $bench (build it first)" >&2; exit 2; }
[ -x "$xtools/xplay" ] || { echo "ball_play: no xplay in $xtools (set XTOOLS)" >&2; exit 2; }

run=$(mktemp -d /tmp/keltar-ball-play.XXXXXX)
cp "$top"/data/*.PQ "$run/"
x() { "$xtools/xplay" "$@" >/dev/null; }
cleanup() { "$xtools/xplay" stop "$run" >/dev/null 2>&1 || true; }
trap cleanup EXIT
x start "$display" "$run" -- "$bench"

pid=$(awk '$1=="app"{print $2}' "$run/.xplay.pids")
[ "$(cat "/proc/$pid/comm" 2>/dev/null)" = ball_play_bench ] ||
  pid=$(pgrep -s "$(ps -o sid= -p "$pid" | tr -d ' ')" -f ball_play_bench | head -1)
[ -n "$pid" ] || { echo "ball_play: ball_play_bench is not running" >&2; exit 1; }

sleep 2.5                 # start-up and calibration
x key "$display" Return   # KELTAR-BALL
sleep 0.5
x key "$display" Return   # PLAY EASY
sleep 0.5
x key "$display" Return   # round 1
sleep 1.0

ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
w0=$(date +%s.%N)
play_start=$(awk '/^second/{t=$2} END{print t}' "$run/xplay.log")
# How long each snake runs along the top row before it is sent down (so the
# columns fill one after another), and what follows: a turn sideways and
# down again, or nothing.
waits=(1.2 0.3 0.9 0.5 1.1 0.2 0.7 1.0 0.4 0.8 0.6 1.3)
after=("" "Left" "" "Right" "" "" "Left" "" "Right" "")
i=0
end=$(awk -v w="$w0" -v s="$seconds" 'BEGIN{printf "%.3f", w + s}')
playing() { awk '/^second/{p=$4} END{exit !(p == 1)}' "$run/xplay.log"; }
while awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN{exit !(n < e - 4)}'; do
  playing || { echo "ball_play: the game ended before the time was up" >&2; break; }
  sleep "${waits[$((i % ${#waits[@]}))]}"
  x key "$display" Down
  turn=${after[$((i % ${#after[@]}))]}
  if [ -n "$turn" ]; then
    sleep 0.6
    x key "$display" "$turn"
    sleep 0.3
    x key "$display" Down
  fi
  [ $((i % 7)) -eq 6 ] && { sleep 0.4; x key "$display" space; }
  [ $((i % 10)) -eq 5 ] && x shot "$display" "$run/play_$i.png"
  i=$((i + 1))
  sleep 1.6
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
/^run/ { runs++; steps += $2; secs += $3 }
END {
  cpu = (t1 - t0) / hz / (w1 - w0) * 100
  printf "play for %.1f s (%d of %d seconds on the Ball screen): CPU %.2f %% of one core (goal 5 %%) %s\n",
    w1 - w0, playing, n, cpu, cpu <= 5 ? "OK" : "OVER"
  printf "peak resident memory VmHWM %.1f MB (goal 35 MB) %s; VmRSS at the end %.1f MB\n",
    hwm / 1024, hwm / 1024 <= 35 ? "OK" : "OVER", rss / 1024
  r = refresh > 0 ? refresh : 60
  printf "frames presented: %.1f per second on average, at most %d in one second (display refresh %d Hz) %s\n",
    n ? fps / n : 0, most, refresh, most <= r + 1 ? "OK" : "OVER"
  if (steps) {
    step = secs / steps; dev = (step * 15 - 1) * 100
    printf "pace: %d runs of the snake, %d steps, %.3f ms a step (nominal 66.667 ms): %+.2f %% %s\n",
      runs, steps, step * 1000, dev, (dev < 1 && dev > -1) ? "OK" : "OFF"
  } else print "pace: no run of snake steps was seen"
  printf "run directory (log, screenshots): %s\n", run
}' "$run/xplay.log"
