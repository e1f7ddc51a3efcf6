#!/usr/bin/env bash
# Installs the Debian 12 packages Quilla needs to build, test and run.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev
  pulseaudio pulseaudio-utils
  libsodium-dev libzxcvbn-dev
  libyaml-cpp-dev libzip-dev
  qt6-base-dev qt6-multimedia-dev qt6-tools-dev libqt6opengl6-dev libxkbcommon-dev
  libhunspell-dev hunspell-en-us
  libqcustomplot-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  poppler-utils
  python3-icalendar
  clang libclang-rt-14-dev
  xvfb xauth
  desktop-file-utils appstream shared-mime-info file
)
# Screenshots of the real program (make screenshots) also need a screen grabber and python3.
if [ "${1:-}" = "--screenshots" ]; then
  packages+=(imagemagick python3)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
