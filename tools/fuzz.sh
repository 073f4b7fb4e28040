#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (every library
# instrumented for coverage, with address and undefined-behaviour checks)
# and runs each for LUMO_FUZZ_SECONDS (60), starting from its seed folders
# (tests/fuzz/seeds.txt). Prints, per target, the runs and the coverage
# (edges) reached; a target that finds a fault leaves its input and log in
# build-fuzz/.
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

# A target's seed folders, from the table the ordinary tests run them from.
seeds() {
  awk -v name="$1" '$1 == name { $1 = ""; print }' tests/fuzz/seeds.txt | sed "s|\$GAME|build/game|g"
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
