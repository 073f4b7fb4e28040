// The village store of the running game: takes the villagers
// (gCreatureList), the built buildings (gUpgradeList) and the village
// screen's saved fields out as a record, and rebuilds them from one.
// `src/app` installs it with SetVillageStore at start-up.
#pragma once

#include "frontend/persistence/village_store.h"

class TLiveVillageStore : public TVillageStore {
public:
    TVillageRecord Capture(int now) override;
    void LoadClear() override;
    void Restore(const TVillageRecord& village, int now) override;
    void Erase() override;
    int DayPhase() const override;
    void SetDayPhase(int phase) override;
    bool HasBuilding(const std::string& upgradeName) const override;
    void KeepIdsAbove(int id) override;
};
