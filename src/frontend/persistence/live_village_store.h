// The village store of the running game: asks the village for its record
// and hands records back to it (village/village_record.h), which captures
// and restores the villagers, the built buildings and the screen's saved
// fields. `src/app` installs it with SetVillageStore at start-up.
#pragma once

#include "frontend/persistence/village_store.h"

class TLiveVillageStore : public TVillageStore {
public:
    TVillageRecord Capture(int now) override;
    void LoadClear() override;
    void Restore(TVillageRecord village, int now) override;
    void Erase() override;
    int DayPhase() const override;
    void SetDayPhase(int phase) override;
    bool HasBuilding(const std::string& upgradeName) const override;
    void KeepIdsAbove(int id) override;
};
