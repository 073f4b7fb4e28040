/*
 * Runs two small village effects. A ring is one picture that grows, turns and fades at speeds set
 * on creation until its alpha runs out and marks it dead. A geyser draws nothing itself: it pauses
 * and resumes a steam emitter that the village also holds, and times both phases from UpdTime with
 * lengths drawn at random.
 */
#include "village/effects/small_effects.h"

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "village/effects/village_emitter.h"

TStaticRingPtr TStaticRing::Create(float x, float y, float speed, float alphaSpeed) {
    auto r = std::make_shared<TStaticRing>();
    r->img = ResImage("IMAGE_RING");
    r->x = x;
    r->y = y;
    r->speed = speed;
    r->alpha_speed = alphaSpeed;
    r->angle_speed = static_cast<float>(Rnd(-0.8, 0.8));
    return AddVisual(r);
}

// With an alpha_speed of 0.01 the ring fades from 0.8 in about 80 units of dt; a speed of 0.01 has
// by then grown it from 0.5 to about 1.3.
int TStaticRing::Update(float dt) {
    scale += speed * dt;
    alpha -= alpha_speed * dt;
    angle += angle_speed * dt;
    if (alpha <= 0) Death = 1;
    return 0;
}

int TStaticRing::Draw() {
    if (!img) return 0;
    PushGraphicsState();
    SetScale(scale, scale);
    SetRotation(angle);
    SetAlpha(alpha);
    DrawImage(img, x, y);
    PopGraphicsState();
    return 0;
}

namespace {
int RestLength() { return Rand(0, 1) == 1 ? Rand(10, 20) * 1000 : Rand(30, 60) * 1000; }
}  // namespace

TGeysirPtr TGeysir::Create(float x, float y) {
    auto g = std::make_shared<TGeysir>();
    g->x = x;
    g->y = y;
    g->Effect = VillageEmitter("EFFECT_GEYSIR_01", x, y);
    if (g->Effect) g->Effect->Pause = 1;
    g->UpdTime = gTime;
    g->GenTime = RestLength();
    g->LifeTime = Rand(1500, 2000);
    return AddVisual(g);
}

int TGeysir::Update(float dt) {
    if (Death || !Effect) return 0;
    if (!Effect->Pause) {
        if (gTime > UpdTime + LifeTime) {
            LifeTime = Rand(1500, 2000);
            Effect->Pause = 1;
            UpdTime = gTime;
        }
    } else if (gTime > UpdTime + GenTime) {
        // The next rest is drawn at the start of the eruption, so a GenTime zeroed from outside
        // holds only until the next eruption begins.
        UpdTime = gTime;
        GenTime = RestLength();
        Effect->Pause = 0;
        VillageEmitter("EFFECT_GEYSIR_02", x, y);
    }
    return 0;
}

int TGeysir::Remove() {
    Death = 1;
    if (Effect) Effect->GenerationStop = 1;
    Effect = nullptr;
    return 0;
}
