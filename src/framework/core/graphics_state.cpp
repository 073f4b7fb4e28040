/*
 * Keeps saved drawing states on one shared stack and applies colours to the live state.
 * PushGraphicsState copies the current settings into a new entry and PopGraphicsState writes the
 * latest one back, so a push left unmatched makes an outer pop restore the inner state.
 * PickInScreenSpace relies on the pair while it tests collisions under neutral settings.
 */
#include "framework/core/graphics_state.h"

#include <algorithm>

#include "framework/core/color.h"

LIFO<TGraphicsState> gGraphicsStateStack;

void PushGraphicsState() {
    auto s = std::make_shared<TGraphicsState>();
    s->Blend = GetBlend();
    s->Rotation = GetRotation();
    GetScale(s->ScaleX, s->ScaleY);
    s->alpha = GetAlpha();
    GetColor(s->r, s->g, s->b);
    GetViewport(s->vpx, s->vpy, s->vpw, s->vph);
    GetOrigin(s->OrX, s->OrY);
    s->font = GetImageFont();
    gGraphicsStateStack.Push(std::move(s));
}

void PopGraphicsState() {
    TGraphicsStatePtr s = gGraphicsStateStack.Pop();
    if (!s) return;
    SetAlpha(s->alpha);
    SetScale(s->ScaleX, s->ScaleY);
    SetBlend(s->Blend);
    SetRotation(s->Rotation);
    SetColor(s->r, s->g, s->b);
    SetOrigin(s->OrX, s->OrY);
    SetViewport(s->vpx, s->vpy, s->vpw, s->vph);
    SetImageFont(s->font);
}

// ---- Colours applied to the drawing state ----

int TColor::Set() {
    r = std::clamp(r, 0, 254);
    g = std::clamp(g, 0, 254);
    b = std::clamp(b, 0, 254);
    Apply();
    return 0;
}

void TColor::Apply() const {
    SetColor(std::clamp(r, 0, 254), std::clamp(g, 0, 254), std::clamp(b, 0, 254));
    // With UseAlpha 0 the alpha already in force stays.
    if (UseAlpha == 1) SetAlpha(a);
}

int TColor::SetCalcColor(int t, int total) {
    if (total == 0) return 0;
    CalcColor(t, total);
    return Set();
}

void ApplyColor(const TColorPtr& c) {
    if (c) c->Apply();
}

void ResetGraphicsStateGlobals() { gGraphicsStateStack.Clear(); }

std::vector<TCollisionId> PickInScreenSpace(float x, float y, int layer) {
    PushGraphicsState();
    float hx = 0, hy = 0;
    // The saved state leaves out the handle, so it is carried in hx and hy and put back by hand.
    GetHandle(hx, hy);
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetHandle(0, 0);
    // The layer becomes one bit of the mask: layer 3 gives 8.
    std::vector<TCollisionId> hits = CollideRect(x, y, 1, 1, 1u << layer, 0);
    SetHandle(hx, hy);
    PopGraphicsState();
    return hits;
}
