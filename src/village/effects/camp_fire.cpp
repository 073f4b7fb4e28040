/*
 * Builds and runs a fire whose look depends on the village type. Create picks the place and
 * pictures, makes the emitters paused and sets up two lights. From then on state is the control:
 * Update turns it into pause flags for the emitters, and Draw and DrawLight read it to decide on
 * the lights. Setting Death makes the next Update release emitters, pictures and lights, and Kill
 * does both at once.
 */
#include "village/effects/camp_fire.h"

#include "framework/core/graphics_state.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "shell/visuals/zoom.h"
#include "village/effects/village_emitter.h"
#include "village/screen/village_screen.h"
#include "village/village_state.h"

namespace {
void SetPaused(const std::shared_ptr<TEmitter>& e, int paused) {
    if (e) e->Pause = paused;
}
}  // namespace

TCampFirePtr TCampFire::Create() {
    auto f = std::make_shared<TCampFire>();
    f->Over = 1;
    f->state = 0;
    // Snow sets Image3 and leaves Image2 null; other villages do the opposite. Update and Draw
    // rely on this, since Image3 being set is what turns the pulsing glow on.
    if (gVillageType == VILLAGE_SNOW) {
        f->x = 509;
        f->y = 373;
        f->Image = ResImage("IMAGE_SNOW_FIRE_PLACE");
        f->Image3 = ResImage("IMAGE_SNOW_FIRE_PLACE2");
    } else {
        f->x = 470;
        f->y = 390;
        f->Image = ResImage("IMAGE_FIRE_PLACE");
        f->Image2 = ResImage("IMAGE_FIRE_PLACE2");
    }
    const float px = static_cast<float>(static_cast<int>(f->x)), py = static_cast<float>(static_cast<int>(f->y));
    f->Body = VillageEmitter("EFFECT_FIRE_BODY", px, py - 18, 1);
    f->Body2 = VillageEmitter("EFFECT_FIRE_BODY2", px, py - 12, 1);
    f->Smoke = VillageEmitter("EFFECT_FIRE_SMOKE", px, py - 60, 1);
    f->Smoke2 = VillageEmitter("EFFECT_FIRE_SMOKE2", px, py - 14, 1);
    f->Sparks = VillageEmitter("EFFECT_FIRE_SPARKS", px, py - 40, 1);
    f->Sparks2 = VillageEmitter("EFFECT_FIRE_SPARKS2", px, py - 5, 1);
    // The fire starts in state 0, so nothing may emit before the first Update has looked at state.
    for (auto* e : {&f->Body, &f->Body2, &f->Smoke, &f->Smoke2, &f->Sparks, &f->Sparks2}) SetPaused(*e, 1);
    f->Light = std::make_shared<TLight>();
    f->Light->Speed = 0.01f;
    f->Light->Init2(px, py, MakeColor(252, 246, 228), 3.0f, 1);
    f->Ambient = std::make_shared<TLight>();
    f->Ambient->Speed = 0.02f;
    f->Ambient->Init2(px, py, MakeColor(253, 249, 237), 5.0f, 0);
    return f;
}

int TCampFire::Update(float dt) {
    // The glow swings between 0 and 1 whatever state is. At 0.006 per unit of dt one way takes
    // about 167 units. The turn comes after the step, so alpha can pass either end by up to one
    // step.
    if (Image3) {
        if (alpha_state == 0) {
            alpha += 0.006f * dt;
            if (alpha >= 1) alpha_state = 1;
        } else {
            alpha -= 0.006f * dt;
            if (alpha <= 0) alpha_state = 0;
        }
    }
    // This is the value passed on as the pause flag: 0 in state 1 lets the emitters run, 1 in any
    // other state holds them.
    const int burning = state == 1 ? 0 : 1;
    SetPaused(Body, burning);
    SetPaused(Body2, burning);
    SetPaused(Smoke, burning);
    SetPaused(Sparks, burning);
    SetPaused(Sparks2, burning);
    // Smoke2 belongs to state 2 alone, so it never runs together with the other five.
    SetPaused(Smoke2, state == 2 ? 0 : 1);
    if (Death) {
        // Death has to be set before the pointer is cleared, because afterwards the fire can no
        // longer reach the emitter. The loop goes over addresses so that the members themselves
        // become null; a second pass then finds nothing to do.
        for (auto* e : {&Body, &Body2, &Smoke, &Smoke2, &Sparks, &Sparks2})
            if (*e) {
                (*e)->Death = 1;
                *e = nullptr;
            }
        Image = Image2 = Image3 = nullptr;
        Light = Ambient = nullptr;
    } else {
        if (Light) Light->Update(dt);
        if (Ambient) Ambient->Update(dt);
    }
    return 0;
}

int TCampFire::Kill() {
    Death = 1;
    // Running Update here releases everything now instead of at the next frame. The emitters are
    // gone afterwards, so the fire cannot be lit again.
    return Update(1.0f);
}

int TCampFire::Draw() {
    const float k = VillageZoom();
    PushGraphicsState();
    // Pictures are scaled by k and their positions multiplied by k, so the parts keep their places
    // relative to one another at any zoom.
    SetScale(k, k);
    if (gVillageType != VILLAGE_SNOW) {
        if (Image2) DrawImage(Image2, (x + 3) * k, (y + 2) * k);
        // Outside state 1 the fireplace is drawn in whatever colour was already in force.
        if (state == 1) SetColor(255, 255, 255);
        if (Image) DrawImage(Image, x * k, y * k);
        if (state == 1 && Light) Light->Draw(0.2f);
    } else {
        // The snow fireplace takes the village colour, when there is one, in place of white.
        if (const TColorPtr& c = VillageState().VillageColor) SetColor(c->r, c->g, c->b);
        if (Image) DrawImage(Image, (x - 5) * k, (y - 10) * k);
    }
    if (Image3) {
        SetColor(200, 100, 100);
        SetBlend(LIGHTBLEND);
        SetAlpha(alpha);
        DrawImage(Image3, (x + 4) * k, (y - 7) * k);
        // Blend and alpha are put back after the glow.
        SetBlend(ALPHABLEND);
        SetAlpha(1);
    }
    PopGraphicsState();
    return 0;
}

int TCampFire::DrawLight() {
    // Leaving before PushGraphicsState keeps pushes and pops paired. Ambient is null once the fire
    // has died.
    if (state != 1 || !Ambient) return 0;
    const float k = VillageZoom();
    PushGraphicsState();
    SetColor(255, 255, 255);
    SetScale(k, k);
    Ambient->Draw(0.2f);
    PopGraphicsState();
    return 0;
}
