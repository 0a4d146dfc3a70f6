# Shared by the play benchmarks (bench/ball_play.sh, bench/dia_play.sh) and
# bench/key_latency.sh: sourced, not run. A bench program (for the games
# bench/observed_platform.h) is started in a real window under Xvfb through
# xplay, in a fresh run directory with the files of data/, and measured
# over the play:
#
#   play_start NAME BENCH DISPLAY [ARGS...]
#                                   starts it; sets run, pid, xpid (the X
#                                   server), display, x (xplay)
#   play_measure_start / play_measure_end
#                                   processor ticks, wall clock and memory
#   playing                         the game's screen is up (the observer says)
#   play_wait_end NAME SECONDS      waits for the bench program to end by
#                                   itself; fails after SECONDS
#   play_report LABEL               CPU share, peak memory and frames per
#                                   second over the play, against the goals
#
# Needs xtools (the folder of xplay) and top (the repository) to be set.
# PLAY_SPEAKER says where the speaker plays: `sdl` (the default: SDL's dummy
# driver, as xplay sets it), `alsa` (the ALSA speaker on the system's default
# device) or `alsa-file` (the ALSA speaker on a file device of the run
# directory, which records the samples in speaker.raw and takes them at
# once, as a sound card takes a tone that fits its buffer; play_report says
# how much sound it got).

x() { "$xtools/xplay" "$@" >/dev/null; }

play_wait_end() {
  local name=$1 limit=$2 i
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && { echo "$name: still running after $limit s" >&2; exit 1; }
  return 0
}

# Sets speaker to the command words that start a bench program in run
# directory $1 with the speaker PLAY_SPEAKER asks for.
play_speaker() {
  speaker=()
  case "${PLAY_SPEAKER:-sdl}" in
    sdl) ;;
    alsa) speaker=(env -u SDL_AUDIODRIVER) ;;
    alsa-file)
      printf '</usr/share/alsa/alsa.conf>\npcm.!default { type file slave.pcm null file "%s" format raw }\n' \
        "$1/speaker.raw" >"$1/alsa.conf"
      speaker=(env -u SDL_AUDIODRIVER ALSA_CONFIG_PATH="$1/alsa.conf")
      ;;
    *) echo "PLAY_SPEAKER is sdl, alsa or alsa-file" >&2; exit 2 ;;
  esac
}

# The seconds of sound the file device of PLAY_SPEAKER=alsa-file got.
play_sound_seconds() {
  [ -f "$run/speaker.raw" ] && stat -c %s "$run/speaker.raw" | awk '{ printf "%.1f\n", $1 / 4 / 44100 }'
  return 0
}

