#!/usr/bin/env bash
# Records the suite's games anew after a deliberate change of a rule (raise
# kRulesVersion in shell/recorded_run.h first), and writes what each replay
# now sees into its .expect file.
#
#   tests/demos/record.sh [BUILD]        every game (BUILD: default build/)
#
# A game with a NAME.keys script is played again from it by the scripted
# runner; the games of demo_player (tests/demos/demo_player.cpp) are played
# again by it. A game recorded by hand in a window (neither) cannot be
# played again by a program: play it anew with keltar --record, or keep it
# with the new rules' ending only when the keys still play the same game
# (KELTAR_DEMOS_FORCE=1 moves its header to the new rules and takes its
# .expect from a forced replay).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
script=$build/tools/runner/keltar-script
player=$build/tests/demos/demo_player
keltar=$build/shell/keltar
# The games demo_player plays, by the name of their recording.
played="ball_easy ball_super ball_trainer cobra_easy cobra_trainer dia_arcade dia_mammut"
for k in "$here"/*.keys; do
  [ -e "$k" ] || continue
  name=${k%.keys}
  "$script" --record "$name.rec" "$k" >/dev/null
done
# The player's games in parallel, each with its log of choices in BUILD.
pids=()
for name in $played; do
  "$player" "${name//_/-}" "$here/$name.rec" 2>"$build/demo_player-$name.log" &
  pids+=($!)
done
i=0
for name in $played; do
  if ! wait "${pids[$i]}"; then
    echo "record.sh: demo_player did not play $name as planned:" >&2
    tail -n 3 "$build/demo_player-$name.log" >&2
    exit 1
  fi
  i=$((i + 1))
done
for r in "$here"/*.rec; do
  name=${r%.rec}
  force=()
  if [ ! -e "$name.keys" ] && [[ " $played " != *" $(basename "$name") "* ]] &&
    [ "${KELTAR_DEMOS_FORCE:-}" = 1 ]; then
    # Kept under the new rules: its header says so from now on.
    rules=$(sed -n 's/.*kRulesVersion = \([0-9]*\);.*/\1/p' "$top/shell/recorded_run.h")
    sed -i "0,/^rules [0-9]*\$/s//rules $rules/" "$r"
    force=(--force)
  fi
  if ! "$keltar" --dir "$top/data" --play "$r" --headless --screens "${force[@]}" >"$name.expect.new"; then
    echo "record.sh: $(basename "$r") does not replay; see above" >&2
    rm -f "$name.expect.new"
    exit 1
  fi
  mv "$name.expect.new" "$name.expect"
  echo "$(basename "$name"): $(tail -n 1 "$name.expect")"
done
