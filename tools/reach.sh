#!/usr/bin/env bash
# Which of the game's functions a whole game never runs.
#
# Builds the playthrough with coverage counts in build-reach/ (reading the
# program folder of build/), plays the whole game headless
# (`lumo-playthrough --full --tour --reach`: every 499th frame drawn through
# the main loop's own pass, and at the end the game started once more as
# the program starts it and left by QUIT), then lists every function in
# src/ that never ran, by folder, with the figures (ran / all) of each
# folder.
# tools/reach_expected.txt names each function that rightly never runs in a
# headless game, with its reason. The script fails on a function that never
# ran and is not named there, and on a name there that did run (the list
# stays exact; between its runs ctest's name_check_reach_list fails on a name
# there the code no longer has, or one the game's code has started to call
# while its reason says nothing in the game calls it). The build, then the play: on a busy 8-core machine the play
# took half an hour without its drawing and, at the pace of its first 52
# levels, over an hour with it; CI does not run it.
#
#   tools/reach.sh [--no-build]     (--no-build: play and report only)
set -euo pipefail
cd "$(dirname "$0")/.."
REACH_DIR="${LUMO_REACH_DIR:-build-reach}"
# New build folders are made for Ninja, as in tools/setup.sh.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
BUILD_DIR="${LUMO_BUILD_DIR:-build}"

if [ "${1:-}" != --no-build ]; then
  tools/setup.sh  # the program folder the coverage build reads
  command -v python3 >/dev/null || { apt-get update -qq && apt-get install -y -qq python3; }
  cmake -S . -B "$REACH_DIR" -DCMAKE_BUILD_TYPE=Release -DLUMO_COVERAGE=ON -DLUMO_BUILD_DATA=OFF \
    -DLUMO_BUILD_TESTS=OFF -DLUMO_GAME_DIR="$(cd "$BUILD_DIR" && pwd)/game" >/dev/null
  cmake --build "$REACH_DIR" -j"${LUMO_JOBS:-$(nproc)}" --target lumo-playthrough
fi

# Counts from an earlier run would add to this one's, and so would its pictures.
find "$REACH_DIR" -name '*.gcda' -delete
rm -rf "$REACH_DIR/artefacts/playthrough"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software LUMO_NO_DIALOGS=1
start=$(date +%s)
if ! "$REACH_DIR/tools/lumo-playthrough" --full --tour --reach --shots "$REACH_DIR/artefacts/playthrough" \
    > "$REACH_DIR/playthrough.txt"; then
  tail -n 20 "$REACH_DIR/playthrough.txt"
  echo "reach: the playthrough did not finish" >&2
  exit 1
fi
echo "reach: the whole game played in $(( $(date +%s) - start )) s"
python3 tools/reach_report.py "$REACH_DIR" src tools/reach_expected.txt
