// The frame update of the desert village at night with three constructions
// under way (blinking clocks, bars, beams and dust) against the same village
// at rest: buildings, effects and emitters stepped, no drawing. Prints the
// mean time of a frame.
#include <chrono>
#include <cstdio>

#include "app/app.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "shell/visuals/visuals.h"
#include "village/buildings/upgrades.h"
#include "village/village_globals.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

namespace {

double FrameMs(int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        gTime += 18;
        TVisuals::UpdateVisuals(1.0f);
        TUpgrade::UpdateUpgrades(1.0f);
        TVillageCreature::UpdateCreatures(1.0f);
        VillageState().UpdateEmitters(1.0f);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace

int main() {
    if (!ChangeDir(LUMO_GAME_DIR)) {
        std::printf("no program folder at %s\n", LUMO_GAME_DIR);
        return 1;
    }
    ResetPakDirectory();
    gResManager = std::make_shared<TResManager>();
    InstallEffectLoader();
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    gResManager->LoadScope("Village");
    gGame = std::make_shared<TGame>();
    gGame->Stage = 12;
    SeedRnd(11);
    ResetVillageGlobals();
    // The village the start-up makes, with the app's wiring.
    gVillage = std::make_shared<TVillageMode>();
    BindHooks();
    TNode::Init();
    TVillageCreature::Init();
    gVillageType = VILLAGE_DESERT;
    gTime = 100000;
    TNode::Load(OpenResourceStream(DESERT_NODES_PATH));
    TUpgrade::Load();
    for (const char* name : {"hut01", "hut02", "hut03", "hut04", "square", "tavern"})
        if (TUpgradePtr u = TUpgrade::FindUpgrade(name)) u->BuildFinish();
    for (int i = 0; i < 16; ++i) TVillageCreature::CreateRandom(0, "");
    VillageState().Data.DayTime = DAYTIME_NIGHT;
    FrameMs(200);  // lights on, villagers under way
    const double rest = FrameMs(300);
    for (const char* name : {"hut05", "hut06", "hut01b"})
        if (TUpgradePtr u = TUpgrade::FindUpgrade(name)) u->BuildStart();
    FrameMs(60);  // beams running
    const double busy = FrameMs(150);
    std::printf("%-32s %8.3f ms\n", "night, at rest", rest);
    std::printf("%-32s %8.3f ms\n", "night, three constructions", busy);
    std::printf("%-32s %8zu\n", "emitters while building", VillageState().Emitters.Count());
    StopFrameworkThreads();
    return 0;
}
