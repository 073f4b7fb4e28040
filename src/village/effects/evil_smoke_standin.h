// STAND-IN for the dark smoke over a villager that carries a parasite (the
// village effects replace it with the real emitters, keeping these names).
// It only follows its villager and remembers being killed.
#pragma once

#include <memory>

class TVillageCreature;
class TVillageEvilSmoke;
using TVillageEvilSmokePtr = std::shared_ptr<TVillageEvilSmoke>;

class TVillageEvilSmoke {
public:
    std::weak_ptr<TVillageCreature> Creature;
    float x = 0, y = 0;
    int Death = 0;

    // A smoke over the villager (null villager: a smoke that stays put).
    static TVillageEvilSmokePtr Create(const std::shared_ptr<TVillageCreature>& creature);
    // Follows the villager.
    int Update2();
    // Stops it for good.
    int Kill();
};
