// The fixture village of the persistence tests and fuzz targets (the same one
// tests/fixtures/saves/make_fixtures.py writes as golden.dat), and a running
// game to save it from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/main_loop.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/village_store.h"
#include "frontend/trophies/trophy.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "platform/files.h"
#include "village/screen/village_screen.h"
#include "support/game_village.h"

using TBytes = std::vector<uint8_t>;

// A whole file; empty when it cannot be read.
inline TBytes FileBytes(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    if (!s) return {};
    TBytes bytes = ReadAllBytes(*s);
    s->Close();
    return bytes;
}

inline void PutFile(const std::string& path, const TBytes& bytes) {
    TStreamPtr s = WriteStream(path);
    if (!s) return;
    if (!bytes.empty()) WriteBytes(*s, bytes.data(), bytes.size());
    s->Close();
}

#ifdef LUMO_FIXTURES
inline TBytes SaveFixture(const std::string& name) { return FileBytes(std::string(LUMO_FIXTURES) + "/saves/" + name); }
#endif

// The fixture village as the store keeps it while it runs, at game time `now`.
inline TVillageRecord FixtureVillage(int now) {
    TVillageRecord v;
    v.ParaziteDamage = 40;
    TVillagerRecord red;
    red.ID = 1000;
    red.x = 412;
    red.y = 300;
    red.speed = 1.5f;
    red.name = "Redrice";
    red.creature_color = 1;
    red.Sex = 1;
    red.unhide_time = now;
    red.settled = 1;
    red.in_da_house = 1;
    red.house = "market";
    red.sweet_home = "tavern";
    TVillagerRecord lia;
    lia.ID = 7;
    lia.x = 130;
    lia.y = 318;
    lia.speed = 1.25f;
    lia.name = "L\xC3\xAD" "a";
    lia.creature_color = 3;
    lia.hided = 1;
    lia.unhide_flag = 1;
    lia.unhide_time = now + 1500;  // comes out in 1.5 s
    lia.settled = 1;
    lia.in_da_house = 1;
    lia.house = "tavern";
    lia.sweet_home = "tavern";
    TVillagerRecord parasite;
    parasite.ID = 15;
    parasite.x = -40;
    parasite.y = 290;
    parasite.speed = 2.0f;
    parasite.creature_color = 8;
    parasite.Brainless = 1;
    parasite.unhide_time = now - 500;
    v.villagers = {red, lia, parasite};
    v.buildings = {{"tavern", 0, {7}, {1000, 7}}, {"market", 0, {1000}, {}}};
    v.Portal_state = 2;
    v.GateState = 3;
    return v;
}

// The twelve trophies with the fixture's flags: key and clover won, the
// first two stones won with the second one showing.
inline void SetFixtureTrophies() {
    TTrophy::LoadTrophies();
    TTrophy::LoadClear();
    for (const char* name : {"Key", "clover", "stone_01", "stone_02"}) TTrophy::Enable(name);
}

// A stand-in village store holding the desert's buildings, installed as the
// store the profiles use.
inline std::shared_ptr<TMemoryVillageStore> InstallFixtureStore() {
    auto store = std::make_shared<TMemoryVillageStore>();
    store->buildingList = {"tavern", "center", "road2", "market", "school", "telescope", "tower"};
    SetVillageStore(store);
    return store;
}

// A running game in the fixture's state: Relaxed mode, stage 11, level 21,
// the desert, day phase 4, 123456 points and 789 coins.
inline std::shared_ptr<TMemoryVillageStore> StartFixtureGame(int now) {
    gPlayer = std::make_shared<TPlayer>();
    gGame = std::make_shared<TGame>();
    MakeGameVillage();
    gVillageType = 0;
    gVillage->Load(1);
    gTime = now;
    auto store = InstallFixtureStore();
    store->village = FixtureVillage(now);
    store->dayPhase = 4;
    SetFixtureTrophies();
    gGame->GameMode = 1;
    gGame->Stage = 11;
    gGame->Level = 21;
    gPlayer->scores = 123456;
    gPlayer->money = 789;
    return store;
}

// The fixture's profile, saved to folder/Anna.dat.
inline TProfilePtr FixtureProfile(const std::string& folder) {
    auto p = std::make_shared<TProfile>();
    p->name = "Anna";
    p->path = folder + "/Anna.dat";
    p->data = std::make_shared<TGameData>();
    p->data->Skill = 0.75f;
    p->data->Skips = 2;
    return p;
}
