#!/usr/bin/env bash
# Installs the Debian packages keltar needs, where they are missing. Uses
# sudo when not run as root.
#
#   scripts/deps.sh [PACKAGE...]          build, run and test (./test.sh)
#   scripts/deps.sh --build [PACKAGE...]  only build and run (./play.sh)
set -euo pipefail
# To build keltar and keltar-catalog and to run them (debian/control's
# Build-Depends name the same).
packages=(build-essential cmake pkgconf libsdl2-dev libasound2-dev libx11-dev zlib1g-dev libpng-dev
          libncurses-dev console-data)
tests=yes
if [ "${1:-}" = "--build" ]; then
  shift
  tests=no
else
  # The tests, the benchmarks and the real-window checks.
  packages+=(googletest libgtest-dev libgmock-dev libbenchmark-dev libxrender-dev xvfb tmux
             python3 python3-pil desktop-file-utils)
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The web version and its browser tests: Emscripten, Chromium and Node.js
# without what they only recommend (a desktop's worth).
# A Node.js already there (with its npm) is used as it is; Debian's npm is
# a package of its own.
# Only for the tests: building and playing keltar need none of it.
missing_web=()
if [ "$tests" = yes ]; then
  web=(emscripten chromium)
  command -v node >/dev/null || web+=(nodejs)
  for p in "${web[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing_web+=("$p")
  done
  command -v npm >/dev/null || missing_web+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && [ ${#missing_web[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]} ${missing_web[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_web[@]} -gt 0 ]; then
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing_web[@]}"
fi
