/*
 * Converts between the live village and a plain record without pointers: buildings are written by
 * name and villagers by ID, and restoring looks both up again. CaptureVillage only reads.
 * RestoreVillage makes the villagers first, then marks the buildings, then replaces the screen's
 * saved data; it empties nothing itself, so ClearVillageForLoad belongs before it. Villagers and
 * buildings are handled even without a screen, while damage, portal, gate and day phase live in
 * gVillage and are left out then.
 */
#include "village/village_record.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/core/clamped_numbers.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/scenes/gate.h"
#include "village/screen/village_screen.h"
#include "village/village_state.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

namespace {

// A time moved by `by` ms, held inside the 32 bits the file stores it in.
int32_t ShiftTime(int64_t t, int64_t by) {
    // The sum is made in 64 bits, so it cannot wrap before the clamp. An unhide time of 5000
    // captured at 12000 is stored as -7000; restored at 1000 it becomes -6000, again 7000 in the
    // past.
    return static_cast<int32_t>(std::clamp<int64_t>(t + by, INT32_MIN, INT32_MAX));
}

std::string NameOf(const std::weak_ptr<TUpgrade>& building) {
    // The link is weak, so a building that no longer exists gives the same empty name as none at
    // all.
    const TUpgradePtr b = building.lock();
    return b ? b->upgrade_name : std::string();
}

std::vector<int32_t> IdsOf(const TList<TVillageCreature>& list) {
    std::vector<int32_t> ids;
    for (const TVillageCreaturePtr& c : list) ids.push_back(c->ID);
    return ids;
}

}  // namespace

TVillageRecord CaptureVillage(int now) {
    TVillageRecord out;
    if (gCreatureList) {
        for (const TVillageCreaturePtr& c : *gCreatureList) {
            TVillagerRecord r;
            r.ID = c->ID;
            r.x = TruncToInt(c->x);
            r.y = TruncToInt(c->y);
            r.speed = c->speed;
            r.name = c->name;
            r.creature_color = c->creature_color;
            r.Sex = c->Sex;
            r.Brainless = c->Brainless;
            r.hided = c->hided;
            r.unhide_flag = c->unhide_flag;
            r.unhide_time = ShiftTime(c->unhide_time, -static_cast<int64_t>(now));
            r.settled = c->settled;
            r.in_da_house = c->in_da_house;
            r.house = NameOf(c->house);
            r.sweet_home = NameOf(c->sweet_home);
            out.villagers.push_back(std::move(r));
        }
    }
    for (const TUpgradePtr& u : gUpgradeList) {
        if (!u->built) continue;
        out.buildings.push_back({u->upgrade_name, u->Hide, IdsOf(u->CreatureList), IdsOf(u->LivingCreatureList)});
    }
    if (gVillage) {
        const TVillageData& data = gVillage->State.Data;
        out.ParaziteDamage = data.ParaziteDamage;
        out.Portal_state = data.Portal_state;
        out.GateState = gVillage->State.Gate ? gVillage->State.Gate->state : 0;
    }
    return out;
}

void ClearVillageForLoad() {
    if (gVillage) gVillage->LoadClear();
}

void RestoreVillage(TVillageRecord village, int now) {
    // The saved data is built whole from the record; the day phase comes
    // from the save's header (RestoreDayPhase) and stays.
    TVillageData data;
    data.ParaziteDamage = village.ParaziteDamage;
    data.Portal_state = village.Portal_state;
    for (TVillagerRecord& r : village.villagers) {
        const TVillageCreaturePtr c = TVillageCreature::Create(static_cast<float>(r.x), static_cast<float>(r.y),
                                                               r.speed, r.creature_color);
        if (!c) continue;
        // The saved ID must be in place before the buildings are restored, because their occupant
        // lists find villagers by it.
        c->ID = r.ID;
        c->name = std::move(r.name);
        c->Sex = r.Sex;
        c->Brainless = r.Brainless;
        c->hided = r.hided;
        c->unhide_flag = r.unhide_flag;
        c->unhide_time = ShiftTime(r.unhide_time, now);
        c->settled = r.settled;
        c->in_da_house = r.in_da_house;
        if (!r.house.empty()) {
            // A name that finds no building also clears the matching flag, so no villager counts
            // as inside a house it has no link to; the home below works alike.
            if (TUpgradePtr b = TUpgrade::FindUpgrade(r.house)) c->house = b;
            else c->in_da_house = 0;
        }
        if (!r.sweet_home.empty()) {
            if (TUpgradePtr b = TUpgrade::FindUpgrade(r.sweet_home)) c->sweet_home = b;
            else c->settled = 0;
        }
    }
    for (const TBuildingRecord& r : village.buildings) {
        const TUpgradePtr b = TUpgrade::FindUpgrade(r.upgrade_name);
        if (!b) continue;
        b->built = 1;
        // A negative flag means the class has no slot in Buildings, so it must not be used as an
        // index.
        if (const int flag = BuiltVillageFlag(b->Class); flag >= 0) data.Buildings[flag] = 1;
        b->Hide = r.Hide;
        // Occupants go in through IntoHouse, while residents are only appended to the list; IDs
        // that find no villager are passed over.
        for (int32_t id : r.inside)
            if (TVillageCreaturePtr c = TVillageCreature::SearchByID(id)) c->IntoHouse(b);
        for (int32_t id : r.residents)
            if (TVillageCreaturePtr c = TVillageCreature::SearchByID(id)) b->LivingCreatureList.AddLast(c);
    }
    // Runs after the occupants have been sent in, so each node is looked up from the position the
    // villager ends with.
    if (gCreatureList)
        for (const TVillageCreaturePtr& c : *gCreatureList)
            c->CurrentNode = TNode::Find(TruncToInt(c->x), TruncToInt(c->y));
    if (!gVillage) return;
    TVillageState& state = gVillage->State;
    // The fresh data has phase 0, so the current phase is copied in before the assignment replaces
    // the whole struct.
    data.DayTime = state.Data.DayTime;
    state.Data = data;
    // The offers, and the panel's BUILD with them, follow the restored
    // buildings and coins.
    if (state.UpgradeDialog) state.UpgradeDialog->PrepareUpgrades();
    state.Gate = TGate::FromSaved(village.GateState);
}

void EraseVillage() {
    TVillageCreature::Clear();
    TVillageCreature::Init();
    for (const TUpgradePtr& u : gUpgradeList) {
        u->built = 0;
        u->Hide = 1;
        u->CreatureList.Clear();
        u->LivingCreatureList.Clear();
    }
    if (gVillage) gVillage->Clear();
}

int SavedDayPhase() {
    const int phase = gVillage ? gVillage->State.Data.DayTime : 0;
    // Phase 4 is returned as it is; 0 and 7 both give 1.
    return phase >= 1 && phase <= 6 ? phase : 1;
}

void RestoreDayPhase(int phase) {
    if (gVillage) gVillage->State.Data.DayTime = phase;
}

bool VillageHasBuilding(const std::string& upgradeName) {
    return TUpgrade::FindUpgrade(upgradeName) != nullptr;
}

// The counter only moves up: at 12, an id of 7 leaves it alone and an id of 30 raises it to 30.
void KeepVillagerIdsAbove(int id) { gCreatureIDCounter = std::max(gCreatureIDCounter, id); }

void SwitchVillage(int type) {
    if (gVillage) gVillage->Load(type);
}
