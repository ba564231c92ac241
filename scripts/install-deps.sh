#!/usr/bin/env bash
# Installs every Debian package Airtime needs to build, test and run. Safe to run again: when everything is
# present it changes nothing. As root it installs; otherwise it prints the one line to run with sudo.
set -euo pipefail

packages=(
  # toolchain and test tools
  g++ cmake ninja-build pkg-config make libgtest-dev libbenchmark-dev
  # instruction counts for `make bench`
  valgrind
  # libraries
  nlohmann-json3-dev libbullet-dev libsdl2-dev libopenal-dev libcurl4-openssl-dev libssl-dev libimgui-dev libstb-dev
  # running without a display, and the font that carries the game's Chinese texts
  xvfb xauth libgl1-mesa-dri fonts-wqy-microhei
  # playing the game by script under Xvfb: pointer and keys (xdotool), screenshots (import)
  xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "install-deps: missing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: run this once, then try again:"
  echo "  sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}"
  exit 1
fi

apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
