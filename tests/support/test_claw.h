// A claw without its group files: the connector and two tips as bare
// particles of the given engine, and the two arcs hanging from the tips.
// Enough for code that reads where the claw is (the ray, obstacles).
#pragma once

#include <memory>

#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/claw.h"
#include "shell/visuals/electro.h"

// Connector at (x, y); tips 20 pixels to each side and 30 below.
inline std::shared_ptr<THandle> MakeBareClaw(TPhysEngine* engine, float x, float y) {
    auto h = std::make_shared<THandle>();
    h->Group = TPhysEngine_Group::Create(engine);
    h->Connector = TPhysEngine_Particle::Create(h->Group, x, y, engine);
    h->RightClaw = TPhysEngine_Particle::Create(h->Group, x + 20, y + 30, engine);
    h->LeftClaw = TPhysEngine_Particle::Create(h->Group, x - 20, y + 30, engine);
    const int lx = static_cast<int>(x - 20), rx = static_cast<int>(x + 20), ty = static_cast<int>(y + 30);
    h->LeftElectro = TElectro::Create(lx, ty, lx, ty + 100, 4);
    h->RightElectro = TElectro::Create(rx, ty, rx, ty + 100, 4);
    return h;
}
