// STAND-IN for a villager's info scroll (the info scrolls replace it,
// keeping these names): a state the villager drives and a Death flag.
#pragma once

#include <memory>

class TBMFont;
class TVillageCreature;
class TCreatureScroll;
using TCreatureScrollPtr = std::shared_ptr<TCreatureScroll>;

class TCreatureScroll {
public:
    int state = 0;  // 1 opening, 2 open, 3 closing
    int Death = 0;  // set once it has closed
    std::weak_ptr<TVillageCreature> Creature;

    static TCreatureScrollPtr Create(const std::shared_ptr<TVillageCreature>& creature,
                                     const std::shared_ptr<TBMFont>& font);
    // Opening ends open; closing ends dead.
    int Update();
};
