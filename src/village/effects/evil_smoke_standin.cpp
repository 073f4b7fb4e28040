/*
 * Tracks a villager's position through a weak pointer; Create calls Update2 once so that the smoke
 * starts in place.
 */
#include "village/effects/evil_smoke_standin.h"

#include "village/villagers/villager.h"

TVillageEvilSmokePtr TVillageEvilSmoke::Create(const std::shared_ptr<TVillageCreature>& creature) {
    auto s = std::make_shared<TVillageEvilSmoke>();
    s->Creature = creature;
    s->Update2();
    return s;
}

int TVillageEvilSmoke::Update2() {
    // Without a living villager the last position stays.
    if (auto c = Creature.lock()) {
        x = c->x;
        y = c->y + c->jump_h;
    }
    return 0;
}

int TVillageEvilSmoke::Kill() {
    Death = 1;
    return 0;
}
