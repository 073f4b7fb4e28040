// The village's saved record: what a save file keeps of the village, as
// plain data, and the village's own capture and restore of it. The front end
// turns records into bytes and back (frontend/persistence/save_codec.h) and
// asks the village for its record here; it never reaches into the lists or
// the screen itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One villager: story characters and parasites are villagers too.
struct TVillagerRecord {
    int32_t ID = 0;
    int32_t x = 0, y = 0;  // the position truncated toward zero
    float speed = 0;
    std::string name;
    int32_t creature_color = 0;
    int32_t Sex = 0;
    int32_t Brainless = 0;
    int32_t hided = 0;
    int32_t unhide_flag = 0;
    int32_t unhide_time = 0;  // as stored: the time still to wait, negative once passed
    int32_t settled = 0;
    int32_t in_da_house = 0;
    std::string house;       // upgrade_name of the building it is in, "" for none
    std::string sweet_home;  // upgrade_name of its home, "" for none
};

// One built building.
struct TBuildingRecord {
    std::string upgrade_name;
    int32_t Hide = 0;
    std::vector<int32_t> inside;     // IDs of the villagers in it now
    std::vector<int32_t> residents;  // IDs of the villagers who live there
};

// A trophy's saved state: the front end fills these; the village's capture
// leaves the list empty.
struct TTrophyRecord {
    std::string name;
    int32_t enabled = 0;
    int32_t hide = 0;
};

// Everything after the save file's header.
struct TVillageRecord {
    int32_t ParaziteDamage = 0;
    std::vector<TVillagerRecord> villagers;
    std::vector<TBuildingRecord> buildings;
    std::vector<TTrophyRecord> trophies;
    int32_t Portal_state = 0;
    int32_t GateState = 0;  // 0 when the village has no gate
};

// The current village as the save file stores it (trophies are the
// caller's): every villager in list order with its unhide time made relative
// to `now`, every built building in building-list order, the raid damage,
// and with a screen its portal and gate.
TVillageRecord CaptureVillage(int now);
// Empties the village before a saved one is restored: no villagers, no
// building built, no occupants, the building flags cleared (only with a
// screen).
void ClearVillageForLoad();
// Rebuilds the village from a record whose names and IDs all exist; unhide
// times are relative to `now`. In the file's order: the raid damage; each
// villager made with its position, speed and colour, then its fields, house
// and home; each building built, its class's building flag set (tavern 0,
// center 1, road2 2, market 3, school 4, telescope 5, tower 6), Hide
// restored, occupants sent in through IntoHouse and residents appended;
// every villager on the walk-graph node at its position; the build dialog's
// offer recomputed; and with a screen Portal_state and a gate for a state
// other than 0 (opened for 1 and 2, broken for 3). The villagers' names are
// moved out of the record.
void RestoreVillage(TVillageRecord village, int now);
// The village of a new game: villagers dropped and their list started anew,
// every building unbuilt and hidden with no occupants, the screen cleared.
void EraseVillage();
// The village's day phase as saved, 1..6: before a screen has set the day
// (a new player's first save) it is the morning, so a save never holds a
// phase its reader refuses.
int SavedDayPhase();
void RestoreDayPhase(int phase);
// True when the current building list holds a building of that name.
bool VillageHasBuilding(const std::string& upgradeName);
// Makes sure the next new villager gets an ID above `id`.
void KeepVillagerIdsAbove(int id);
// Makes the village of that type (1 desert, 2 snow) the current one: its
// walk graph, building list and scenery. Nothing without a screen, for 0 or
// for the current type.
void SwitchVillage(int type);
