// Feeds arbitrary bytes to the save-file reader and restores what it accepts
// into the fixture village: every ID a building lists must then belong to a
// villager, the next new villager's ID must be free, and the village must
// save and read back to the same record. The players list's reader of a
// save's first bytes takes the same bytes: it reads or refuses them, and on a
// save the whole reader takes it reads the same head and header.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>

#include "support/persistence_fixture.h"

namespace {

std::shared_ptr<TMemoryVillageStore> Setup() {
    gPlayer = std::make_shared<TPlayer>();
    gGame = std::make_shared<TGame>();
    TTrophy::LoadTrophies();
    return InstallFixtureStore();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::shared_ptr<TMemoryVillageStore> store = Setup();
    TSaveFile head;
    bool headRead = true;
    try {
        DecodeSaveHead(std::vector<uint8_t>(data, data + std::min(size, kMostSaveHeadBytes)), "ver. 1.32", head);
    } catch (const TStreamError&) {
        headRead = false;
    }
    TSaveFile file;
    try {
        DecodeSaveFile(std::vector<uint8_t>(data, data + size), "ver. 1.32", file);
    } catch (const TStreamError&) {
        return 0;
    }
    if (!headRead || head.head.version != file.head.version || head.head.name != file.head.name ||
        head.head.hasData != file.head.hasData || (file.head.hasData && !(head.header == file.header)))
        __builtin_trap();
    if (!file.head.hasData || file.head.version != "ver. 1.32") return 0;
    TGameData game;
    game.Restore(file.header, file.village);

    std::set<int32_t> ids;
    int highest = 0;
    for (const TVillagerRecord& c : store->village.villagers) {
        ids.insert(c.ID);
        if (c.ID < 1000 && c.ID > highest) highest = c.ID;
        if (!c.house.empty() && !store->HasBuilding(c.house)) __builtin_trap();
    }
    for (const TBuildingRecord& b : store->village.buildings)
        for (const auto* list : {&b.inside, &b.residents})
            for (int32_t id : *list)
                if (!ids.count(id)) __builtin_trap();
    if (store->creatureIdCounter < highest) __builtin_trap();

    TSaveFile again;
    again.head = file.head;
    again.header = game.Header();
    again.village = store->Capture(gTime);
    for (const TTrophyPtr& t : gTrophyList) again.village.trophies.push_back({t->name, t->enabled, t->hide});
    TSaveFile reread;
    DecodeSaveFile(EncodeSaveFile(again), "ver. 1.32", reread);
    if (!(reread.header == again.header) || !(reread.village == again.village)) __builtin_trap();
    return 0;
}
