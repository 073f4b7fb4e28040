/*
 * Puts the village on screen at a requested stage without going through the menus.
 * OpenVillageStage prepares the player's save, calls LeaveForTheVillage, loads the village and
 * then asks for its screen. The optional parts (finished buildings, more villagers, a held time of
 * day, a shower) change the loaded gVillage, so they follow Load.
 */
#include "driver/village_start.h"

#include <memory>

#include "framework/core/main_loop.h"
#include "framework/widgets/screen_director.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "village/buildings/upgrades.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

namespace {
void BuildEverything() {
    for (const TUpgradePtr& u : gUpgradeList) {
        u->built = 1;
        u->Hide = 0;
    }
    // A building replaced by a built extension is hidden, as after its construction.
    for (const TUpgradePtr& u : gUpgradeList)
        if (TUpgradePtr parent = u->parent.lock(); parent && !u->upgrade_connected) parent->Hide = 1;
    // Runs after the hiding pass because it reads Hide: a replaced building sets no flag here, and
    // a negative flag number is skipped.
    for (const TUpgradePtr& u : gUpgradeList)
        if (const int flag = BuiltVillageFlag(u->Class); flag >= 0 && !u->Hide) gVillage->State.Data.Buildings[flag] = 1;
    TNode::UpdateGraph();
}
}  // namespace

void LeaveForTheVillage() {
    RequestScreen(kScreenNone, kScreenMainMenu);
    RequestScreen(kScreenNone, kScreenGame);
}

void OpenVillageStage(const TVillageStart& s) {
    TProfilePtr p = TProfile::SearchByName("Tester");
    if (!p) p = TProfile::Create("Tester", 0);
    if (p && !p->data) p->data = std::make_shared<TGameData>();
    if (gPlayer) gPlayer->Profile = p;
    if (p) {
        p->data->Stage = s.stage - 1;
        p->data->Level = 1;
    }
    LeaveForTheVillage();
    if (gGame) gGame->Stage = s.stage;
    gVillage->Load(s.type);
    if (s.everyBuilding) BuildEverything();
    RequestScreen(kScreenVillage, kScreenNone);
    for (int i = 0; i < s.villagers; ++i)
        if (auto c = TVillageCreature::CreateRandom(0, "")) c->Unhide(0, 0);
    if (s.dayPhase >= 1 && s.dayPhase <= 6) {
        // Stores the phase before the wanted one for NextDayTime to step on from: 4 stores 3, and
        // 1 wraps round to 6.
        gVillage->State.Data.DayTime = s.dayPhase == 1 ? 6 : s.dayPhase - 1;
        gVillage->TimeStop = 1;
        gVillage->NextDayTime();
    }
    if (s.shower) {
        gVillage->RainEffect = nullptr;
        // Backdates the timer so that the time elapsed since RainGenTime is already RainStartTime
        // + 1.
        gVillage->RainGenTime = gTime - gVillage->RainStartTime - 1;
    }
}
