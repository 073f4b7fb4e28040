#include "frontend/frontend_globals.h"

#include "frontend/level_record.h"
#include "frontend/level_select/level_select.h"
#include "frontend/main_menu.h"
#include "frontend/map_mode.h"
#include "frontend/profile.h"
#include "frontend/scores.h"
#include "frontend/trophies/trophy.h"
#include "frontend/trophy_room.h"

void ResetFrontendGlobals() {
    ResetProfileGlobals();
    ResetLevelRecordGlobals();
    ResetScoreGlobals();
    ResetMainMenuGlobals();
    ResetMapModeGlobals();
    ResetTrophyRoomGlobals();
    ResetTrophyGlobals();
    ResetLevelSelectGlobals();
}
