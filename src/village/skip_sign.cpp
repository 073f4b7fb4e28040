/*
 * Swings the picture's scale between 0.95 and 1.05 and ends the sign by setting Death, either on a
 * left click or once no creature in gCreatureList is on a scripted move.
 */
#include "village/skip_sign.h"

#include "framework/core/graphics_state.h"
#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"

namespace {
constexpr float kPulse = 0.05f, kPulseSpeed = 0.003f;

// Without a creature list this counts as no walk, so the sign ends on its next Update.
bool ScriptedWalkUnderWay() {
    if (!gCreatureList) return false;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (c->ConstantMove[0] && c->Moving) return true;
    return false;
}
}  // namespace

std::shared_ptr<TSkipMove> TSkipMove::Create() {
    auto s = std::make_shared<TSkipMove>();
    s->Image = ResImage("IMAGE_SKIP");
    return AddVisual(s);
}

int TSkipMove::Update(float dt) {
    if (state == 0) {
        scale += kPulseSpeed * dt;
        if (scale >= kPulse) {
            scale = kPulse;
            state = 1;
        }
    } else {
        scale -= kPulseSpeed * dt;
        if (scale <= -kPulse) {
            scale = -kPulse;
            state = 0;
        }
    }
    if (!ScriptedWalkUnderWay()) Death = 1;
    if (gMouse && gMouse->Bt1Hit) {
        TVillageCreature::SkipMove();
        Death = 1;
    }
    return 0;
}

int TSkipMove::Draw() {
    if (!Image) return 0;
    PushGraphicsState();
    SetColor(255, 255, 255);
    SetScale(1 + scale, 1 + scale);
    SetAlpha(1);
    // The x moves against the scroll: with Scroll_x at -200 it is 600, and without a village it
    // stays 400.
    DrawImage(Image, 400 - (gVillage ? gVillage->Scroll_x : 0), 550);
    PopGraphicsState();
    return 0;
}

// A sign can have ended and still be in the list, so Death is tested too.
int CountSkipSigns() {
    int n = 0;
    for (const TVisualsPtr& v : gVisualsList) n += std::dynamic_pointer_cast<TSkipMove>(v) != nullptr && !v->Death;
    return n;
}
