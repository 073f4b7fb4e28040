/*
 * Shows what is happening to boxes through emitters, scaling, arcs and a screen tint, all listed
 * with AddVisual. Smoke and vapour share TBoxEmission: Update raises the emission rate, while the
 * separate Update2 carries the emitters along with the box. They and the pulser hold their box
 * weakly, whereas the ring and the arc keep theirs alive. Some effects end themselves through
 * Death, others are stopped by a call from outside. Arcs share one sound timestamp, and the alarm
 * stays dormant until Pause is first called.
 */
#include "puzzle/effects/state_effects.h"

#include <algorithm>
#include <cmath>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/effects/blink_cycle.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/round_state.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/physics/phys_engine.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/flash.h"

int gBlockElectroSoundTime = 0;

namespace {

// Gives null when the effect is not loaded, which is why the emitter code below checks for null.
// Without a box the emitter starts at 0, 0.
TEmitterPtr EmitterAt(const TEffectPtr& effect, const TBlockRef& box) {
    if (!effect) return nullptr;
    return TEmitter::Create(box ? box->RenderX : 0, box ? box->RenderY : 0, effect);
}

void ScaleGroup(const TBlockRef& box, float f) {
    if (box && box->Group) box->Group->Scale(f);
}

// Every listed effect of type T, for the type-wide pause.
template <class T, class F>
void ForEachOf(F f) {
    for (const TVisualsPtr& v : gVisualsList)
        if (auto e = std::dynamic_pointer_cast<T>(v)) f(*e);
}

// Takes the effect out of gVisualsList (found by identity).
void RemoveFromVisuals(const TVisuals* self) {
    // Unlinking may release the last owner of self, so the search stops at once and the Remove
    // methods touch no member after this call.
    for (auto it = gVisualsList.begin(); it != gVisualsList.end(); ++it)
        if (it->get() == self) {
            it.link()->Remove();
            return;
        }
}

// A new smoke or vapour on the box, paused when the game screen is, listed.
template <class T>
std::shared_ptr<T> ListedOnBox(const TBlockRef& box) {
    auto e = std::make_shared<T>();
    e->Init(box);
    // The pause has to follow Init, because Pause passes the flag to emitters that Init creates.
    if (GamePaused()) e->Pause(1);
    return AddVisual(e);
}

template <class T>
void FollowGamePause(T& e) {
    if (GamePaused()) e.Pause(1);
    else if (!e.Paused) e.Pause(0);
}

}  // namespace

// A timestamp left over from a larger gTime would silence new arcs until the clock caught up with
// it.
void ResetStateEffects() { gBlockElectroSoundTime = 0; }

// ---- what the smoke and the vapour share ----

int TBoxEmission::Update(float dt) {
    if (GamePaused()) return 0;
    const TEmitterPtr e = Trail();
    // The limit is tested before the addition, so the rate can pass top_ by at most one step.
    // Smoke gains 0.006 per unit of dt, which is 0.6 over 100 units.
    if (e && e->GenSpeed < top_) e->GenSpeed += rise_ * dt;
    return 0;
}

int TBoxEmission::Update2() {
    const TBlockRef box = Block.lock();
    // The weak pointer is locked for the length of the call. Once the box is gone the emitters
    // stay at their last position.
    if (!box) return 0;
    for (const TEmitterPtr& e : Emitters()) {
        if (!e) continue;
        e->x = box->RenderX;
        e->y = box->RenderY;
    }
    // Particles already in the air are moved for the trailing emitter alone; for the other one
    // only the point of emission follows the box.
    if (const TEmitterPtr trail = Trail()) trail->PositionParticles(box->RenderX, box->RenderY);
    return 0;
}

int TBoxEmission::Pause(int flag) {
    // Only resuming can be refused; a request to pause goes through in either case.
    if (!flag && GamePaused()) return 0;
    for (const TEmitterPtr& e : Emitters())
        if (e) e->Pause = flag;
    Paused = flag;
    return 0;
}

int TBoxEmission::Kill() {
    // The interface's list also holds these emitters, so ending the effect alone would leave them
    // running. This works without the box, which may already be gone.
    for (const TEmitterPtr& e : Emitters())
        if (e) e->Death = 1;
    Death = 1;
    return 0;
}

// ---- parasite smoke ----

