// Residents and visitors of a building: the two villager lists every
// building keeps.
#pragma once

#include <memory>

class TUpgrade;
class TVillageCreature;

// Makes the building the villager's home: appended to its residents,
// sweet_home and settled set. 0 for a null argument or a facility (tavern,
// market, telescope, school, tower); capacity is the caller's to check.
int SettleCreature(const std::shared_ptr<TVillageCreature>& creature, const std::shared_ptr<TUpgrade>& building);
// Puts the villager inside the building: appended to its CreatureList,
// in_da_house 1, house the building. Nothing for a null argument.
int AddCreature(const std::shared_ptr<TVillageCreature>& creature, const std::shared_ptr<TUpgrade>& building);
