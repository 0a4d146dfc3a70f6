#!/usr/bin/env bash
# A waiting screen in a real window: starts keltar under a virtual X server
# (through xplay), leaves it alone and reports what it cost meanwhile:
# keltar's processor time as a share of one core (all threads, from the
# nanosecond counters of /proc/PID/task/*/schedstat), its wake-ups (voluntary
# context switches), the X server's processor share beside it, and keltar's
# resident memory (VmRSS, peak VmHWM).
#
#   bench/idle_menu.sh [KELTAR] [SECONDS]
#
# KELTAR defaults to build/shell/keltar, SECONDS to 10. With IDLE_SCREEN=menu
# (the default) the main menu waits; with IDLE_SCREEN=tempo the tempo screen
# is opened first (its demo ball rolls all the time). The menu's bar drifts
# through a colour fade and then rests (its whole cycle lasts about 130 s):
# the screen is looked at once a second, and the seconds in which the bar's
# colour stayed as it was are also reported on their own ("at rest").
#
# The run happens in a fresh temporary run directory with the files of data/;
# a screenshot is left there (its path is printed). Env: XTOOLS (default
# ../shared/xtools beside the repository), IDLE_DISPLAY (default 77),
# IDLE_SETTLE (seconds before measuring, default 3).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
keltar=$(realpath "${1:-$top/build/shell/keltar}")
seconds=${2:-10}
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
display=${IDLE_DISPLAY:-77}
settle=${IDLE_SETTLE:-3}
screen=${IDLE_SCREEN:-menu}
[ -x "$keltar" ] || { echo "idle_menu: no keltar at $keltar (build it first)" >&2; exit 2; }
[ -x "$xtools/xplay" ] || { echo "idle_menu: no xplay in $xtools (set XTOOLS)" >&2; exit 2; }
case $screen in menu | tempo) ;; *) echo "idle_menu: IDLE_SCREEN is menu or tempo" >&2; exit 2 ;; esac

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
xpid=$(awk '$1=="xvfb"{print $2}' "$run/.xplay.pids")
[ -n "$xpid" ] || xpid=$(pgrep -f "Xvfb :$display( |$)" | head -1 || true)

sleep "$settle"  # start-up, calibration and the menu's set-up are not idling
if [ "$screen" = tempo ]; then
  "$xtools/xplay" key "$display" Down Down Down Return --delay 100 >/dev/null
  sleep 1
fi

# Nanoseconds on the processor and voluntary context switches, all threads.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }
wakeups() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/{ s += $2 } END { print s + 0 }'
}
now() { date +%s.%N; }
# The colour of the bar (the highlighted entry, drawn in the drifting colour).
# Not looked at on the tempo screen, so that the X server's share is its own.
bar_colour() {
  [ "$screen" = menu ] || { echo none; return; }
  "$xtools/xplay" shot "$display" "$run/look.png" >/dev/null 2>&1 &&
    "$xtools/pixels.py" "$run/look.png" --logical 262,178 2>/dev/null | awk 'END { print $NF }'
}

samples=$run/samples
: >"$samples"
start=$(now)
prev_colour=$(bar_colour || echo none)
line() { echo "$(now) $(cpu_ns "$pid") $(wakeups "$pid") $( [ -n "$xpid" ] && cpu_ns "$xpid" || echo 0)"; }
echo "$(line) $prev_colour" >>"$samples"
for ((i = 1; i <= seconds; i++)); do
  # One look a second, on the second.
  target=$(awk -v s="$start" -v i="$i" 'BEGIN { printf "%.3f", s + i }')
  wait_for=$(awk -v t="$target" -v n="$(now)" 'BEGIN { d = t - n; printf "%.3f", (d > 0 ? d : 0) }')
  sleep "$wait_for"
  sample=$(line)
  colour=$(bar_colour || echo none)
  echo "$sample $colour" >>"$samples"
done
rss=$(awk '/^VmRSS/{print $2}' "/proc/$pid/status")
hwm=$(awk '/^VmHWM/{print $2}' "/proc/$pid/status")
threads=$(awk '/^Threads/{print $2}' "/proc/$pid/status")
"$xtools/xplay" shot "$display" "$run/idle_menu.png" >/dev/null

# Each line: wall time, keltar ns, keltar wake-ups, X server ns, bar colour.
# A second is at rest when the colour at its end is the colour at its start.
awk -v screen="$screen" -v rss="$rss" -v hwm="$hwm" -v threads="$threads" \
  -v shot="$run/idle_menu.png" '
  NR > 1 {
    dt = $1 - t; dc = $2 - c; dw = $3 - w; dx = $4 - x
    T += dt; C += dc; W += dw; X += dx
    if ($5 == colour) { rT += dt; rC += dc; rW += dw; ++rest } else { ++drift }
  }
  { t = $1; c = $2; w = $3; x = $4; colour = $5 }
  END {
    what = screen == "tempo" ? "tempo screen" : "idle main menu"
    printf "%s for %.1f s: CPU %.3f %% of one core, %.1f wake-ups a second; X server %.3f %%%s\n",
           what, T, C / T / 1e7, W / T, X / T / 1e7,
           screen == "menu" ? " (with the screenshots of the looks)" : ""
    if (rest > 0 && screen == "menu")
      printf "  %d s at rest (bar colour unchanged): CPU %.3f %%, %.1f wake-ups a second\n",
             rest, rC / rT / 1e7, rW / rT
    if (screen == "menu") printf "  %d s with a colour step\n", drift
    printf "resident memory: VmRSS %.1f MB, peak VmHWM %.1f MB\n", rss / 1024, hwm / 1024
    printf "threads: %d; screenshot: %s\n", threads, shot
  }' "$samples"
