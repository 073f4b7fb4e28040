#!/usr/bin/env bash
# Installs what is missing, builds Lumo, then runs every test headless; then
# builds it again with address and undefined-behaviour checks and runs the
# suite once more (LUMO_SANITIZE_SUITE=0 skips that second pass).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
BUILD_DIR="${LUMO_BUILD_DIR:-build}"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software LUMO_NO_DIALOGS=1
LUMO_HOME="$(mktemp -d)"
export LUMO_HOME
trap 'rm -rf "$LUMO_HOME"' EXIT

ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)"

# The data checker: every resource the code asks for exists in the program folder.
if [ -x "$BUILD_DIR/tools/datacheck/lumo-datacheck" ]; then
  "$BUILD_DIR/tools/datacheck/lumo-datacheck" "$BUILD_DIR/game" src
fi

# The sanitizer pass: its own build folder, reading the program folder the
# first build generated. Any report fails the test that caused it.
if [ "${LUMO_SANITIZE_SUITE:-1}" != 0 ]; then
  SAN_DIR="${BUILD_DIR}-sanitize"
  cmake -S . -B "$SAN_DIR" -DCMAKE_BUILD_TYPE=Release -DLUMO_SANITIZE=ON -DLUMO_BUILD_DATA=OFF \
    -DLUMO_GAME_DIR="$(cd "$BUILD_DIR" && pwd)/game" >/dev/null
  cmake --build "$SAN_DIR" -j"$(nproc)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$SAN_DIR" --output-on-failure -j"$(nproc)"
fi
