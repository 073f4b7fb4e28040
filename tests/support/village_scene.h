// A named scene: a shipped village with every building built, for the
// villager tests and pictures. Works in the program folder (TDataSetScope).
#pragma once

#include "framework/core/main_loop.h"
#include "framework/resources/archive.h"
#include "puzzle/game/game.h"
#include "village/buildings/upgrades.h"
#include "village/village_globals.h"
#include "village/village_mode.h"
#include "village/villagers/villager.h"
#include "village/villagers/villager_world.h"
#include "village/walk/walk_graph.h"

// Empties the village, then loads the graph and the building list of the
// village type, builds and shows every building (a building replaced by a
// built extension is hidden, as after its construction), sets the village's
// building flags and the walkability. gGame must exist; its stage is set.
// False when the graph or the list cannot be read.
inline bool SetUpVillageScene(int type, int stage) {
    ResetVillageGlobals();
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
        if (const TUpgradeKind* kind = FindUpgradeKind(u->Class); kind && kind->VillageFlag >= 0 && !u->Hide)
            gVillagerWorld.Buildings[kind->VillageFlag] = 1;
    TNode::UpdateGraph();
    LoadWalkability(type);
    return true;
}
