#!/usr/bin/env bash
# The layer check: the game's folders build on each other in one direction,
#   platform <- framework <- shell <- puzzle <- village <- frontend <- app,
# and a file may include only its own folder and those below it. A lower
# folder reaches a higher one only through the hook slots it declares and
# src/app fills at start-up. src/main.cpp stands with app.
#
# Usage: tools/layer_check.sh [SRC_DIR]   (default: the src folder beside tools)
# Prints every include that points into a higher folder and exits 1 when
# there is one; exits 0 and prints a count when there is none.
set -euo pipefail
SRC="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
[ -d "$SRC" ] || { echo "layer check: no folder $SRC" >&2; exit 2; }

# Every quoted include as "file:line:text", then one pass that ranks both ends.
cd "$SRC"
find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0 | sort -z |
  xargs -0 -r grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
  awk -v files="$(find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) | wc -l)" '
    BEGIN {
      n = split("platform framework shell puzzle village frontend app", names, " ")
      for (i = 1; i <= n; i++) rank[names[i]] = i
      bad = 0
    }
    {
      # ./folder/file.cpp:12:#include "other/header.h"
      split($0, parts, ":")
      file = substr(parts[1], 3)
      line = parts[2]
      folder = file
      sub(/\/.*/, "", folder)
      if (folder == file) folder = "app"   # main.cpp stands at the top
      if (!(folder in rank)) next
      target = $0
      sub(/^[^"]*"/, "", target)
      sub(/".*$/, "", target)
      top = target
      if (sub(/\/.*/, "", top) == 0) next
      if ((top in rank) && rank[top] > rank[folder]) {
        printf "%s:%s: %s includes %s (%s is above %s)\n", file, line, folder, target, top, folder
        bad++
      }
    }
    END {
      if (bad > 0) {
        printf "layer check: %d include(s) point into a higher layer\n", bad > "/dev/stderr"
        exit 1
      }
      printf "layer check: %d files, every include points down\n", files
    }'
