#!/usr/bin/env bash
# Installs what is missing, builds Lumo, then runs every test headless; then
# builds the most exposed parts again with address and undefined-behaviour
# checks and runs their tests once more, and the tests that start threads
# with the thread checker (see README.md, Tests).
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
BUILD_DIR="${LUMO_BUILD_DIR:-build}"
# New build folders are made for Ninja, as in tools/setup.sh.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
# LUMO_JOBS caps the build and test jobs (all cores by default).

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software LUMO_NO_DIALOGS=1
LUMO_HOME="$(mktemp -d)"
export LUMO_HOME
trap 'rm -rf "$LUMO_HOME"' EXIT

# Tests labelled "long" (the levels sheet, a picture for people, and the
# playthrough drawn every frame) repeat what others check; LUMO_LONG_TESTS=1
# runs them too.
SKIP_LONG=(-LE '^long$')
if [ "${LUMO_LONG_TESTS:-0}" = 1 ]; then SKIP_LONG=(); fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${LUMO_JOBS:-$(nproc)}" "${SKIP_LONG[@]}"

# The data checker: every resource the code asks for exists in the program folder.
if [ -x "$BUILD_DIR/tools/datacheck/lumo-datacheck" ]; then
  "$BUILD_DIR/tools/datacheck/lumo-datacheck" "$BUILD_DIR/game" src
fi

# The sanitizer pass, in its own build folder, reading the program folder the
# first build generated; any report fails the test that caused it. It covers
# every label by default (leaks and overflows hide in the puzzle and the
# screens as much as in the file readers); LUMO_SANITIZE_LABELS names a few
# labels instead, "none" skips it.
SAN_LABELS="${LUMO_SANITIZE_LABELS:-all}"
if [ "$SAN_LABELS" != none ]; then
  SAN_DIR="${BUILD_DIR}-sanitize"
  cmake -S . -B "$SAN_DIR" -DCMAKE_BUILD_TYPE=Release -DLUMO_SANITIZE=ON -DLUMO_BUILD_DATA=OFF \
    -DLUMO_GAME_DIR="$(cd "$BUILD_DIR" && pwd)/game" >/dev/null
  # Each allocation remembers the 16 calls that made it (30 by default): a
  # report still names them, and allocating costs a sixth less.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=16 UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan_suppressions.txt"
  if [ "$SAN_LABELS" = all ]; then
    cmake --build "$SAN_DIR" -j"${LUMO_JOBS:-$(nproc)}"
    # All but the long ones: the levels sheet only draws every level's
    # opening (the readers it goes through are checked by the level tests
    # here) and would take longer under the checks than the whole rest.
    ctest --test-dir "$SAN_DIR" --output-on-failure -j"${LUMO_JOBS:-$(nproc)}" -LE '^long$'
  else
    # Each test folder is one program, <folder>_tests.
    targets=()
    for label in $SAN_LABELS; do
      if [ -d "tests/$label" ]; then targets+=("${label}_tests"); fi
    done
    if [[ " $SAN_LABELS " == *" playthrough "* ]]; then targets+=(lumo-playthrough lumo-monkey); fi
    # The game and the headless demos, which the shell's tests run.
    if [[ " $SAN_LABELS " == *" shell "* ]]; then
      targets+=(lumo)
      for demo in tools/*demo; do targets+=("lumo-$(basename "$demo")"); done
    fi
    cmake --build "$SAN_DIR" -j"${LUMO_JOBS:-$(nproc)}" --target "${targets[@]}"
    ctest --test-dir "$SAN_DIR" --output-on-failure -j"${LUMO_JOBS:-$(nproc)}" -L "^(${SAN_LABELS// /|})\$"
  fi
fi

# The thread checker's pass, in its own build folder reading the same program
# folder: one test program of the tests that start threads (label threads);
# any report of a race fails its entry. LUMO_THREAD_CHECK=0 skips it.
if [ "${LUMO_THREAD_CHECK:-1}" != 0 ]; then
  TSAN_DIR="${BUILD_DIR}-threads"
  cmake -S . -B "$TSAN_DIR" -DCMAKE_BUILD_TYPE=Release -DLUMO_SANITIZE=thread -DLUMO_BUILD_DATA=OFF \
    -DLUMO_GAME_DIR="$(cd "$BUILD_DIR" && pwd)/game" >/dev/null
  cmake --build "$TSAN_DIR" -j"${LUMO_JOBS:-$(nproc)}" --target threads_tests
  TSAN_OPTIONS="halt_on_error=1:abort_on_error=1" \
    ctest --test-dir "$TSAN_DIR" --output-on-failure -j"${LUMO_JOBS:-$(nproc)}" -L '^threads$'
fi
