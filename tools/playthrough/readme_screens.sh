#!/usr/bin/env bash
# Makes the README's screenshots from a playthrough's pictures: for each
# screen the first picture of it (of a village, the last visit's, the fullest),
# scaled to 400x300, as docs/screens/<screen>.png.
#   tools/playthrough/readme_screens.sh [pictures folder...]   (build/artefacts/playthrough)
# With several folders, the first that has a screen gives its picture.
# Screens the run did not pass are listed and left as they are.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ $# -eq 0 ]; then set -- build/artefacts/playthrough; fi
to=docs/screens
mkdir -p "$to"
command -v convert >/dev/null || { echo "readme_screens: ImageMagick's convert is needed" >&2; exit 1; }
screens=(main_menu name_box mode_choice comics village_desert village_snow build_dialog story_dialog
         trophy_room level tally map level_select scores game_over game_complete credits)
for s in "${screens[@]}"; do
  # "level" is any level's picture; the village ones carry their visit.
  pattern="*_${s}.png"
  case "$s" in
    level) pattern="*_level[0-9]*.png" ;;
    village_*) pattern="*_${s}_visit[0-9][0-9].png" ;;
    story_dialog | build_dialog) pattern="*_${s}_visit*.png" ;;
  esac
  first=""
  for from in "$@"; do
    pick="head -n 1"
    case "$s" in village_*) pick="tail -n 1" ;; esac
    first=$(find "$from" -maxdepth 1 -name "$pattern" | sort | $pick)
    [ -n "$first" ] && break
  done
  if [ -z "$first" ]; then
    echo "not passed: $s"
    continue
  fi
  convert "$first" -resize 400x300 -strip -colors 256 -define png:compression-level=9 "PNG8:$to/$s.png"
done
