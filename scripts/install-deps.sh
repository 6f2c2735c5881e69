#!/usr/bin/env bash
# The one list of Debian packages the project needs to build, test and play.
# As root it installs whatever is missing; otherwise it prints the apt-get line.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  rapidjson-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcairo2-dev libfontconfig-dev libvorbis-dev libogg-dev libjpeg-dev
  fonts-liberation fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth xdotool openbox
  default-jdk-headless
  emscripten libstb-dev dpkg-dev chromium
)
# npm for the browser tests' driver, unless a node with npm is there already.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi
