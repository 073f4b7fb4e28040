// The buildings' four drawing layers at the village zoom.
#include "framework/core/graphics_state.h"
#include "framework/effects/particles.h"
#include "shell/visuals/light.h"
#include "shell/visuals/zoom.h"
#include "village/buildings/upgrades.h"
#include "village/effects/village_emitter.h"
#include "village/village_view.h"
#include "village/village_state.h"

namespace {

// Without a village colour, white leaves the pictures in their own colours. The callers set the
// tint between a push and a pop, so it ends with their layer.
void VillageTint() {
    if (const TColorPtr& c = VillageState().VillageColor) SetColor(c->r, c->g, c->b);
    else SetColor(255, 255, 255);
}

// The picture again, additive, at the given colour and alpha.
void Glow(const TImagePtr& img, float x, float y, int grey, float alpha) {
    PushGraphicsState();
    SetBlend(LIGHTBLEND);
    SetColor(grey, grey, grey);
    SetAlpha(alpha);
    DrawImage(img, x, y);
    PopGraphicsState();
}

}  // namespace

// The blend mode is switched only when a particle's differs from the one before; the particles
// keep their order, as sorting them by mode would change what covers what.
int TUpgrade::DrawBuildingEffect() {
    if (!building_effect) return 0;
    PushGraphicsState();
    int blend = GetBlend();
    for (const auto& p : building_effect->Particles) {
        if (p->Blend != blend) {
            blend = p->Blend;
            SetBlend(blend);
        }
        p->Draw(1.0f);
    }
    PopGraphicsState();
    return 0;
}

// Positions are stored unzoomed: 100 at zoom 0.5 is drawn at 50. The order of the steps is the
// order of the layers, from a road's dust below the picture to the ambient particles on top.
int TUpgrade::Draw() {
    const float s = VillageZoom();
    const float dx = x * s, dy = y * s;
    if (Kind() == KIND_ROAD2 && building_effect) DrawBuildingEffect();
    if (!Hide && Image) {
        DrawImage(Image, dx, dy);
        if (Banner) Glow(Banner, dx, dy, 255, 1);
        if (Light && Light_alpha > 0) Glow(Light, dx, dy, 255, Light_alpha);
    }
    // While it is being built, the picture is drawn at the piece's own alpha, in white instead of
    // the village tint.
    if (building && Image) {
        PushGraphicsState();
        SetBlend(ALPHABLEND);
        SetColor(255, 255, 255);
        SetAlpha(alpha);
        DrawImage(Image, dx, dy);
        PopGraphicsState();
    }
    if (Image && gHoveredUpgrade.get() == this) Glow(Image, dx, dy, 200, gHoverGlow);
    if (Ambient) Ambient->Draw(0.45f);
    return 0;
}

int TUpgrade::DrawLight2() {
    if (!Light2 || Light_alpha <= 0) return 0;
    const float s = VillageZoom();
    Glow(Light2, x * s, y * s, 255, Light_alpha);
    return 0;
}

// Only a shown hut with room left gets the sign: with a capacity of 3 it disappears at the third
// creature. The size comes from DrawRents, which sets the scale before the call.
int TUpgrade::DrawRent() {
    if (Hide || !Rent || RentState == 0) return 0;
    if (!IsHut(Class)) return 0;
    if (static_cast<int>(LivingCreatureList.Count()) >= capacity) return 0;
    const float s = VillageZoom();
    DrawImage(Rent, (x + cx) * s, (y + cy) * s);
    return 0;
}

namespace {

bool Seen(const TVillageDrawView& view, const TImagePtr& img, float x, float y) {
    return img && view.ImageOnView(img, x, y);
}

// Whether anything TUpgrade::Draw would draw of u can reach the clip
// rectangle; its particles (the road's dust, the ambient emitter) always may.
bool OnView(const TVillageDrawView& view, const TUpgrade& u) {
    if ((u.Kind() == KIND_ROAD2 && u.building_effect) || u.Ambient) return true;
    // These are the pictures and places that Draw uses. One added there has to be added here as
    // well, or it vanishes when the others are out of view.
    const float s = VillageZoom();
    return Seen(view, u.Image, u.x * s, u.y * s) || Seen(view, u.Banner, u.x * s, u.y * s) ||
           Seen(view, u.Light, u.x * s, u.y * s);
}

}  // namespace

// List order decides overlap: a later piece covers an earlier one. The tint reaches the plain
// pictures, while Glow sets its own colour.
int TUpgrade::DrawUpgrades(const TVillageDrawView& view) {
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    VillageTint();
    for (const TUpgradePtr& u : gUpgradeList)
        if (OnView(view, *u)) u->Draw();
    PopGraphicsState();
    return 0;
}

int TUpgrade::DrawUpgradesShadows(const TVillageDrawView& view) {
    const float s = VillageZoom();
    PushGraphicsState();
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide && Seen(view, u->Shadow, u->x * s, u->y * s)) DrawImage(u->Shadow, u->x * s, u->y * s);
    PopGraphicsState();
    return 0;
}

int TUpgrade::DrawOver(const TVillageDrawView& view) {
    const float s = VillageZoom();
    PushGraphicsState();
    for (const TUpgradePtr& u : gUpgradeList) {
        if (u->Hide) continue;
        if (Seen(view, u->Over, u->x * s, u->y * s)) {
            DrawImage(u->Over, u->x * s, u->y * s);
            if (gHoveredUpgrade == u) Glow(u->Over, u->x * s, u->y * s, 200, gHoverGlow);
        }
        // Called outside the test above, because a piece may have a second light without an over
        // picture, or with one that is out of view.
        u->DrawLight2();
    }
    PopGraphicsState();
    return 0;
}

int TUpgrade::DrawRents() {
    const float s = VillageZoom();
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    VillageTint();
    for (const TUpgradePtr& u : gUpgradeList) {
        // Set anew for each piece, as RentScale is its own: 1.2 at zoom 0.5 gives 0.6.
        SetScale(u->RentScale * s, u->RentScale * s);
        u->DrawRent();
    }
    SetScale(1, 1);
    PopGraphicsState();
    return 0;
}
