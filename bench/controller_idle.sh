#!/usr/bin/env bash
# The idle main menu with a game controller plugged in: runs
# bench/controller_idle_bench (keltar with SDL's virtual controller
# attached) under a virtual X server through xplay, measures the rest and
# reports keltar's processor time as a share of one core (all threads, from
# the nanosecond counters of /proc/PID/task/*/schedstat), its wake-ups a
# second (voluntary context switches) and the X server's share; then the
# bench program's own figures: press to program, and the held arrow's
# repeats.
#
#   bench/controller_idle.sh [BENCH] [SECONDS] [none|node] [PRESSES]
#
# BENCH defaults to build/bench/controller_idle_bench, SECONDS (of rest
# measured) to 10, the controller's node to none (see the bench program),
# PRESSES to 50. Env: XTOOLS (default ../shared/xtools beside the
# repository), CONTROLLER_DISPLAY (default 79), IDLE_SETTLE (seconds after
# the start before measuring, default 4). The bench's output is left in the
# run directory's xplay.log (its path is printed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/controller_idle_bench}")
seconds=${2:-10}
mode=${3:-none}
presses=${4:-50}
settle=${IDLE_SETTLE:-4}
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
. "$top/bench/play_common.sh"
# The presses begin a second after the measured rest.
idle=$((settle + seconds + 1))
play_start controller_idle "$bench" "${CONTROLLER_DISPLAY:-79}" "$idle" "$presses" "$mode"

wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/{ s += $2 } END { print s + 0 }'
}
sample() { echo "$(date +%s.%N) $(play_ns "$pid") $(wakeups "$pid") $([ -n "$xpid" ] && play_ns "$xpid" || echo 0)"; }
sleep "$settle"
first=$(sample)
sleep "$seconds"
last=$(sample)
threads=$(awk '/^Threads/{print $2}' "/proc/$pid/status")
echo "$first $last" | awk -v mode="$mode" -v threads="$threads" '{
  t = $5 - $1
  printf "idle main menu, controller (%s) plugged in, for %.1f s: CPU %.3f %% of one core, " \
         "%.1f wake-ups a second; X server %.3f %%; %d threads\n",
         mode, t, ($6 - $2) / t / 1e7, ($7 - $3) / t, ($8 - $4) / t / 1e7, threads }'

# Presses every 0.12 to 0.42 s and 0.05 s long, then the held arrow.
limit=$((presses + 30))
play_wait_end controller_idle "$limit"
grep -E "^controller|^held arrow|controller_idle:" "$run/xplay.log" || { tail -5 "$run/xplay.log"; exit 1; }
echo "every press: $run/xplay.log"
