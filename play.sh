#!/usr/bin/env bash
# Builds keltar and starts it in run/, where its data files live. Pictures are
# refreshed from data/ whenever data/ holds a different one; level and
# highscore files are a player's and are copied only when missing or empty
# (a full disk may have left an empty one), never over what is there.
#
#   ./play.sh                          build and play
#   ./play.sh --prepare-run-dir D R    only bring run directory R up to date from D
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)

# Something of a data file's name that is not a regular file (a directory, a
# FIFO) is left alone: keltar refuses it with a message.
prepare_run_dir() {
  local data=$1 run=$2 f name to
  mkdir -p "$run"
  for f in "$data"/*.PQ; do
    name=$(basename "$f")
    to=$run/$name
    if [ ! -e "$to" ] && [ ! -L "$to" ]; then
      cp "$f" "$to"
    elif [ -f "$to" ]; then
      case "$name" in
        KEL1PIC?.PQ) cmp -s "$f" "$to" || cp "$f" "$to" ;;
        *) [ -s "$to" ] || cp "$f" "$to" ;;
      esac
    fi
  done
}

if [ "${1:-}" = "--prepare-run-dir" ]; then
  prepare_run_dir "$2" "$3"
  exit 0
fi

# Only what building and playing need: no tests, no benchmarks. The build's
# own lines go to a log; the terminal sees how far it is.
"$top/scripts/deps.sh" --build
mkdir -p "$top/build"
log="$top/build/play-build.log"
progress() {
  local line shown=-1
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ -t 1 && $line =~ ^\[\ *([0-9]+)%\] ]] && ((BASH_REMATCH[1] > shown)); then
      shown=${BASH_REMATCH[1]}
      printf '\rplay.sh: building keltar %3d%%' "$shown"
    fi
  done
}
echo "play.sh: building keltar (log: build/play-build.log)"
: >"$log"
if ! { cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF &&
  cmake --build "$top/build" -j"$(nproc)" --target keltar catalog; } 2>&1 | progress; then
  [ -t 1 ] && echo
  tail -n 30 "$log" >&2
  echo "play.sh: the build failed; everything it said is in $log" >&2
  exit 1
fi
[ -t 1 ] && printf '\rplay.sh: building keltar done\n'
prepare_run_dir "$top/data" "$top/run"
cd "$top/run"
exec "$top/build/shell/keltar"
