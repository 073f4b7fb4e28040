/*
 * Plays the portal's opening as a chain of numbered phases. Each Update moves the light, the arcs,
 * the stones' pulse and the black veil, then Step checks the clock or a veil and moves on. The
 * lasting changes to the village happen in phase 7, while the scene's own veil is fully black. The
 * scene ends by taking itself out of the widget manager, and RemoveRunning can end it early; both
 * ways pass through RemovedFromManager, which frees the particle layer and the arcs.
 */
#include "village/scenes/portal_effect.h"

#include <cmath>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/effects_widget.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/light.h"
#include "village/effects/village_emitter.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"

namespace {
// Weak, so that this note of the running scene does not keep it alive once the widget manager lets
// go.
std::weak_ptr<TPortalEffect> gRunningPortal;

std::shared_ptr<TLight> WhiteLight(float x, float y, float scale) {
    auto l = std::make_shared<TLight>();
    l->Init2(x, y, MakeColor(255, 255, 255), scale, 1);
    l->Stationary = 1;
    l->Speed = 0.05f;
    return l;
}

// An arc only this scene updates and draws.
std::shared_ptr<TElectro> Arc(int x1, int y1, int x2, int y2, int segments) {
    auto e = TElectro::Create(x1, y1, x2, y2, segments);
    if (e) e->hide();
    return e;
}

std::shared_ptr<TEmitter> Emitter(const char* id, float x, float y) {
    auto effect = gResManager ? gResManager->GetEffect(id) : nullptr;
    return effect ? TEmitter::Create(x, y, effect, 0) : nullptr;
}
}  // namespace

std::shared_ptr<TPortalEffect> TPortalEffect::Create() {
    StopMusic();
    auto p = std::make_shared<TPortalEffect>();
    p->Resize(0, 0, 800, 600);
    p->Stones = ResImage("IMAGE_PORTAL_STONE_03");
    // Fixed once at the start: later scrolling does not move the scene. With the village at scroll
    // 0, dx is -59 and the light at dx + 620 stands at x 561.
    p->dx = static_cast<int>((gVillage ? gVillage->Scroll_x : 0) - 59);
    p->Fade2 = TFade2::Create(0, 0.008f, 1);
    // The veil waits here, paused, until phase 6 is entered and Init starts it.
    p->Fade2->pause = 1;
    p->StartTime = gTime;
    gRunningPortal = p;
    if (gWidgetManager) gWidgetManager->AddWidget(p);
    return p;
}

void TPortalEffect::RemoveRunning() {
    auto p = gRunningPortal.lock();
    gRunningPortal.reset();
    if (p && gWidgetManager) gWidgetManager->RemoveWidget(p);
}

int TPortalEffect::AddedToManager() {
    Effects = TEffectsWidget::Create();
    return 0;
}

int TPortalEffect::RemovedFromManager() {
    if (Effects && gWidgetManager) gWidgetManager->RemoveWidget(Effects);
    Effects = nullptr;
    DropArcs();
    // Cleared only if it still points at this scene, so that removing an old scene cannot forget a
    // newer one.
    if (gRunningPortal.lock().get() == this) gRunningPortal.reset();
    return 0;
}

void TPortalEffect::DropArcs() {
    for (auto* arcs : {&Electro, &Electro2})
        for (auto& e : *arcs) {
            // Empty slots are skipped, so a second call, on removal after phase 7 has already
            // dropped the arcs, does nothing.
            if (!e) continue;
            e->Vertices.Clear();
            gElectroList.Remove(e);
            e = nullptr;
        }
}

int TPortalEffect::Update(float dt) {
    if (Ambient) Ambient->Update(dt);
    for (auto* arcs : {&Electro, &Electro2})
        for (const auto& e : *arcs)
            if (e) e->PortalUpdate();
    // The pulse takes about 50 units of dt each way. The direction turns only after a step, so
    // Alpha can pass 0 or 1 slightly for one frame.
    Alpha += (PulseState ? 0.02f : -0.02f) * dt;
    if (Alpha <= 0) PulseState = 1;
    if (Alpha >= 1) PulseState = 0;
    Fade2->Update(dt);
    Step(dt);
    return 0;
}

