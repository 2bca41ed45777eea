#!/usr/bin/env bash
# Installs what building, running, testing and benchmarking Pellimo needs on Debian 12.
# Run as root. Only missing packages are installed.
set -euo pipefail

packages=(
  # build
  cmake make g++ pkg-config qt6-base-dev libgif-dev libchm-dev fp-utils
  # running: the desktop's opener, for the output folder and the links
  xdg-utils
  # tests
  googletest libgtest-dev xvfb xauth x11-utils x11-xserver-utils openbox xdotool imagemagick
  fonts-liberation fonts-comic-neue
  # sanitizers and fuzzing
  clang libclang-rt-14-dev gifsicle
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(libbenchmark-dev ffmpeg time)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
