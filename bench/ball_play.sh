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
# (default ../shared/xtools beside the repository), BALL_DISPLAY (default 51),
# PLAY_SPEAKER (bench/play_common.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/ball/ball_play_bench}")
seconds=${2:-60}
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
. "$top/bench/play_common.sh"
play_start ball_play "$bench" "${BALL_DISPLAY:-51}"

sleep 2.5                 # start-up and calibration
x key "$display" Return   # KELTAR-BALL
sleep 0.5
x key "$display" Return   # PLAY EASY
sleep 0.5
x key "$display" Return   # round 1
sleep 1.0

play_measure_start
# How long each snake runs along the top row before it is sent down (so the
# columns fill one after another), and what follows: a turn sideways and
# down again, or nothing.
waits=(1.2 0.3 0.9 0.5 1.1 0.2 0.7 1.0 0.4 0.8 0.6 1.3)
after=("" "Left" "" "Right" "" "" "Left" "" "Right" "")
i=0
end=$(awk -v w="$w0" -v s="$seconds" 'BEGIN{printf "%.3f", w + s}')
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
play_finish

play_report Ball
awk -v run="$run" '
/^run/ { runs++; steps += $2; secs += $3 }
END {
  if (steps) {
    step = secs / steps; dev = (step * 15 - 1) * 100
    printf "pace: %d runs of the snake, %d steps, %.3f ms a step (nominal 66.667 ms): %+.2f %% %s\n",
      runs, steps, step * 1000, dev, (dev < 1 && dev > -1) ? "OK" : "OFF"
  } else print "pace: no run of snake steps was seen"
  printf "run directory (log, screenshots): %s\n", run
}' "$run/xplay.log"
