#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (every library
# instrumented for coverage, with address and undefined-behaviour checks)
# and runs each for LUMO_FUZZ_SECONDS (60), starting from the fixtures that
# suit it. Prints, per target, the runs and the coverage (edges) reached;
# a target that finds a fault leaves its input and log in build-fuzz/.
#
#   tools/fuzz.sh                 every target
#   tools/fuzz.sh xml_fuzz        the named ones
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${LUMO_FUZZ_BUILD_DIR:-build-fuzz}"
SECS="${LUMO_FUZZ_SECONDS:-60}"
JOBS="${LUMO_FUZZ_JOBS:-4}"

CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DLUMO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target fuzzers -j"$JOBS" >/dev/null

seeds() {
  case "$1" in
    xml_fuzz) echo tests/fixtures/xml tests/fixtures/polyanim tests/fixtures/effects ;;
    world_xml_fuzz) echo data-src/world ;;
    effect_fuzz) echo tests/fixtures/effects ;;
    bmfont_fuzz) echo tests/fixtures/fonts ;;
    png_fuzz | bmp_fuzz | tga_fuzz) echo tests/fixtures/images ;;
    jpeg_fuzz) echo tests/fixtures/images tests/fixtures/hostile/images ;;
    text_stream_fuzz) echo data-src/lang tests/fixtures/hostile/text ;;
    village_dialog_fuzz) echo tests/fixtures/village/dialogs ;;
    walk_graph_fuzz | villager_walk_fuzz) echo tests/fixtures/village/graphs ;;
    upgrades_fuzz) echo tests/fixtures/village/lists ;;
    path_text_fuzz) echo data-src/levels ;;
    path_file_fuzz) echo tests/fixtures/hostile/paths ;;
    level_description_fuzz) echo data-src/levels tests/fixtures/hostile/description ;;
    level_members_fuzz) echo data-src/levels tests/fixtures/hostile/members ;;
    world_lines_fuzz) echo data-src/levels tests/fixtures/world ;;
    scene_xml_fuzz) echo data-src/world tests/fixtures/world ;;
    poly_anim_fuzz) echo tests/fixtures/polyanim ;;
    res_index_fuzz) echo tests/fixtures/res/game ;;
    splash_fuzz) echo build/game/screenbranding ;;
    wav_fuzz | ogg_fuzz) echo tests/fixtures/audio ;;
    ico_fuzz) echo tests/fixtures/images ;;
    png_font_fuzz) echo tests/fixtures/pngfont ;;
    save_fuzz) echo tests/fixtures/saves tests/fixtures/hostile/saves ;;
    user_fuzz | scores_fuzz | records_fuzz) echo tests/fixtures/saves ;;
    pak_fuzz | level_pack_fuzz) echo tests/fixtures/hostile/packs ;;
    comics_fuzz) echo data-src/img/comics tests/fixtures/comics ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$BUILD_DIR"/tests/fuzz/*_fuzz; do targets+=("$(basename "$f")"); done
fi

run_one() {
  local name=$1 corpus="$BUILD_DIR/fuzz-corpus/$1" log="$BUILD_DIR/fuzz-logs/$1.log"
  mkdir -p "$corpus" "$BUILD_DIR/fuzz-logs"
  local seed_dirs=() d
  # Seed folders of the generated program folder exist once the game is built.
  for d in $(seeds "$name"); do [ -d "$d" ] && seed_dirs+=("$PWD/$d"); done
  if (cd "$BUILD_DIR" && "tests/fuzz/$name" -max_total_time="$SECS" -print_final_stats=1 \
        -artifact_prefix="$PWD/fuzz-logs/$name-" "$PWD/fuzz-corpus/$name" "${seed_dirs[@]}") >"$log" 2>&1; then
    status=clean
  else
    status="FAILED (see $log)"
  fi
  local runs cov
  runs=$(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  printf '%-18s runs %-10s cov %-6s %s\n' "$name" "$runs" "$cov" "$status"
}
export -f run_one seeds
export BUILD_DIR SECS
printf '%s\n' "${targets[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one {}' | sort
