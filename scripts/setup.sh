#!/usr/bin/env bash
# Installs the Debian packages that building, testing and playing Delver need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  rapidjson-dev libcurl4-openssl-dev libtinyxml2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-comic-neue fonts-comfortaa fonts-dejavu-core
  xvfb xauth python3
)
# Only the asset generator needs these; `make assets` asks for them.
if [ "${DELVER_ASSET_TOOLS:-0}" = 1 ]; then
  packages+=(libcairo2-dev lame)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
