#!/usr/bin/env bash
# Installs what is missing, builds Lumo, then runs every test headless.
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
