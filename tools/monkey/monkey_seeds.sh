#!/usr/bin/env bash
# Runs the input monkey over many seeds and counts what they found.
#
#   tools/monkey/monkey_seeds.sh [FIRST [LAST [FRAMES [JOBS]]]] [-- MONKEY-ARGS...]
#
# Seeds FIRST..LAST (default 4..53), FRAMES frames each (default 60000),
# JOBS at a time (default 2), with build/tools/lumo-monkey (LUMO_BUILD_DIR
# names another build folder). Arguments after "--" go to every run (for
# instance --from tests/fixtures/monkey/visit19). Prints a line per seed
# (held or the checks it breached, and the first breach of each), then the
# seeds that breached each check; the logs stay in a temporary folder, which
# is named at the end. Exit code 0 when every seed held.
set -euo pipefail
cd "$(dirname "$0")/../.."
numbers=()
extra=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; extra=("$@"); break; fi
  numbers+=("$1")
  shift
done
first="${numbers[0]:-4}"
last="${numbers[1]:-53}"
frames="${numbers[2]:-60000}"
jobs="${numbers[3]:-2}"
monkey="$(pwd)/${LUMO_BUILD_DIR:-build}/tools/lumo-monkey"
[ -x "$monkey" ] || { echo "monkey_seeds: no $monkey (build it first)" >&2; exit 2; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software LUMO_NO_DIALOGS=1
logs="$(mktemp -d "${TMPDIR:-/tmp}/monkey-seeds-XXXXXX")"
export monkey frames logs
run_seed() {
  "$monkey" --seed "$1" --frames "$frames" "${@:2}" >"$logs/seed_$1.txt" 2>&1 || true
}
export -f run_seed
seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'run_seed "$@"' _ {} "${extra[@]}"

status=0
declare -A breached
for seed in $(seq "$first" "$last"); do
  log="$logs/seed_$seed.txt"
  if grep -q "^held (seed" "$log"; then
    echo "seed $seed: held"
    continue
  fi
  status=1
  checks=$(grep -o "^breached [a-z-]* *[0-9]*" "$log" | awk '{print $2 "x" $3}' | tr '\n' ' ')
  for c in $(grep -o "^MONKEY [a-z-]*:" "$log" | sort -u | sed 's/MONKEY \(.*\):/\1/'); do
    breached[$c]="${breached[$c]:-} $seed"
  done
  echo "seed $seed: BREACHED ${checks:-(no line; see the log)}"
  grep "^MONKEY" "$log" | awk '!seen[$2]++' | sed 's/^/    /'
  # The per-user folder a breached run keeps, with the game's log, goes with it.
  kept=$(sed -n 's/^the per-user folder (with the game.s log) is kept: //p' "$log")
  if [ -n "$kept" ] && [ -d "$kept" ]; then mv "$kept" "$logs/home_$seed"; fi
done
echo "seeds $first..$last, $frames frames each${extra[*]:+, ${extra[*]}}"
for c in "${!breached[@]}"; do echo "check $c breached by seeds:${breached[$c]}"; done
echo "logs: $logs"
exit $status
