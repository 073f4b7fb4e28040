/*
 * Makes a villager's scroll and moves its state on by one step per Update, with no timing
 * involved.
 */
#include "village/effects/creature_scroll_standin.h"

TCreatureScrollPtr TCreatureScroll::Create(const std::shared_ptr<TVillageCreature>& creature,
                                           const std::shared_ptr<TBMFont>&) {
    auto s = std::make_shared<TCreatureScroll>();
    s->Creature = creature;
    return s;
}

int TCreatureScroll::Update() {
    // Opening and closing each take a single call.
    if (state == 1) state = 2;
    else if (state == 3) Death = 1;
    return 0;
}
