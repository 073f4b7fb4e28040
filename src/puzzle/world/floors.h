// The moving floor: segments of the level's world that travel together at a
// constant speed, usually upward to push the pile toward the critical line.
// Every box removal makes it sink for a second; then it resumes its course.
// At most one per level, gWorld->MovingFloor.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/list.h"
#include "platform/stream.h"
#include "puzzle/physics/phys_engine.h"

class TEffect;
class TFloor;
using TFloorPtr = std::shared_ptr<TFloor>;

class TFloor {
public:
    virtual ~TFloor() = default;

    TList<TPhysEngine_Static> Static;  // the world's segments; the first anchors the drawing
    float x = 0, y = 0;                // distance travelled since loading
    float dx = 0, dy = 0;              // current motion per frame at dt 1 (negative dy: up)
    float _dx = 0, _dy = 0;            // the course it returns to after a slow-down
    int Slow = 0;                      // 1 during a slow-down
    int SlowStartTime = 0;
    int SlowLifeTime = 1000;           // ms
    int DustTime = 0;
    TImagePtr Image;
    TImagePtr Leg;
    int sound = 0;                     // 1 once the start sound has played

    virtual int Init(float dx, float dy);
    // A new segment in gWorld's engine (radius 1, friction 0.1).
    virtual int Add(float x1, float y1, float x2, float y2);
    virtual int Move(float dx, float dy);
    // Sinks (at least at slowDy) for SlowLifeTime ms from now.
    virtual int SlowDown(float slowDx, float slowDy);
    virtual int Update(float dt);
    virtual int Draw();
    virtual int Remove();

    static TFloorPtr Create(float dx, float dy);
    // The level's floor file (one tag per line): a level-pack member name or
    // a stream. Each "element" attaches every static of engine (gWorld's
    // when null) whose end points equal its numbers exactly. Null, logged,
    // for a missing file or a wrong first tag.
    static TFloorPtr Load(const std::string& url);
    static TFloorPtr Load(const TStreamPtr& source, TPhysEngine* engine = nullptr);
    // The same from the XML tree form; the speed is never doubled.
    static TFloorPtr LoadNew(const std::string& url);

private:
    std::shared_ptr<TEffect> dust_;  // the dust effect, fetched with the images
};
