#!/usr/bin/env bash
# Builds the Debian package of keltar in build-package/ and checks it: the
# files it installs, its dependencies, the desktop entry, and that keltar
# unpacked into a scratch root answers and fills a player's directory from
# its own data files. Prints the package's path at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build="${KELTAR_PACKAGE_BUILD:-$top/build-package}"
# Only what the package holds is built (not the tests and benchmarks); the
# prefix is the package's, so keltar's compiled-in data directory is too.
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELTAR_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target keltar catalog
rm -f "$build"/keltar_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/keltar_*.deb)

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
expected=(
  ./usr/bin/keltar ./usr/bin/catalog
  ./usr/share/applications/keltar.desktop
  ./usr/share/man/man6/keltar.6 ./usr/share/man/man6/catalog.6
)
for f in KEL1PIC1.PQ KEL1PIC2.PQ KELTA1-B.PQ KELTA1-C.PQ BALLSCR.PQ COBRASCR.PQ DIASCR.PQ; do
  expected+=("./usr/share/keltar/$f")
done
for size in 48 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/keltar.png")
done
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$contents" || fail "$f is missing from $deb"
done

[ "$(dpkg-deb -f "$deb" Package)" = keltar ] || fail "the package is not named keltar"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in console-data libsdl2 zlib1g libc6 libncursesw; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
desktop-file-validate "$scratch/root/usr/share/applications/keltar.desktop"
keltar="$scratch/root/usr/bin/keltar"
env -u DISPLAY "$keltar" --version | grep -q '^keltar ' || fail "keltar --version"
env -u DISPLAY "$keltar" --help | grep -q '^usage: keltar' || fail "keltar --help"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$scratch/xdg" "$keltar" \
  >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
[ "$status" = 1 ] || fail "keltar without a display ended with $status"
grep -q '^keltar: no display: ' "$scratch/err" || fail "no reason on stderr: $(cat "$scratch/err")"
# The player's directory was filled from the unpacked package's own data.
cmp -s "$scratch/xdg/keltar/KEL1PIC1.PQ" "$scratch/root/usr/share/keltar/KEL1PIC1.PQ" ||
  fail "the player's directory was not filled from the package"
echo "$deb"
