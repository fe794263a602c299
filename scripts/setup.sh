#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent: when everything is present
# nothing is fetched; apt-get update runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ccache pkg-config clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libbullet-dev librecast-dev
  libglfw3-dev libgles-dev libgl-dev libegl-dev libgl1-mesa-dri
  libopenal-dev sox
  libstb-dev fonts-dejavu-core fonts-dejavu-extra
  libglm-dev nlohmann-json3-dev
  xvfb xauth xdotool jq libx11-dev
  mono-devel
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
