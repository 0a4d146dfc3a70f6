#!/usr/bin/env bash
# The idle main menu in a real window: starts keltar under a virtual X
# server (through xplay), leaves the main menu alone and reports the CPU
# share of one core it used meanwhile (utime + stime from /proc/PID/stat,
# all threads) and its resident memory (VmRSS, peak VmHWM). Limits: under
# 2 % of one core, under 60 MB resident.
#
#   bench/idle_menu.sh [KELTAR] [SECONDS]
#
# KELTAR defaults to build/shell/keltar, SECONDS to 10. The run happens in a
# fresh temporary run directory with the files of data/; a screenshot of the
# menu is left there (its path is printed). Env: XTOOLS (default
# ../shared/xtools beside the repository), IDLE_DISPLAY (default 77),
# IDLE_SETTLE (seconds before measuring, default 3).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
keltar=$(realpath "${1:-$top/build/shell/keltar}")
seconds=${2:-10}
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
display=${IDLE_DISPLAY:-77}
settle=${IDLE_SETTLE:-3}
[ -x "$keltar" ] || { echo "idle_menu: no keltar at $keltar (build it first)" >&2; exit 2; }
[ -x "$xtools/xplay" ] || { echo "idle_menu: no xplay in $xtools (set XTOOLS)" >&2; exit 2; }

run=$(mktemp -d /tmp/keltar-idle.XXXXXX)
cp "$top"/data/*.PQ "$run/" 2>/dev/null || true
ls "$run"/KEL1PIC1.PQ >/dev/null 2>&1 || echo "idle_menu: warning: data/ has no pictures; keltar will end at once" >&2

cleanup() { "$xtools/xplay" stop "$run" >/dev/null 2>&1 || true; }
trap cleanup EXIT
"$xtools/xplay" start "$display" "$run" -- "$keltar" >/dev/null

# The recorded pid runs keltar itself (xplay execs through setsid and stdbuf).
pid=$(awk '$1=="app"{print $2}' "$run/.xplay.pids")
[ "$(cat "/proc/$pid/comm" 2>/dev/null)" = keltar ] ||
  pid=$(pgrep -s "$(ps -o sid= -p "$pid" | tr -d ' ')" -x keltar | head -1)
[ -n "$pid" ] || { echo "idle_menu: keltar is not running" >&2; exit 1; }

sleep "$settle"  # start-up, calibration and the menu's set-up are not idling
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
w0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
w1=$(date +%s.%N)
rss=$(awk '/^VmRSS/{print $2}' "/proc/$pid/status")
hwm=$(awk '/^VmHWM/{print $2}' "/proc/$pid/status")
threads=$(awk '/^Threads/{print $2}' "/proc/$pid/status")
"$xtools/xplay" shot "$display" "$run/idle_menu.png" >/dev/null

awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" -v rss="$rss" -v hwm="$hwm" \
  -v threads="$threads" -v shot="$run/idle_menu.png" 'BEGIN {
  cpu = (t1 - t0) / hz / (w1 - w0) * 100
  printf "idle main menu for %.1f s: CPU %.2f %% of one core (limit 2 %%) %s\n", w1 - w0, cpu, cpu < 2 ? "OK" : "OVER"
  printf "resident memory: VmRSS %.1f MB, peak VmHWM %.1f MB (limit 60 MB) %s\n", rss / 1024, hwm / 1024, rss / 1024 < 60 ? "OK" : "OVER"
  printf "threads: %d; screenshot: %s\n", threads, shot
}'
