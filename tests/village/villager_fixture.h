// A small village for the villager tests: clock, random seed, game stage,
// an empty world in the game's own village (MakeGameVillage), helpers to build graphs and buildings by hand and to load
// the shipped desert graph.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "platform/stream.h"
#include "puzzle/game/game.h"
#include "support/game_village.h"
#include "support/test_env.h"
#include "village/buildings/upgrades.h"
#include "village/village_globals.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

class VillagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedGame_ = gGame;
        gGame = std::make_shared<TGame>();
        gGame->Stage = 3;
        ResetVillageGlobals();
        village_ = std::make_unique<TGameVillageScope>();
        TNode::Init();
        TVillageCreature::Init();
        gVillageType = VILLAGE_DESERT;
        gTime = 100000;
        SeedTestRandom();
    }
    void TearDown() override {
        ResetVillageGlobals();
        village_.reset();
        gVillageType = 0;
        gGame = savedGame_;
    }

    // A node of open ground (or of a building), walkable.
    static TNodePtr Node(int x, int y, const std::string& owner = "", int radius = 4) {
        TNodePtr n = TNode::Create(x, y, radius, 1, owner);
        return n;
    }
    static void Link(const TNodePtr& a, const TNodePtr& b) { TNode::CreateConnection(a, b); }

    // A shown, built building appended to the list.
    static TUpgradePtr Building(const std::string& name, const std::string& cls, int capacity = 2) {
        auto u = std::make_shared<TUpgrade>();
        u->upgrade_name = name;
        u->Class = cls;
        u->capacity = capacity;
        u->built = 1;
        u->Hide = 0;
        gUpgradeList.AddLast(u);
        return u;
    }

    // A villager of colour 1 standing on the node.
    static TVillageCreaturePtr Villager(const TNodePtr& at, int colour = 1) {
        TVillageCreaturePtr c = TVillageCreature::Create(at ? at->x : 0, at ? at->y : 0, 2.0f, colour);
        c->CurrentNode = at;
        return c;
    }

    // Frames of 18 ms with the frame factor 1.
    static void Frames(int n, float dt = 1.0f) {
        for (int i = 0; i < n; ++i) {
            gTime += 18;
            TVillageCreature::UpdateCreatures(dt);
        }
    }

    // The shipped desert graph; false when the program folder is not built.
    static bool LoadDesertGraph() {
        const std::string path = std::string(LUMO_GAME_DIR) + "/" + DESERT_NODES_PATH;
        TStreamPtr s = ReadStream(path);
        if (!s) return false;
        return TNode::Load(s) == 1;
    }

private:
    std::shared_ptr<TGame> savedGame_;
    std::unique_ptr<TGameVillageScope> village_;
};
