#!/usr/bin/env bash
# Builds everything and runs every test. With --sanitize the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
build="$top/build"
# Everything, benchmarks included, whatever ./play.sh left in the cache.
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DKELTAR_BENCH=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build="$top/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DKELTAR_SANITIZE=ON -DBUILD_TESTING=ON -DKELTAR_BENCH=OFF)
fi
cmake -S "$top" -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
# The web version, built with Emscripten and played in headless Chromium.
if [ "${1:-}" != "--sanitize" ]; then
  "$top/scripts/web-test.sh"
fi
