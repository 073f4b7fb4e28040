/*
 * Runs the arm that shoves a dropped box to the left. Once Ready is set and the reaction time has
 * passed since Time, Update swings the arm out with a random acceleration, turns it at kReach,
 * brings it home and clears Ready, so one request gives one swing. Move shifts the statics and the
 * displacement x, y together, and Draw places the image from that same displacement, so picture
 * and collision stay in step.
 */
#include "puzzle/world/pushers.h"

#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "puzzle/game/round_state.h"
#include "puzzle/world/world.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/chain_lights.h"

TList<TPusher> gPusherList;

namespace {

constexpr float kReach = -60;  // how far out the arm swings

}  // namespace

int TPusher::Load() {
    TPhysEngine* engine = WorldPhysics();
    Static.AddLast(TPhysEngine_Static::Create(0, 100, 140, 100, 1.0f, 1.0f, 1, engine));
    Static.AddLast(TPhysEngine_Static::Create(0, 80, 0, 120, 1.0f, 1.0f, 1, engine));
    Time = gTime;
    Image = ResImage("IMAGE_TOLKALKA");
    return 0;
}

int TPusher::Move(float mx, float my) {
    x += mx;
    y += my;
    for (const auto& s : Static)
        if (s) s->Move(mx, my);
    return 0;
}

int TPusher::Update(float dt) {
    if (RoundState().Paused != 0 || Ready == 0) return 0;
    // The step runs once per segment of the arm: two steps a frame.
    for (size_t i = 0; i < Static.Count(); ++i) {
        if (State == 0) continue;
        accel += curaccel * dt;
        // Both values are negative, so this limits the strength of the push: with curaccel -0.01,
        // maxaccel -0.07 and dt 1 it settles after about seven steps. On the way back accel stays
        // negative and is subtracted, which drives the arm right.
        if (accel < maxaccel) accel = maxaccel;
        if (State == 1) dx += accel;
        else dx -= accel;
        Move(dx, 0);
    }
    if (State == 0 && static_cast<float>(gTime) > static_cast<float>(Time) + static_cast<float>(ReactionTime) * dt) {
        State = 1;
        PlaySound("SOUND_PUSHER");
        accel = 0;
        if (Rand(0, 1) != 0) maxaccel = static_cast<float>(Rnd(-0.08, -0.06));
        else maxaccel = static_cast<float>(Rnd(-0.2, -0.1));
        curaccel = static_cast<float>(Rnd(-0.02, -0.004));
    }
    // Overshoots snap back; x is set exactly, since float sums would miss the
    // exact value the turn tests below need.
    if (State == 1 && x <= kReach) {
        Move(kReach - x, 0);
        x = kReach;
    }
    if (State == 2 && x >= 0) {
        Move(-x, 0);
        x = 0;
    }
    if (State == 1 && x == kReach) {
        State = 2;
        dx = 0;
    }
    if (State == 2 && x == 0) {
        State = 0;
        Time = gTime;
        dx = 0;
        Ready = 0;
        if (gChainLightsRunning) TChainLights::Stop();
    }
    return 0;
}

int TPusher::Draw() {
    if (Image) DrawImage(Image, x + 675, y + 149, 0);
    return 0;
}

void TPusher::Create() {
    auto p = std::make_shared<TPusher>();
    p->Load();
    // Load builds the segments near the origin. This shift puts them in place, and zeroing x and y
    // afterwards makes that place the rest position the turn tests compare with.
    p->Move(680, 72);
    p->x = 0;
    p->y = 0;
    gPusherList.AddLast(p);
}

void TPusher::UpdatePusher(float dt) {
    for (const auto& p : gPusherList) p->Update(dt);
}

void TPusher::DrawPusher() {
    for (const auto& p : gPusherList) p->Draw();
}

void TPusher::DeletePusher() { gPusherList.Clear(); }

void ResetPusherGlobals() { gPusherList.Clear(); }
