// The one door between the save file and the running village: the profile
// code takes the village out as a TVillageRecord when it saves and hands a
// checked record back when it resumes a stage, without knowing the village's
// classes. The store installed by default is the running village's
// (TLiveVillageStore, live_village_store.h); TMemoryVillageStore keeps a
// village as a record in memory, for the tests and the fuzzers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/persistence/save_codec.h"

class TVillageStore {
public:
    virtual ~TVillageStore() = default;
    // The village as the save file stores it (trophies are added by the
    // caller): every villager in list order with its unhide time made
    // relative to `now`, every built building in building-list order, the
    // raid damage, the portal and the gate.
    virtual TVillageRecord Capture(int now) = 0;
    // Empties the village before a saved one is restored: no villagers, no
    // building built, no occupants, the building flags cleared.
    virtual void LoadClear() = 0;
    // Rebuilds the village from a record that CheckLoadedVillage has passed
    // (every name and ID in it exists); unhide times are relative to `now`.
    // The running village's store hands it to the village's RestoreVillage
    // (village/village_record.h), which gives the order. The record is the
    // store's to take apart: a save's long texts are moved, not copied.
    virtual void Restore(TVillageRecord village, int now) = 0;
    // The village of a new game: villagers dropped and their list started
    // anew, every building unbuilt and hidden with no occupants, the screen
    // cleared.
    virtual void Erase() = 0;
    // The village screen's day phase, 1..6.
    virtual int DayPhase() const = 0;
    virtual void SetDayPhase(int phase) = 0;
    // True when the current building list holds a building of that name.
    virtual bool HasBuilding(const std::string& upgradeName) const = 0;
    // Makes sure the next new villager gets an ID above `id`.
    virtual void KeepIdsAbove(int id) = 0;
};
using TVillageStorePtr = std::shared_ptr<TVillageStore>;

// The store the profiles save and load through (the running village's
// unless another is set). Null sets the running village's back.
TVillageStore& VillageStore();
void SetVillageStore(TVillageStorePtr store);

// Applies the resume rules that depend only on what the lists hold, so that
// any store can restore the result as it stands: an unknown house clears
// in_da_house, an unknown home clears settled, a building the list does not
// hold is dropped, occupant and resident IDs without a villager are dropped,
// and trophies that `trophyKnown` does not find are dropped. A building
// record after the first of its name and an ID a building's list already
// holds are dropped too, with a log line.
void CheckLoadedVillage(TVillageRecord& village, const std::function<bool(const std::string&)>& buildingKnown,
                        const std::function<bool(const std::string&)>& trophyKnown);
// The highest ID of an ordinary villager (below 1000) in the record, 0 when
// there is none. Story characters keep their fixed IDs from 1000 up.
int HighestOrdinaryId(const TVillageRecord& village);

// A village held as a record in memory, with unhide times kept on the game
// clock as the villagers keep them: the store of the tests and the fuzzers.
class TMemoryVillageStore : public TVillageStore {
public:
    TVillageRecord village;               // the running village; trophies unused
    std::vector<std::string> buildingList;  // names of the current type's buildings
    int dayPhase = 1;
    int creatureIdCounter = 0;  // the last ID given to a new villager

    TVillageRecord Capture(int now) override;
    void LoadClear() override;
    void Restore(TVillageRecord v, int now) override;
    void Erase() override;
    int DayPhase() const override { return dayPhase; }
    void SetDayPhase(int phase) override { dayPhase = phase; }
    bool HasBuilding(const std::string& upgradeName) const override;
    void KeepIdsAbove(int id) override;
};