int TEvilSmoke::Init(const TBlockRef& box) {
    // Assigning the shared pointer to the weak one adds no owner, so the box can hold this effect
    // without a cycle.
    Block = box;
    Emitter = EmitterAt(gEffectSmoke02, box);
    Emitter2 = EmitterAt(gEffectSmoke01, box);
    HandToInterface(Emitter);
    HandToInterface(Emitter2);
    if (Emitter) Emitter->cut();
    return 0;
}

std::shared_ptr<TEvilSmoke> TEvilSmoke::Create(const TBlockRef& box) { return ListedOnBox<TEvilSmoke>(box); }

int TEvilSmoke::GamePause() {
    ForEachOf<TEvilSmoke>([](TEvilSmoke& e) { FollowGamePause(e); });
    return 0;
}

// ---- ice vapour ----

int TFreezeEffect::Init(const TBlockRef& box) {
    Block = box;
    Emitter = EmitterAt(gEffectFreeze02, box);
    HandToInterface(Emitter);
    return 0;
}

std::shared_ptr<TFreezeEffect> TFreezeEffect::Create(const TBlockRef& box) { return ListedOnBox<TFreezeEffect>(box); }

int TFreezeEffect::GamePause() {
    ForEachOf<TFreezeEffect>([](TFreezeEffect& e) { FollowGamePause(e); });
    return 0;
}

// ---- pulser and ring ----

std::shared_ptr<TPulser> TPulser::Create(const TBlockRef& box, float speed, float ammount) {
    auto p = std::make_shared<TPulser>();
    p->Block = box;
    p->speed = speed;
    p->ammount = ammount;
    return AddVisual(p);
}

// The field scale only tracks when to turn; the group gets a factor per step. With speed 0.02,
// ammount 0.05 and dt 1 it counts 1.02, 1.04, 1.06, turns there, and turns again at 0.94. Nothing
// here sets Death, so the pulse lasts until its owner ends it.
int TPulser::Update(float dt) {
    scale += speed * dt;
    if (scale >= 1 + ammount || scale <= 1 - ammount) speed = -speed;
    ScaleGroup(Block.lock(), 1 + speed * dt);
    return 0;
}

std::shared_ptr<TRing> TRing::Create(const TBlockRef& box, float speed, float alphaSpeed) {
    auto r = std::make_shared<TRing>();
    r->Block = box;
    r->img = ResImage("IMAGE_RING");
    r->speed = speed;
    r->alpha_speed = alphaSpeed;
    r->angle_speed = static_cast<float>(Rnd(-0.8, 0.8));
    return AddVisual(r);
}

// Fading alone decides the ring's life: from alpha 0.8 with an alpha_speed of 0.02 it lasts about
// 40 units of dt, growing from scale 0.5 meanwhile.
int TRing::Update(float dt) {
    scale += speed * dt;
    alpha -= alpha_speed * dt;
    angle += angle_speed * dt;
    if (alpha <= 0) Death = 1;
    return 0;
}

int TRing::Draw() {
    if (!img || !Block) return 0;
    PushGraphicsState();
    SetScale(scale, scale);
    SetRotation(angle);
    SetAlpha(alpha);
    DrawImage(img, Block->RenderX, Block->RenderY);
    PopGraphicsState();
    return 0;
}

// ---- arcs between boxes ----

std::shared_ptr<TBlockElectro> TBlockElectro::Create(const TBlockRef& first, const TBlockRef& second, int evil) {
    // Several arcs can start in the same moment when a group matches; the shared timestamp lets
    // one of them sound and keeps the others quiet for 80 ms.
    if (gTime > gBlockElectroSoundTime + 80) {
        PlaySound("SOUND_BLOCK_ELECTRO", 0, 1);
        gBlockElectroSoundTime = gTime;
    }
    auto a = std::make_shared<TBlockElectro>();
    a->Block1 = first;
    a->Block2 = second;
    a->evil = evil;
    // Both boxes are read here without a check, so callers must pass two existing ones.
    a->Electro = TElectro::Create(static_cast<int>(first->RenderX), static_cast<int>(first->RenderY),
                                  static_cast<int>(second->RenderX), static_cast<int>(second->RenderY), 4);
    a->Electro->width = 2.0f;
    a->Electro->hide();
    return AddVisual(a);
}

