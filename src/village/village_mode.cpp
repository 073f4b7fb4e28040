#include "village/village_mode.h"

#include "framework/core/main_loop.h"
#include "puzzle/hud/in_game_interface.h"
#include "shell/app/startup.h"

std::shared_ptr<TVillageMode> gVillage;
uint8_t gVillageType = 0;
TList<TUpgrade> gUpgradeList;

int TVillageMode::SetHided(int hidden) {
    TWidget::SetHided(hidden);
    if (hidden) {
        Scroll_x = 0;
        if (visiting_) gTotalPlayTime += gTime - PlayTime;
        visiting_ = false;
    } else {
        PlayTime = gTime;
        visiting_ = true;
    }
    return 0;
}

int TVillageMode::Load(int type) {
    if (type == 0 || type == gVillageType) return 0;
    gVillageType = static_cast<uint8_t>(type);
    if (gInGameInterface) gInGameInterface->SetVillage();
    return 0;
}
