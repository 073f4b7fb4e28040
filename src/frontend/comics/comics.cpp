#include "frontend/comics/comics.h"

#include "framework/text/log.h"
#include "framework/widgets/screen_switch.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"

int ShowComics(int n) {
    LogWrite("comics " + std::to_string(n) + " would play here (not built yet)", LOG_WARNING, "frontend");
    TLevel::SetLevel(1);
    if (gGame) {
        gGame->SetHided(0);
        RunAfterScreenChanges([] { gGame->Start(); });
    }
    return 0;
}
