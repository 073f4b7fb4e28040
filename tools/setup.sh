#!/usr/bin/env bash
# Shared set-up for ./run.sh and ./test.sh: installs the Debian packages that
# are missing, then configures and builds Lumo (and its data set) in build/.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git python3
  libsdl2-dev libsdl2-mixer-dev
  libpng-dev libjpeg-dev zlib1g-dev
  libogg-dev libvorbis-dev libasound2-dev
  libfreetype-dev libcairo2-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-comic-neue
  libgtest-dev
  libbox2d-dev
  python3-clang-14
  xvfb xauth
  ninja-build
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# New build folders are made for Ninja, which compiles a program's files
# while the libraries it links are still being built (a folder made
# earlier keeps its generator).
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
BUILD_DIR="${LUMO_BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${LUMO_BUILD_TYPE:-Release}" ${LUMO_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -j"${LUMO_JOBS:-$(nproc)}"
