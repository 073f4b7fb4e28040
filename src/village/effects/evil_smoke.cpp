/*
 * Keeps two smoke emitters on a villager without owning the villager. Create places them, Update
 * thickens the second one over time, and Update2 moves both, so it has to be called as well for
 * the smoke to follow. Kill ends the emitters together with the effect.
 */
#include "village/effects/evil_smoke.h"

#include "framework/effects/particles.h"
#include "village/effects/village_emitter.h"
#include "village/villagers/villager.h"

TVillageEvilSmokePtr TVillageEvilSmoke::Create(const std::shared_ptr<TVillageCreature>& creature) {
    auto s = std::make_shared<TVillageEvilSmoke>();
    s->Init(creature);
    return AddVisual(s);
}

int TVillageEvilSmoke::Init(const std::shared_ptr<TVillageCreature>& creature) {
    Creature = creature;
    // With no villager the smoke starts at 0, 0.
    const float x = creature ? creature->x : 0, y = creature ? creature->y + creature->jump_h : 0;
    Emitter = VillageEmitter("EFFECT_SMOKE02_VILLAGE", x, y);
    Emitter2 = VillageEmitter("EFFECT_SMOKE01_VILLAGE", x, y);
    return 0;
}

int TVillageEvilSmoke::Update(float dt) {
    // The rate climbs by 0.004 per unit of dt until it reaches 30.
    if (Emitter2 && Emitter2->GenSpeed < 30) Emitter2->GenSpeed += 0.004f * dt;
    return 0;
}

int TVillageEvilSmoke::Update2() {
    auto c = Creature.lock();
    // Once the villager is gone the emitters stay where they last were.
    if (!c) return 0;
    const float x = c->x, y = c->y + c->jump_h - 5;
    for (const auto& e : {Emitter, Emitter2})
        if (e) {
            e->x = x;
            e->y = y;
        }
    if (Emitter2) Emitter2->PositionParticles(x, y);
    return 0;
}

int TVillageEvilSmoke::Kill() {
    if (Emitter) Emitter->Death = 1;
    if (Emitter2) Emitter2->Death = 1;
    Death = 1;
    return 0;
}

int TVillageEvilSmoke::Pause(int paused) {
    if (Emitter) Emitter->Pause = paused ? 1 : 0;
    if (Emitter2) Emitter2->Pause = paused ? 1 : 0;
    return 0;
}
