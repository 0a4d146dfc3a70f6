#!/usr/bin/env bash
# Builds the fuzz targets of the file readers (tests/fuzz) with clang as
# libFuzzer programs under AddressSanitizer and UndefinedBehaviorSanitizer,
# in build-fuzz/, and runs each from its committed corpus.
#   scripts/fuzz.sh                 each target for its own number of inputs
#                                   (a minute or two in all; CI)
#   scripts/fuzz.sh RUNS            each target for RUNS inputs
#   scripts/fuzz.sh --time SECONDS  each target for SECONDS (bench/fuzz.sh)
# A failing input is kept in build-fuzz/artifacts/ and ends the script with
# status 1; it replays with build-fuzz/tests/fuzz/fuzz_TARGET FILE.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# Inputs per target for CI: the highscore and level targets draw screens and
# save files for every input and are the slowest.
declare -A runs=([picture]=30000 [highscore]=4000 [level]=5000 [font]=30000)
mode=runs
case "${1:-}" in
  --time) mode=time seconds="${2:?seconds}" ;;
  "") ;;
  *) for t in "${!runs[@]}"; do runs[$t]=$1; done ;;
esac
"$top/scripts/deps.sh" clang libclang-rt-14-dev
build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELTAR_FUZZ=ON -DBUILD_TESTING=ON -DKELTAR_BENCH=OFF >/dev/null
targets=(picture highscore level font)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

export KELTAR_SOURCE_DIR="$top"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/artifacts"
status=0
for t in "${targets[@]}"; do
  # New inputs go to a working corpus; the committed one stays as it is.
  work="$build/corpus/$t"
  mkdir -p "$work"
  start=$(date +%s%N)
  limit=-runs="${runs[$t]}"
  [ $mode = time ] && limit=-max_total_time="$seconds"
  if "$build/tests/fuzz/fuzz_$t" "$work" "$top/tests/fuzz/corpus/$t" "$limit" \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
      >"$build/fuzz_$t.log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  end=$(date +%s%N)
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz_$t.log" | tail -1)
  ms=$(((end - start) / 1000000))
  printf '%-10s %-6s %10s inputs in %4d.%01d s\n' "$t" "$result" "${done_runs:-?}" \
    $((ms / 1000)) $((ms % 1000 / 100))
  [ "$result" = ok ] || tail -40 "$build/fuzz_$t.log"
done
exit $status
