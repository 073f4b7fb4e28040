// The puzzle world, gWorld: the physics engine every body of the puzzle
// screen lives in (boxes, claw and cable, the level's statics and those of the
// floor, trolleys, pushers and obstacles), the level's goal and critical line,
// its moving floor and water. Once per frame it steps the level's movers in a
// fixed order and then the engine; it draws in two passes, one beneath the
// boxes and the claw and one above them.
#pragma once

#include <memory>
#include <string>

#include "platform/stream.h"
#include "puzzle/physics/phys_engine.h"

class TFloor;
class TWater;

class TWorld {
public:
    TWorld();
    virtual ~TWorld() = default;

    // Made once and kept for the whole run; every level load empties and refills it.
    std::shared_ptr<TPhysEngine> Physics;
    // Released creatures at which the thermometer is full.
    float CreaturesToRelease = 0;
    // y of the critical line in screen pixels; 200 after every successful load.
    int CriticalLine = 0;
    std::shared_ptr<TFloor> MovingFloor;  // none when the level has none
    std::shared_ptr<TWater> Water;        // none when the level has none

    // The world file in its XML tree form. 1 on success; 0 leaves everything as it was.
    virtual int Load(const std::string& url);
    // The world file in its tag-per-line form, then the critical line, the
    // pusher, the claw and the chase lights. 1 on success; 0 (a missing file,
    // a wrong first tag) leaves everything as it was.
    virtual int LoadOld(const std::string& url);
    virtual int LoadOld(const TStreamPtr& source);
    // Paths, trolleys, water, floor and pushers first, so every moving static
    // is in place before the physics step of the same frame; then the
    // thermometer.
    virtual int Update(float dt);
    // The pass above the boxes and the claw.
    virtual int DrawOver();
    // The pass beneath the boxes and the claw.
    virtual int Draw();
    // Empties the engine and drops pushers, water, floor and trolleys. The
    // critical line and the goal keep their values.
    virtual int Clear();

private:
    // What a successful read of the world file is followed by.
    int SetUpLevel();
};

extern std::shared_ptr<TWorld> gWorld;
// The world's physics engine, or null while there is no world.
TPhysEngine* WorldPhysics();
// No world; the start-up makes it again.
void ResetWorldGlobals();
