// A named scene: a shipped village with every building built, for the
// villager tests and pictures. Works in the program folder (TDataSetScope).
#pragma once

#include <initializer_list>
#include <memory>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/resources/archive.h"
#include "puzzle/game/game.h"
#include "support/data_set.h"
#include "support/game_village.h"
#include "village/buildings/upgrades.h"
#include "village/village_globals.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

// How far the picture tests scroll the village: the screen shows village x
// 100..900, the heart of the desert.
constexpr float kSceneScroll = 100;

// Empties the village and makes the game's village anew (MakeGameVillage),
// then loads the graph and the building list of the village type, builds
// and shows every building (a building replaced by a built extension is
// hidden, as after its construction), sets the village's building flags and
// the walkability. gGame must exist; its stage is set. False when the graph
// or the list cannot be read.
inline bool SetUpVillageScene(int type, int stage) {
    ResetVillageGlobals();
    MakeGameVillage();
    TNode::Init();
    TVillageCreature::Init();
    gVillageType = static_cast<uint8_t>(type);
    gTime = 1000000;
    if (gGame) gGame->Stage = stage;
    if (TNode::Load(OpenResourceStream(type == VILLAGE_SNOW ? SNOW_NODES_PATH : DESERT_NODES_PATH)) != 1) return false;
    if (TUpgrade::Load() != 1) return false;
    for (const TUpgradePtr& u : gUpgradeList) {
        u->built = 1;
        u->Hide = 0;
    }
    for (const TUpgradePtr& u : gUpgradeList)
        if (TUpgradePtr parent = u->parent.lock(); parent && !u->upgrade_connected) parent->Hide = 1;
    for (const TUpgradePtr& u : gUpgradeList)
        if (const int flag = BuiltVillageFlag(u->Class); flag >= 0 && !u->Hide) VillageState().Data.Buildings[flag] = 1;
    TNode::UpdateGraph();
    LoadWalkability(type);
    return true;
}

// For one test: inside the program folder (TDataSetScope) with its index
// read and the named resource scopes loaded, a game screen of its own in
// gGame and the game's village (TGameVillageScope); afterwards the village
// is emptied, and gGame, the village screen and the hook slots put back.
class TVillageDataScope {
public:
    TVillageDataScope(const std::string& game, std::initializer_list<const char*> scopes)
        : data_(game), savedGame_(gGame) {
        gGame = std::make_shared<TGame>();
        InstallEffectLoader();
        LoadResourceDescriptions("res.xml");
        for (const char* s : scopes) gResManager->LoadScope(s);
    }
    ~TVillageDataScope() {
        ResetVillageGlobals();
        gVillageType = 0;
        gGame = savedGame_;
    }
    TVillageDataScope(const TVillageDataScope&) = delete;
    TVillageDataScope& operator=(const TVillageDataScope&) = delete;

private:
    TGameVillageScope village_;
    TDataSetScope data_;
    std::shared_ptr<TGame> savedGame_;
};
