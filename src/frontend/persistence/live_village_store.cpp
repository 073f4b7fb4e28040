/*
 * Forwards each village store call straight to a free function of the village and holds no state
 * of its own.
 */
#include "frontend/persistence/live_village_store.h"

#include <utility>

#include "village/village_record.h"

TVillageRecord TLiveVillageStore::Capture(int now) { return CaptureVillage(now); }
void TLiveVillageStore::LoadClear() { ClearVillageForLoad(); }
// The by-value record is moved on, so its lists are not copied again.
void TLiveVillageStore::Restore(TVillageRecord village, int now) { RestoreVillage(std::move(village), now); }
void TLiveVillageStore::Erase() { EraseVillage(); }
int TLiveVillageStore::DayPhase() const { return SavedDayPhase(); }
void TLiveVillageStore::SetDayPhase(int phase) { RestoreDayPhase(phase); }
bool TLiveVillageStore::HasBuilding(const std::string& upgradeName) const { return VillageHasBuilding(upgradeName); }
// Loading calls this after Restore, with the record's highest ordinary ID, so newcomers cannot
// reuse one.
void TLiveVillageStore::KeepIdsAbove(int id) { KeepVillagerIdsAbove(id); }
