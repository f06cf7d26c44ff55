#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Brolm need.
# Only packages that are missing are installed, so a machine that has them all
# is never touched (and needs no network).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libasound2-dev
  libpng-dev zlib1g-dev libxml2-dev libmariadb-dev mariadb-server
  libfreetype-dev libharfbuzz-dev libvorbis-dev libogg-dev
  librsvg2-bin fonts-dejavu-core fonts-quicksand fonts-comfortaa
  libgtest-dev libgmock-dev libbenchmark-dev help2man
  galera-4 rsync libcpp-httplib-dev nlohmann-json3-dev libcurl4-openssl-dev curl
  libssl-dev
)
# Extra packages a caller may ask for (the test command adds Xvfb and friends).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
