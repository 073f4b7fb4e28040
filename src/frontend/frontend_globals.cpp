/*
 * Resets the front end by calling one function per module, so a new global belongs in its own
 * module's reset, and a new module with globals needs a call added here.
 */
#include "frontend/frontend_globals.h"

#include "frontend/persistence/level_record.h"
#include "frontend/level_select/level_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/scores_file.h"
#include "shell/app/user_files.h"
#include "frontend/trophies/trophy.h"
#include "frontend/trophies/trophy_room.h"

void ResetFrontendGlobals() {
    ResetProfileGlobals();
    ResetLevelRecordGlobals();
    ResetScoreGlobals();
    ResetUserFileGlobals();
    ResetMainMenuGlobals();
    ResetMapModeGlobals();
    ResetTrophyRoomGlobals();
    ResetTrophyGlobals();
    ResetLevelSelectGlobals();
}
