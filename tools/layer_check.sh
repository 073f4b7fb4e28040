#!/usr/bin/env bash
# The layer check: the game's folders build on each other in one direction,
#   platform <- framework <- shell <- puzzle <- village <- frontend <- app,
# and a file may include only its own folder and those below it. A lower
# folder reaches a higher one only through the hook slots it declares and
# src/app fills at start-up. src/main.cpp stands with app.
#
# The screen director (framework/widgets/screen_director.cpp) is the one
# owner of screen changes: a call that shows or hides a whole screen from
# anywhere else (gVillage->SetHided(0), or a screen's member function hiding
# its own screen) is refused too; screens ask RequestScreen instead.
#
# The director also owns the fade that leads into a screen change: starting
# the global fade (gFade->Init, InitOut) is refused outside the files listed
# below, each with the fade it keeps and why it is not the director's.
#
# Usage: tools/layer_check.sh [SRC_DIR]   (default: the src folder beside tools)
# Prints every include that points into a higher folder and every screen
# change outside the director, as file:line, and exits 1 when there is one;
# exits 0 and prints a count when there is none.
set -euo pipefail
SRC="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
[ -d "$SRC" ] || { echo "layer check: no folder $SRC" >&2; exit 2; }

# Every quoted include as "file:line:text", then one pass that ranks both ends.
cd "$SRC"
status=0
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
    }' || status=1

# The end of a pass that counts its faults in `bad`: the count on stderr and
# exit 1, or the all-clear.
verdict() {
  printf ' END { if (bad > 0) { printf "layer check: %%d %s\\n", bad > "/dev/stderr"; exit 1 }; print "layer check: %s" }' "$1" "$2"
}

# Screen changes outside the director. A member function of a screen class
# runs from its definition at column 0 to the closing brace at column 0; its
# own SetHided is where the screen shows or hides itself when the director
# asks, so calls there stand.
find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0 | sort -z |
  xargs -0 -r awk '
    BEGIN { bad = 0; screens = "(TGame|TVillageMode|TMainMenu|TMapMode|TTrophyRoom)" }
    FNR == 1 { member = 0; file = substr(FILENAME, 3) }
    {
      line = $0
      sub(/\/\/.*/, "", line)
      if (line ~ /^[A-Za-z_].*[A-Za-z_0-9]::[A-Za-z_0-9~]+[ \t]*\(/) {
        member = line ~ ("(^|[^A-Za-z_0-9])" screens "::") && line !~ /::SetHided[ \t]*\(/
      } else if (line ~ /^}/) {
        member = 0
      }
      if (file == "framework/widgets/screen_director.cpp") next
      if (line ~ /(^|[^A-Za-z_0-9])(gGame|gVillage|gMainMenu|gMapMode|gTrophyRoom)[ \t]*(->|\.)[ \t]*SetHided[ \t]*\(/) {
        printf "%s:%d: shows or hides a screen outside the director (ask RequestScreen)\n", file, FNR
        bad++
      } else if (member && line ~ /(^|[^A-Za-z_0-9>.:])SetHided[ \t]*\(/) {
        printf "%s:%d: a screen shows or hides itself outside the director (ask RequestScreen)\n", file, FNR
        bad++
      }
    }
  '"$(verdict 'screen change(s) outside the director' 'every screen change goes through the director')" || status=1
# Files that may start the global fade, and why.
FADE_OWNERS='
shell/visuals/visuals.cpp        the veil the director binds
shell/app/startup.cpp            the pause and exit veils over a held frame
puzzle/game/game.cpp             the round opening and the game-over veil, both within the game screen
village/screen/village_screen.cpp the zoom-out fade-in, part of the visit set-up (its stage entry may lift it)
village/screen/raid.cpp          the dusk veil of a story raid within the visit
village/screen/stage_table.cpp   a stage entry dimming
village/scenes/portal_effect.cpp the portal scene veil within the visit
village/scenes/zeppelin.cpp      the airship scene veil within the visit
frontend/main_menu/main_menu.cpp the fade-in of its set-up, and its veil when the player quits the game
frontend/map/map_mode.cpp        the fade-in of its set-up and the fade beside its slide-out; the slide decides the change
frontend/trophies/trophy_room.cpp the room veil beside its slide; the slide decides the change
frontend/level_select/level_select.cpp the fade-in on opening
frontend/comics/comics.cpp       the fade-in on opening
frontend/credits/credits.cpp     the fade-in on opening
frontend/game_over/game_complete.cpp a dialog handing over to the credits, no screen change
'
owners=$(printf '%s\n' "$FADE_OWNERS" | awk 'NF { print $1 }')
find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0 | sort -z |
  xargs -0 -r awk -v owners="$owners" '
    BEGIN { n = split(owners, list, "\n"); for (i = 1; i <= n; i++) allowed[list[i]] = 1; bad = 0 }
    FNR == 1 { file = substr(FILENAME, 3) }
    {
      line = $0
      sub(/\/\/.*/, "", line)
      if (!(file in allowed) && line ~ /(^|[^A-Za-z_0-9])gFade[ \t]*->[ \t]*Init(Out)?[ \t]*\(/) {
        printf "%s:%d: starts the global fade outside its owners (ask RequestScreen with a fade)\n", file, FNR
        bad++
      }
    }
  '"$(verdict 'fade(s) started outside their owners' 'every fade has its owner')" || status=1
exit "$status"
