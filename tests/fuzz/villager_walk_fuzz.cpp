// Reads arbitrary bytes as a walk-graph file, builds a building for every
// door the graph names (its class picked by the input), then lets villagers
// of every kind live on it for two hundred frames: they must neither hang
// (node draws are bounded) nor crash, and every villager stays on a node of
// the graph or on none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "framework/core/main_loop.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "support/game_village.h"
#include "village/buildings/upgrades.h"
#include "village/village_globals.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    ResetVillageGlobals();
    // The village the start-up makes, with the app's wiring: a raid ends
    // through the screen's own ParaziteModeEnd.
    MakeGameVillage();
    TNode::Init();
    TPath::Init();
    TVillageCreature::Init();
    SeedRnd(data[0]);
    gVillageType = static_cast<uint8_t>(1 + (data[0] & 1));
    gTime = 1000000;
    TNode::Load(CreateMemoryStream(std::vector<uint8_t>(data + 1, data + size)));
    static const char* kClasses[] = {"hut", "hut2", "hut3", "tavern", "market", "school", "telescope", "tower", "center"};
    std::set<std::string> names;
    for (const TNodePtr& n : *gNodeList) {
        const size_t at = n->ParentUpgrade.find("_door");
        if (at == std::string::npos || !names.insert(n->ParentUpgrade.substr(0, at)).second) continue;
        auto u = std::make_shared<TUpgrade>();
        u->upgrade_name = n->ParentUpgrade.substr(0, at);
        u->Class = kClasses[names.size() % 9];
        u->capacity = static_cast<int>(names.size() % 3);
        u->built = 1;
        u->px = static_cast<int>(names.size() & 1);
        gUpgradeList.AddLast(u);
    }
    TNode::UpdateGraph();
    for (int& b : VillageState().Data.Buildings) b = data[size - 1] & 1;
    VillageState().ParaziteMode = data[size - 1] & 2;
    const int colours[] = {0, 0, 0, 1, 4, TVillageCreature::PARAZITE, TVillageCreature::YETI, 0};
    for (int c : colours) {
        TVillageCreaturePtr v = TVillageCreature::CreateRandom(c, "");
        for (auto& need : v->all_needs) need[0] = static_cast<float>(Rand(0, 100));
    }
    for (int f = 0; f < 200; ++f) {
        gTime += 250;  // long frames: many decisions
        VillageState().Data.DayTime = f / 50 % 7;
        TVillageCreature::UpdateCreatures(1.0f + (f % 3));
        TVillageCreature::SortCreatureList();
    }
    for (const TVillageCreaturePtr& v : *gCreatureList)
        if (v->CurrentNode && !gNodeList->Contains(v->CurrentNode)) std::abort();
    ResetVillageGlobals();
    return 0;
}
