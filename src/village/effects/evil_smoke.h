// The dark smoke around a villager a parasite has boarded: two emitters that
// follow it until the parasite leaves.
#pragma once

#include <memory>

#include "shell/visuals/visuals.h"

class TEmitter;
class TVillageCreature;
class TVillageEvilSmoke;
using TVillageEvilSmokePtr = std::shared_ptr<TVillageEvilSmoke>;

class TVillageEvilSmoke : public TVisuals {
public:
    std::weak_ptr<TVillageCreature> Creature;
    std::shared_ptr<TEmitter> Emitter, Emitter2;

    int Init(const std::shared_ptr<TVillageCreature>& creature);
    int Update(float dt) override;
    int Draw() override { return 0; }
    // Follows the villager.
    int Update2();
    // The emitters and the effect die.
    int Kill();
    // Pauses (non-zero) or resumes both emitters.
    int Pause(int paused);
    static TVillageEvilSmokePtr Create(const std::shared_ptr<TVillageCreature>& creature);
};