void TPortalEffect::Step(float dt) {
    // Shakes at most once every 200 ms. The strength is cut to a whole number, so a Shake of 6.9
    // still shakes with 6.
    auto shakes = [&] {
        if (gTime - ShakeTime < 200) return;
        TScreenShake::CreateScreenShake(static_cast<int>(Shake), 0.5f);
        ShakeTime = gTime;
    };
    switch (state) {
    case 0:
        if (gVillage) gVillage->State.Data.Portal_state = 3;
        PlaySound("SOUND_PORTAL", 0, 0);
        // Step runs after the pulse in Update, so this zero wins and the stones stay invisible for
        // the first second.
        Alpha = 0;
        if (gTime > StartTime + 1000) state = 1;
        break;
    case 1:
        if (gTime > StartTime + 4000) state = 2;
        break;
    case 2:
        Em1 = Emitter("EFFECT_PORTAL_02", dx + 620, 550);
        if (Em1 && Effects) Effects->AddEmitter(Em1);
        // Darkens the village to 0.5 in about 125 units of dt; phase 3 waits for it.
        if (gFade) gFade->Init(0, 0.004f, 0.5f);
        Ambient = WhiteLight(dx + 620, 510, 7);
        state = 3;
        break;
    case 3:
        // The village's veil stops at 0.5. Should something else have taken
        // the veil over (stopped or turned back), the scene goes on anyway.
        if (gFade && gFade->alpha < 0.5f && gFade->speed > 0 && !gFade->pause) break;
        // The three arcs start at different stones and meet at (dx + 610, 530).
        Electro = {Arc(dx + 590, 460, dx + 610, 530, 6), Arc(dx + 682, 507, dx + 610, 530, 6),
                   Arc(dx + 605, 550, dx + 610, 530, 3)};
        Em2 = Emitter("EFFECT_PORTAL_01", dx + 620, 510);
        if (Em2) {
            Em2->GenSpeed = 10;
            if (Effects) Effects->AddEmitter(Em2);
        }
        BirthTime = gTime;
        state = 4;
        break;
    case 4:
        if (gTime <= BirthTime + 3000) break;
        BirthTime = gTime;
        Shake = 1;
        // These arcs climb from about the same three places to y -10, just above the top of the
        // screen.
        Electro2 = {Arc(dx + 590, 460, dx + 590, -10, 30), Arc(dx + 685, 510, dx + 685, -10, 30),
                    Arc(dx + 605, 550, dx + 605, -10, 30)};
        state = 5;
        break;
    case 5:
        // Growing from 1 to 7 takes about 400 units of dt; phase 6 carries on from the value
        // reached here.
        if (Shake < 7) Shake += 0.015f * dt;
        shakes();
        if (!Flash && gTime > BirthTime + 6400) Flash = WhiteLight(dx + 620, 510, 4.5f);
        if (gTime > BirthTime + 7000) {
            state = 6;
            Fade2->Init(0, 0.025f, 1);
            for (const auto& e : {Em1, Em2})
                if (e) e->Pause = 1;
        }
        break;
    case 6:
        if (Shake < 7) Shake += 0.015f * dt;
        shakes();
        if (Fade2->alpha >= 1) state = 7;
        break;
    case 7:
        // The veil hides everything from here until phase 9, so the lights, arcs and stones can
        // vanish at once without being seen.
        Ambient = Flash = nullptr;
        for (const auto& e : {Em1, Em2})
            if (e) e->GenerationStop = 1;
        DropArcs();
        Stones = nullptr;
        BirthTime = gTime;
        if (gVillage) {
            gVillage->State.Data.Portal_state = 4;
            gVillage->Portal_Smoke = VillageEmitter("EFFECT_PORTAL_SMOKE", 565, 540);
        }
        state = 8;
        break;
    case 8:
        if (gTime <= BirthTime + 3000) break;
        // After three seconds of black both veils lift at the same rate. The scene's own goes from
        // 1 to 0 in about 333 units of dt, the village's from 0.5 in about half that, so waiting
        // for Fade2 covers both.
        Fade2->Init(1, -0.003f, 1);
        if (gFade) gFade->Init(0.5f, -0.003f, 1);
        state = 9;
        break;
    case 9: {
        if (Fade2->alpha > 0) break;
        // Removal drops the manager's reference, which may be the last one. This copy keeps the
        // scene alive to the end of the block; after Step, Update must not touch any member.
        auto keep = shared_from_this();
        if (gWidgetManager) gWidgetManager->RemoveWidget(keep);
        TDialogVillage::Create(1032, 0, 0);
        PlayMusic("MUSIC_VILLAGE", 1);
        break;
    }
    default:
        break;
    }
}

int TPortalEffect::Draw() {
    PushGraphicsState();
    if (Ambient) Ambient->Draw(0.5f);
    SetBlend(LIGHTBLEND);
    for (int i = 0; i < 3; ++i) {
        if (Electro[i]) Electro[i]->PortalDraw();
        if (Electro2[i]) Electro2[i]->Draw();
    }
    if (Stones) {
        SetAlpha(Alpha);
        SetColor(255, 255, 255);
        DrawImage(Stones, static_cast<float>(dx + 576), 450);
    }
    if (Flash) {
        SetColor(100, 100, 255);
        Flash->Draw(0.6f);
    }
    PopGraphicsState();
    // Drawn last and outside the pushed state, so the veil covers the whole scene without its
    // blend or colours.
    Fade2->Draw();
    return 0;
}