play_start() {
  local name=$1 bench=$2
  display=$3
  shift 3
  [ -x "$bench" ] || { echo "$name: no ${name}_bench at $bench (build it first)" >&2; exit 2; }
  [ -x "$xtools/xplay" ] || { echo "$name: no xplay in $xtools (set XTOOLS)" >&2; exit 2; }
  run=$(mktemp -d "/tmp/keltar-${name//_/-}.XXXXXX")
  cp "$top"/data/*.PQ "$run/"
  trap '"$xtools/xplay" stop "$run" >/dev/null 2>&1 || true' EXIT
  play_speaker "$run"
  x start "$display" "$run" -- "${speaker[@]}" "$bench" "$@"
  local comm
  comm=$(basename "$bench")
  pid=$(awk '$1=="app"{print $2}' "$run/.xplay.pids")
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$comm" ] ||
    pid=$(pgrep -s "$(ps -o sid= -p "$pid" | tr -d ' ')" -f "$comm" | head -1)
  [ -n "$pid" ] || { echo "$name: $comm is not running" >&2; exit 1; }
  xpid=$(awk '$1=="xvfb"{print $2}' "$run/.xplay.pids")
  [ -n "$xpid" ] || xpid=$(pgrep -f "Xvfb :$display( |$)" | head -1 || true)
}

# Nanoseconds on the processor, all threads of a process.
play_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }

play_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat"; }

play_measure_start() {
  t0=$(play_ticks)
  x0=$([ -n "$xpid" ] && play_ns "$xpid" || echo 0)
  w0=$(date +%s.%N)
  play_from=$(awk '/^second/{t=$2} END{print t}' "$run/xplay.log")
}

play_measure_end() {
  t1=$(play_ticks)
  x1=$([ -n "$xpid" ] && play_ns "$xpid" || echo 0)
  w1=$(date +%s.%N)
  hwm=$(awk '/^VmHWM/{print $2}' "/proc/$pid/status")
  rss=$(awk '/^VmRSS/{print $2}' "/proc/$pid/status")
}

playing() { awk '/^second/{p=$4} END{exit !(p == 1)}' "$run/xplay.log"; }

# Waits for the time `end` (seconds since the epoch), takes the measurement
# and a last screenshot, and breaks off a game still running (Esc, then N).
play_finish() {
  while awk -v e="$end" -v n="$(date +%s.%N)" 'BEGIN{exit !(n < e)}'; do sleep 0.05; done
  play_measure_end
  x shot "$display" "$run/end.png"
  if playing; then
    x key "$display" Escape
    sleep 0.6
    x key "$display" n
  fi
}

play_report() {
  awk -v sound="$(play_sound_seconds)" -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$(getconf CLK_TCK)" -v rss="$rss" \
    -v hwm="$hwm" -v from="$play_from" -v label="$1" -v x0="$x0" -v x1="$x1" '
/^refresh/ { refresh = $2 }
/^second/ && $2 > from + 0.5 && n < int(w1 - w0) {
  n++; fps += $3; if ($3 > most) most = $3; playing += $4
  # Wake-ups over the same seconds: all threads, and the main thread.
  if (NF >= 7) { if (wt0 == "") { wt0 = $2; wa0 = $6; wm0 = $7 } wt1 = $2; wa1 = $6; wm1 = $7 }
  # The processor time of each second, from the counter at its end.
  if (prev_t != "") { ++k; frames[k] = $3; share[k] = ($5 - prev_ns) / ($2 - prev_t) / 1e7 }
}
/^second/ { prev_t = $2; prev_ns = $5 }
END {
  cpu = (t1 - t0) / hz / (w1 - w0) * 100
  printf "play for %.1f s (%d of %d seconds on the %s screen): CPU %.2f %% of one core (goal 5 %%) %s\n",
    w1 - w0, playing, n, label, cpu, cpu <= 5 ? "OK" : "OVER"
  if (x1 > 0) printf "X server beside it: %.2f %% of one core\n", (x1 - x0) / (w1 - w0) / 1e7
  if (wt1 > wt0) {
    d = wt1 - wt0
    printf "wake-ups: %.1f a second in all, %.1f on the main thread, %.1f on the others (the speaker thread)\n",
      (wa1 - wa0) / d, (wm1 - wm0) / d, ((wa1 - wa0) - (wm1 - wm0)) / d
  }
  # The bursts: the five seconds with the most frames shown; among seconds
  # with as many frames (every second of a game that moves at each refresh),
  # those that cost the most.
  for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++)
    if (frames[j] > frames[i] || (frames[j] == frames[i] && share[j] > share[i])) { f = frames[i]; frames[i] = frames[j]; frames[j] = f; s = share[i]; share[i] = share[j]; share[j] = s }
  top = k < 5 ? k : 5
  if (top > 0) {
    for (i = 1; i <= top; i++) { bf += frames[i]; bs += share[i]; if (share[i] > bmax) bmax = share[i] }
    printf "bursts (the %d seconds with the most frames, the busiest first, %.1f frames each): CPU %.2f %% of one core on average, %.2f %% at most\n",
      top, bf / top, bs / top, bmax
  }
  if (sound != "") printf "speaker (ALSA file device): %.1f s of samples written\n", sound
  printf "peak resident memory VmHWM %.1f MB (goal 35 MB) %s; VmRSS at the end %.1f MB\n",
    hwm / 1024, hwm / 1024 <= 35 ? "OK" : "OVER", rss / 1024
  r = refresh > 0 ? refresh : 60
  rs = refresh > 0 ? refresh " Hz" : "not reported by the display, so the back end takes 60 Hz"
  printf "frames presented: %.1f per second on average, at most %d in one second (display refresh %s) %s\n",
    n ? fps / n : 0, most, rs, most <= r + 1 ? "OK" : "OVER"
}' "$run/xplay.log"
}
