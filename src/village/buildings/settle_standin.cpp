/*
 * Records a villager as a resident of a building or as a visitor inside it, writing both the
 * building's list and the villager's link. Facilities refuse residents but accept visitors.
 */
#include "village/buildings/settle_standin.h"

#include "village/buildings/upgrades.h"
#include "village/villagers/villager.h"

namespace {
bool IsFacility(const std::string& cls) {
    return cls == "tavern" || cls == "market" || cls == "telescope" || cls == "school" || cls == "tower";
}
}  // namespace

int SettleCreature(const std::shared_ptr<TVillageCreature>& creature, const std::shared_ptr<TUpgrade>& building) {
    if (!creature || !building || IsFacility(building->Class)) return 0;
    // Neither capacity nor an earlier home is looked at here.
    building->LivingCreatureList.AddLast(creature);
    creature->sweet_home = building;
    creature->settled = 1;
    return 1;
}

int AddCreature(const std::shared_ptr<TVillageCreature>& creature, const std::shared_ptr<TUpgrade>& building) {
    if (!creature || !building) return 0;
    building->CreatureList.AddLast(creature);
    creature->in_da_house = 1;
    creature->house = building;
    return 0;
}
