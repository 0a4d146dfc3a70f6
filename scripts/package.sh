#!/usr/bin/env bash
# Builds the Debian package of keltar from debian/ (dpkg-buildpackage, in a
# clean copy of the source tree under build-package/) and checks it: lintian
# and the AppStream metadata, the files it installs, its dependencies, the
# desktop entry, and that keltar unpacked into a scratch root answers and,
# without a display, leaves no trace. Prints the package's path at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" --build debhelper lintian appstream desktop-file-utils
build="${KELTAR_PACKAGE_BUILD:-$top/build-package}"

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
project=$(sed -n 's/^project(keltar VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
[ "$version" = "$project" ] || fail "debian/changelog has $version, CMakeLists.txt $project"

# What is committed or would be (not the build directories), as a fresh
# clone has it.
rm -rf "$build"
src="$build/keltar-$version"
mkdir -p "$src"
if git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$top" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$src"
else
  tar -C "$top" --exclude='./build*' --exclude=./run -cf - . | tar -xf - -C "$src"
fi

echo "package.sh: building the package (log: $build/build.log)"
# The source package first, from the clean copy; then the binary one.
if ! { (cd "$build" && dpkg-source -b "keltar-$version") &&
  (cd "$src" && dpkg-buildpackage -us -uc -b); } >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  fail "dpkg-buildpackage failed"
fi
arch=$(dpkg --print-architecture)
deb="$build/keltar_${version}_${arch}.deb"
changes="$build/keltar_${version}_${arch}.changes"
[ -f "$deb" ] || fail "no $deb"

# Every error and warning fails, except those about the maintainer's
# address, which stays a placeholder for the packager to set.
lintian --pedantic --display-info "$build/keltar_$version.dsc" "$changes" |
  tee "$build/lintian.txt" || true
if grep -E '^[EW]: ' "$build/lintian.txt" | grep -vE ' maintainer-|mailing-list' >/dev/null; then
  fail "lintian found errors or warnings (above)"
fi

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(
  ./usr/games/keltar ./usr/games/keltar-catalog
  ./usr/share/applications/org.keltar.keltar.desktop
  ./usr/share/metainfo/org.keltar.keltar.metainfo.xml
  ./usr/share/man/man6/keltar.6.gz ./usr/share/man/man6/keltar-catalog.6.gz
  ./usr/share/doc/keltar/copyright ./usr/share/doc/keltar/changelog.gz
)
for f in KEL1PIC1.PQ KEL1PIC2.PQ KELTA1-B.PQ KELTA1-C.PQ BALLSCR.PQ COBRASCR.PQ DIASCR.PQ; do
  expected+=("./usr/share/games/keltar/$f")
done
for size in 48 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/keltar.png")
done
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$contents" || fail "$f is missing from $deb"
done
# Nothing of the build's own (the tests, the tools) came along.
unexpected=$(grep -vE '/$|^\./usr/(games/keltar(-catalog)?|share/(games/keltar|applications|metainfo|icons|man|doc|lintian)/)' \
  <<<"$contents" || true)
[ -z "$unexpected" ] || fail "unexpected files in $deb: $unexpected"

[ "$(dpkg-deb -f "$deb" Package)" = keltar ] || fail "the package is not named keltar"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in console-data libsdl2 zlib1g libc6 libncursesw libpng16; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
entry="$scratch/root/usr/share/applications/org.keltar.keltar.desktop"
desktop-file-validate "$entry"
grep -qx "Exec=/usr/games/keltar" "$entry" || fail "the desktop entry does not start /usr/games/keltar"
appstreamcli validate --pedantic --no-net "$scratch/root/usr/share/metainfo/org.keltar.keltar.metainfo.xml"
keltar="$scratch/root/usr/games/keltar"
env -u DISPLAY "$keltar" --version | grep -q "^keltar $version\$" || fail "keltar --version"
env -u DISPLAY "$keltar" --help | grep -q '^usage: keltar' || fail "keltar --help"
"$scratch/root/usr/games/keltar-catalog" --help | grep -q 'usage: ' || fail "keltar-catalog --help"
# Without a display keltar says why and creates nothing: no player's directory.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$scratch/xdg" "$keltar" \
  >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
[ "$status" = 1 ] || fail "keltar without a display ended with $status"
grep -q '^keltar: no display: ' "$scratch/err" || fail "no reason on stderr: $(cat "$scratch/err")"
[ ! -e "$scratch/xdg" ] || fail "keltar without a display created $scratch/xdg"
echo "$deb"
