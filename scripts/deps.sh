#!/usr/bin/env bash
# Installs the Debian packages keltar needs to build, run and test, where
# they are missing. Uses sudo when not run as root.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libx11-dev libxrender-dev xvfb zlib1g-dev libpng-dev
          libncurses-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
          console-data tmux python3 python3-pil desktop-file-utils "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
