/*
 * Keeps the one installed village store, cleans a loaded village record, and implements the store
 * that holds its village in memory. A loaded record goes through CheckLoadedVillage first, so that
 * Restore can trust the names and IDs in it. Unhide times are game-clock values in the memory
 * store and relative ones in a record: Capture subtracts the clock and Restore adds it back.
 * Restore also resets the ID counter, so KeepIdsAbove has to come after it.
 */
#include "frontend/persistence/village_store.h"

#include "frontend/persistence/live_village_store.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "framework/text/log.h"

namespace {

// Made on the first call, so it does not depend on the order in which globals are built. The
// pointer is returned by reference so that SetVillageStore can replace it, and it is never left
// null.
TVillageStorePtr& Installed() {
    static TVillageStorePtr store = std::make_shared<TLiveVillageStore>();
    return store;
}

constexpr int kFirstStoryId = 1000;

// A time moved by `by` ms, held inside the 32 bits the file stores it in.
int32_t ShiftTime(int32_t t, int by) {
    // The sum is taken in 64 bits because it may not fit in 32: 2147483000 moved by 1000 is
    // 2147484000, which is stored as 2147483647.
    const int64_t moved = static_cast<int64_t>(t) + by;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(moved, INT32_MIN), INT32_MAX));
}

}  // namespace

// Use the reference at once rather than keeping it, since SetVillageStore lets go of the store
// behind it.
TVillageStore& VillageStore() { return *Installed(); }

void SetVillageStore(TVillageStorePtr store) {
    Installed() = store ? std::move(store) : std::make_shared<TLiveVillageStore>();
}

void CheckLoadedVillage(TVillageRecord& village, const std::function<bool(const std::string&)>& buildingKnown,
                        const std::function<bool(const std::string&)>& trophyKnown) {
    std::set<int32_t> ids;
    for (TVillagerRecord& c : village.villagers) {
        ids.insert(c.ID);
        // An unknown name's text is let go, not only emptied: a save's texts
        // may be megabytes.
        if (!c.house.empty() && !buildingKnown(c.house)) {
            c.house = std::string();
            c.in_da_house = 0;
        }
        if (!c.sweet_home.empty() && !buildingKnown(c.sweet_home)) {
            c.sweet_home = std::string();
            c.settled = 0;
        }
    }
    // A building is built once, and a villager is inside it or lives there
    // once: a repeat would be restored again and again.
    size_t repeatedBuildings = 0, repeatedIds = 0;
    std::set<std::string> names;
    auto& buildings = village.buildings;
    buildings.erase(std::remove_if(buildings.begin(), buildings.end(),
                                   [&](const TBuildingRecord& b) {
                                       // An unknown building is dropped before its name is noted,
                                       // so it never counts as a repeat. The lambda captures by
                                       // reference because remove_if may copy it, and the copies
                                       // must share one set and one counter.
                                       if (!buildingKnown(b.upgrade_name)) return true;
                                       if (names.insert(b.upgrade_name).second) return false;
                                       ++repeatedBuildings;
                                       return true;
                                   }),
                    buildings.end());
    for (TBuildingRecord& b : buildings) {
        for (std::vector<int32_t>* list : {&b.inside, &b.residents}) {
            // Each list has its own set, so one ID may be both inside a building and resident
            // there. With villagers 3 and 5, the list 3, 9, 3, 5 becomes 3, 5 and counts one
            // repeat; the 9 goes uncounted.
            std::set<int32_t> seen;
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [&](int32_t id) {
                                           if (ids.count(id) == 0) return true;
                                           if (seen.insert(id).second) return false;
                                           ++repeatedIds;
                                           return true;
                                       }),
                        list->end());
        }
    }
    if (repeatedBuildings > 0 || repeatedIds > 0)
        LogWrite("the saved village repeats " + std::to_string(repeatedBuildings) + " building records and " +
                     std::to_string(repeatedIds) + " occupant or resident ids; the repeats are dropped",
                 LOG_WARNING, "profiles");
    auto& trophies = village.trophies;
    trophies.erase(std::remove_if(trophies.begin(), trophies.end(),
                                  [&](const TTrophyRecord& t) { return !trophyKnown(t.name); }),
                   trophies.end());
}

int HighestOrdinaryId(const TVillageRecord& village) {
    int highest = 0;
    for (const TVillagerRecord& c : village.villagers)
        if (c.ID < kFirstStoryId) highest = std::max(highest, static_cast<int>(c.ID));
    return highest;
}

TVillageRecord TMemoryVillageStore::Capture(int now) {
    TVillageRecord out = village;
    out.trophies.clear();
    for (TVillagerRecord& c : out.villagers) c.unhide_time = ShiftTime(c.unhide_time, -now);
    return out;
}

// Unlike Erase, this leaves the record's other fields as they are.
void TMemoryVillageStore::LoadClear() {
    village.villagers.clear();
    village.buildings.clear();
    creatureIdCounter = 0;
}

void TMemoryVillageStore::Restore(TVillageRecord v, int now) {
    village = std::move(v);
    village.trophies.clear();
    for (TVillagerRecord& c : village.villagers) c.unhide_time = ShiftTime(c.unhide_time, now);
    // Each villager made anew takes the next ID before its stored one is set.
    creatureIdCounter = static_cast<int>(village.villagers.size());
}

void TMemoryVillageStore::Erase() {
    village = TVillageRecord();
    creatureIdCounter = 0;
}

bool TMemoryVillageStore::HasBuilding(const std::string& upgradeName) const {
    return std::find(buildingList.begin(), buildingList.end(), upgradeName) != buildingList.end();
}

// Only ever raises the counter. After restoring three villagers whose highest ID is 17 the counter
// stands at 3, and KeepIdsAbove(17) lifts it to 17.
void TMemoryVillageStore::KeepIdsAbove(int id) { creatureIdCounter = std::max(creatureIdCounter, id); }
