#!/usr/bin/env bash
# Builds keltar and starts it in run/, where its data files live: each file of
# data/ is copied there only when it is missing, so highscores and edited
# levels survive a rebuild.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTAR_BENCH=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target keltar catalog
mkdir -p "$top/run"
for f in "$top"/data/*.PQ; do
  [ -e "$top/run/$(basename "$f")" ] || cp "$f" "$top/run/"
done
cd "$top/run"
exec "$top/build/shell/keltar"
