#!/usr/bin/env bash
# Runs the whole-program soak (tests/soak): SESSIONS seeded random-key
# sessions (default 10000) from seed FIRST (default 1), split over JOBS
# processes (default the number of processors), and reports the figures:
# sessions, failures with their seeds, time, and how many sessions reached
# each place of the program.
#   scripts/soak.sh [--sanitize] [SESSIONS [FIRST [JOBS]]]
# --sanitize runs them under AddressSanitizer and UndefinedBehaviorSanitizer
# (build-soak-san/ instead of build-soak/). A failing seed replays with
# build-soak/tests/soak/keltar-soak --seed SEED [--trace] [--shot TIME FILE].
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-soak"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTAR_BENCH=OFF)
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="$top/build-soak-san"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DKELTAR_SANITIZE=ON -DKELTAR_BENCH=OFF)
fi
sessions="${1:-10000}"
first="${2:-1}"
jobs="${3:-$(nproc)}"
"$top/scripts/deps.sh"
cmake -S "$top" -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target keltar_soak >/dev/null

export KELTAR_SOURCE_DIR="$top"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$(date +%s%N)
per=$(((sessions + jobs - 1) / jobs))
pids=()
for ((j = 0; j < jobs; j++)); do
  from=$((first + j * per))
  count=$((sessions - j * per < per ? sessions - j * per : per))
  [ "$count" -gt 0 ] || break
  "$build/tests/soak/keltar-soak" --first "$from" --count "$count" >"$out/$j.txt" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
end=$(date +%s%N)

cat "$out"/*.txt | grep -A1 -E '^FAILED|crashed' || true
cat "$out"/*.txt | awk -v wall_ms=$(((end - start) / 1000000)) -v jobs="${#pids[@]}" '
  /^sessions [0-9]+ from seed/ { n += $2; failed += $6; closed += $8 }
  /^time / { cpu += $2; virt += $5; keys += $8 }
  /^longest / { if ($2 > longest) { longest = $2; seed = $5 } }
  END {
    printf "sessions %d in %.1f s (%d processes, %.1f s of session time), %d failed\n",
           n, wall_ms / 1000, jobs, cpu, failed
    printf "virtual time %.0f s (%.1f hours), keys %d, %d ended by closing the window\n",
           virt, virt / 3600, keys, closed
    printf "longest session %.2f s (seed %s\n", longest, seed
    printf "sessions that reached:\n"
  }'
total=$(cat "$out"/*.txt | awk '/^sessions [0-9]+ from seed/ { n += $2 } END { print n }')
cat "$out"/*.txt | awk -v n="$total" '
  /^  [a-z]/ { reach[$1] += $2 }
  END { for (p in reach) printf "  %-36s %8d  %5.1f%%\n", p, reach[p], 100 * reach[p] / n }' | sort
exit $status
