// The ray bonus: a laser emitter the claw carries instead of a box. While the
// left button is held it charges, then fires a lightning beam straight down
// that burns the topmost box under the claw (or an obstacle segment higher on
// the beam's line). It holds 30 seconds of firing time, shown by a bar under
// the claw; then it ends and the claw takes boxes again.
#pragma once

#include <memory>

#include "framework/effects/anim_image.h"
#include "framework/effects/particles.h"
#include "shell/visuals/electro.h"
#include "puzzle/physics/phys_engine.h"
#include "shell/visuals/visuals.h"

class TBlock;
class TObstacle;

class TRayLight;
using TRayLightPtr = std::shared_ptr<TRayLight>;
class TRay;
using TRayPtr = std::shared_ptr<TRay>;

// A pulsing glow: class 0 at the emitter's muzzle (its state paces the
// charging), class 1 where the beam hits.
class TRayLight {
public:
    virtual ~TRayLight() = default;

    float x = 0, y = 0;
    // Muzzle: 0 off, 1 growing, 2 full, 3 held (may fire), 4 fading.
    // Hit point: 0 off, 1 growing, 2 full.
    int state = 0;
    int PulseState = 0;  // 1 the drawn size grows, 0 it shrinks
    float Scale = 0;
    float MaxScale = 2.0f;
    float CurrentScale = 0;
    float Speed = 0.15f;
    float ScaleSpeed = 0.1f;
    int UpdTime = 0;  // gTime when Scale reached MaxScale
    int class_ = 0;   // 0 muzzle, 1 hit point

    static TRayLightPtr Create(int lightClass);
    virtual int Update(float dt);
    virtual int Draw();
};

// Held by the claw (not in the effects list): the player controller updates
// it and the claw draws it.
class TRay : public TVisuals {
public:
    static constexpr int LIFE_TIME = 30000;  // ms of firing

    TAnimImagePtr Image;
    TRayLightPtr Light;   // muzzle
    TRayLightPtr Light2;  // hit point
    int state = 0;        // 0 idle, 1 charging (button held), 2 firing
    TElectroPtr Electro;  // the beam
    int UpdTime = 0;      // gTime of the last spark burst at a target
    int RayTime = 0;      // firing time used, ms
    int RayUpdTime = 0;   // gTime of the last firing-time accounting
    int RayLifeTime = LIFE_TIME;
    TEmitterPtr Effect;   // the pickup sparkles, null once they are gone

    int Update(float dt) override;
    int Draw() override;
    // A new ray on the claw: the held box is dropped, the claw's arcs hidden.
    static TRayPtr Create();
    // The firing-time bar under the claw.
    virtual int DrawOver();
    // Ends the ray: sounds, every arc of the game cleared, the claw's own
    // arcs made anew.
    virtual int Remove();

    // The bar's fill colour for the share f of firing time left: green above
    // 0.6, yellow above 0.3, red above 0, the frame's dark grey at 0.
    static void BarFill(float f, int& r, int& g, int& b);

private:
    int Fire(float cx, float cy);
    void SparkAt(float x, float y);
    void HitSegment(TObstacle& o, TPhysEngine_Static& s, float cx);
    void HitBox(const std::shared_ptr<TBlock>& b);
};
