#!/usr/bin/env bash
# A scripted KELTAR-COBRA game in a real window: starts the Cobra play
# benchmark (bench/cobra/cobra_play_bench, the whole program on the SDL back
# end) under a virtual X server through xplay, in a fresh run directory
# with the files of data/. The program enters the game from the main menu,
# plays the committed boxes for a minute along the solver's ways (the later
# rounds with the step clicks off), breaks off with ESC and "N" and ends.
# It reports the CPU share of one core over the minute of play, peak
# resident memory, frames presented per second and the play loop's pace on
# the real clock against its nominal Delay 20 per pass, a moving pass adding
# its step click (with the clicks off, Delay 1). A screenshot from the middle
# of the play is left in the run directory (its path is printed). Goals: at
# most 5 % of a core, at most 35 MB, no more frames than the display
# refresh, pace within 1 %.
#
#   bench/cobra_play.sh [BENCH [trainer]]
#
# BENCH defaults to build/bench/cobra/cobra_play_bench; "trainer" plays the
# TRAINER mode instead of EASY. Env: XTOOLS (default
# ../shared/xtools beside the repository), COBRA_DISPLAY (default 52),
# PLAY_SPEAKER (bench/play_common.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bench=$(realpath "${1:-$top/build/bench/cobra/cobra_play_bench}")
xtools=${XTOOLS:-$(cd "$top/.." && pwd)/shared/xtools}
display=${COBRA_DISPLAY:-52}
[ -x "$bench" ] || { echo "cobra_play: no benchmark at $bench (build cobra_play_bench)" >&2; exit 2; }
[ -x "$xtools/xplay" ] || { echo "cobra_play: no xplay in $xtools (set XTOOLS)" >&2; exit 2; }

run=$(mktemp -d /tmp/keltar-cobra.XXXXXX)
cp "$top"/data/*.PQ "$run/"
cleanup() { "$xtools/xplay" stop "$run" >/dev/null 2>&1 || true; }
trap cleanup EXIT
. "$top/bench/play_common.sh"
play_speaker "$run"
"$xtools/xplay" start "$display" "$run" -- "${speaker[@]}" "$bench" ${2:-} >/dev/null
pid=$(awk '$1=="app"{print $2}' "$run/.xplay.pids")
xvfb=$(awk '$1=="xvfb"{print $2}' "$run/.xplay.pids" || true)
# xplay names no X server of its own when one was already running there.
[ -n "$xvfb" ] || xvfb=$(pgrep -f "Xvfb :$display( |$)" | head -1 || true)
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
x0=$([ -n "$xvfb" ] && ticks "$xvfb" || echo 0)
w0=$(date +%s.%N)

sleep 36  # the menu keys come at 4..6 s; half a minute into the play
"$xtools/xplay" shot "$display" "$run/cobra_play.png" >/dev/null || true
for _ in $(seq 1 90); do
  [ -f "$run/cobra_play_bench.txt" ] && break
  sleep 1
done
x1=$([ -n "$xvfb" ] && ticks "$xvfb" || echo 0)
w1=$(date +%s.%N)
[ -f "$run/cobra_play_bench.txt" ] || { echo "cobra_play: no report (see $run/xplay.log)" >&2; exit 1; }
cat "$run/cobra_play_bench.txt"
[ -n "$xvfb" ] && awk -v a="$x0" -v b="$x1" -v w0="$w0" -v w1="$w1" -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "X server beside it: %.2f %% of one core over the whole run\n", (b - a) / hz / (w1 - w0) * 100 }'
sound=$(play_sound_seconds)
[ -z "$sound" ] || echo "speaker (ALSA file device): $sound s of samples written"
echo "screenshot: $run/cobra_play.png"
trap - EXIT
cleanup
