/*
 * Ties villagers to buildings, as residents or as visitors inside, and finds huts for the
 * homeless. Each tie is written on both sides, in the building's list and in the villager's link,
 * so it can be followed either way. SettleAllCreatures picks the hut and leaves the linking to
 * SettleCreature.
 */
#include "village/buildings/residents.h"

#include "village/buildings/upgrades.h"
#include "village/villagers/villager.h"

int SettleCreature(const std::shared_ptr<TVillageCreature>& creature, const std::shared_ptr<TUpgrade>& building) {
    if (!creature || !building) return 0;
    const std::string& c = building->Class;
    if (c == "tavern" || c == "market" || c == "telescope" || c == "school" || c == "tower") return 0;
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

int TUpgrade::SettleAllCreatures() {
    if (!gCreatureList) return 0;
    for (const TVillageCreaturePtr& v : *gCreatureList) {
        if (v->sweet_home.lock()) continue;
        for (const TUpgradePtr& u : gUpgradeList) {
            if (u->Hide || !IsHut(u->Class)) continue;
            // SettleCreature does not check for room, so it is checked here: a hut of capacity 2
            // with two residents is passed over.
            if (static_cast<int>(u->LivingCreatureList.Count()) >= u->capacity) continue;
            SettleCreature(v, u);
            break;
        }
    }
    return 0;
}
