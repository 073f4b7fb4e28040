/*
 * Keeps the snow gate as a small state machine whose picture changes with its state. Update ends
 * the hidden and the open state through Close, while opening and breaking are left to callers.
 * Neither Open nor Update leads out of the broken state. Positions stay in village units until
 * Draw scales them.
 */
#include "village/scenes/gate.h"

#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "shell/visuals/impulse.h"
#include "village/effects/village_emitter.h"
#include "village/screen/village_screen.h"

namespace {
// A shake and a cloud of bricks and dust where the gate stands.
void Crash(float x, float y) {
    TScreenShake::CreateScreenShake(5, 0.5f);
    VillageEmitter("EFFECT_UPGRADE_BRICKS", x, y + 20);
    VillageEmitter("EFFECT_UPGRADE_BUILD", x, y + 20);
}
}  // namespace

TGatePtr TGate::Create() { return std::make_shared<TGate>(); }

int TGate::Update(int) {
    if (state == HIDDEN) {
        // Without a village there is no scroll to wait for, and the gate drops in at once.
        if (gVillage && gVillage->new_scroll) return 0;
        Crash(x, y);
        Close();
    } else if (state == OPEN && gTime > UpdTime + StayTime) {
        Close();
    }
    return 0;
}

int TGate::Open() {
    if (state == BROKEN) return 0;
    UpdTime = gTime;
    state = OPEN;
    Image = ResImage("IMAGE_SNOW_GATE_OPENED");
    return 0;
}

int TGate::Close() {
    state = CLOSED;
    Image = ResImage("IMAGE_SNOW_GATE_CLOSED");
    return 0;
}

int TGate::Broke() {
    // Broken comes first because it moves the gate to (300, 140), so the dust rises at y 160.
    Broken();
    Crash(x, y);
    return 0;
}

int TGate::Broken() {
    state = BROKEN;
    x = 300;
    y = 140;
    Image = ResImage("IMAGE_SNOW_GATE_BROKEN");
    return 0;
}

int TGate::Draw() {
    if (!Image) return 0;
    const float k = gVillage ? gVillage->Closing_scale : 1.0f;
    DrawImage(Image, x * k, y * k);
    return 0;
}

// Open stamps UpdTime anew, so a restored gate stays open for its full StayTime.
TGatePtr TGate::FromSaved(int saved) {
    if (saved == 0) return nullptr;
    TGatePtr g = Create();
    if (saved == BROKEN)
        g->Broken();
    else if (saved == OPEN || saved == CLOSED)
        g->Open();
    return g;
}