int TBlockElectro::Update(float dt) {
    if (!Block1 || !Block2) return 0;
    // One box losing its Light is enough to end the arc, and sparks and a flash then appear at
    // both ends. Dropping Electro makes Draw skip the arc from this moment.
    if (!Block1->Light || !Block2->Light) {
        Death = 1;
        Electro.reset();
        const TBlockRef ends[2] = {Block1, Block2};
        for (int i = 0; i < 2; ++i) {
            const TBlockRef& b = ends[i];
            if (gEffectSparking) {
                TEmitterPtr e = TEmitter::Create(b->RenderX, b->RenderY, gEffectSparking);
                // The first box's sparks fly right, the second's left.
                e->SetSpeedXRange(i == 0 ? 0.5f : -1.0f, i == 0 ? 1.0f : -0.5f);
                HandToInterface(e);
            }
            TFlash::CreateFlash(static_cast<int>(b->RenderX), static_cast<int>(b->RenderY), 2.0f, 0.25f,
                                MakeColor(255, 230, 180), 3.0f, 0);
        }
        return 0;
    }
    if (!Electro) return 0;
    const float distance = std::hypot(Block2->RenderX - Block1->RenderX, Block2->RenderY - Block1->RenderY);
    Electro->Position(static_cast<int>(Block1->RenderX), static_cast<int>(Block1->RenderY),
                      static_cast<int>(Block2->RenderX), static_cast<int>(Block2->RenderY));
    // The radius grows with the gap between the boxes: 7 at a distance of 130, 14 at 260. Below
    // about 93 the minimum of 5 takes over.
    Electro->radius = std::max(5.0f, distance * 7 / 130);
    Electro->Update();
    // One update in ten, on average, flashes both ends together; the chance is per call and does
    // not depend on dt.
    if (Rand(1, 10) == 1) {
        for (const TBlockRef& b : {Block1, Block2})
            TFlash::CreateFlash(static_cast<int>(b->RenderX), static_cast<int>(b->RenderY), 1.0f, 0.2f,
                                MakeColor(255, 255, 255), 4.0f, 0);
    }
    return 0;
}

int TBlockElectro::Draw() {
    if (!Electro) return 0;
    SetBlend(LIGHTBLEND);
    if (evil) Electro->EvilDraw();
    else Electro->Draw();
    return 0;
}

int TBlockElectro::Destroy(const TBlockRef& box) {
    for (auto it = gVisualsList.begin(); it != gVisualsList.end(); ++it) {
        auto a = std::dynamic_pointer_cast<TBlockElectro>(*it);
        // The local pointer keeps the arc alive while it is being unlinked. Going through Remove
        // skips the sparks, which belong to the Light check in Update.
        if (a && (a->Block1 == box || a->Block2 == box)) a->Remove();
    }
    return 0;
}

int TBlockElectro::Remove() {
    RemoveFromVisuals(this);
    return 0;
}

// ---- alarm ----

std::shared_ptr<TAlarm> TAlarm::Create(int state, float speed) {
    auto a = std::make_shared<TAlarm>();
    a->Init(state, speed);
    return AddVisual(a);
}

// The alarm starts switched off, so the state given here has no effect until Pause turns it on,
// and Pause then sets a state of its own.
int TAlarm::Init(int st, float sp) {
    state = st;
    speed = sp;
    alpha = 0;
    paused = 1;
    off = 1;
    Over = 1;
    width = kScreenW;
    height = kScreenH;
    return 0;
}

// Both directions switch the alarm on. Pausing needs that to let the tint fade from its present
// strength; resuming starts a new pulse from nothing.
int TAlarm::Pause(int flag) {
    off = 0;
    paused = flag;
    if (flag) {
        state = 3;
    } else {
        state = 1;
        alpha = 0;
    }
    return 0;
}

int TAlarm::Update(float dt) {
    if (off) return 0;
    // The end of the round hides the tint at once, since Draw checks off, without waiting for a
    // fade.
    if (RoundState().Over) off = 1;
    // A paused alarm fades out once and stops.
    if (StepBlink(state, alpha, upd_time, 0.4f, speed, blink_time, dt) == TBlinkEdge::Dark && paused) {
        off = 1;
        // Leaving the cycle at its rising step means it does not stay in the dark one while
        // switched off.
        state = kBlinkRising;
    }
    return 0;
}

int TAlarm::Draw() {
    if (off || alpha <= 0) return 0;
    DrawScreenTint(alpha, width, height, LIGHTBLEND, 200, 0, 0);
    return 0;
}

// Takes the alarm out of the list immediately instead of marking it with Death.
int TAlarm::Remove() {
    RemoveFromVisuals(this);
    return 0;
}
