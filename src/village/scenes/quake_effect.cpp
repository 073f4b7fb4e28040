/*
 * Directs the earthquake as a chain of phases stepped once per Update. Some phases end by the
 * clock or when the veil has darkened; 4, 8 and 10 stay put until a story dialog writes the next
 * state. BirthTime marks the moment the timed phases count from. Phase 9 gives three villagers
 * fixed IDs, and phase 11 finds them again by those IDs to take them away. Phase 12 marks the
 * effect dead.
 */
#include "village/scenes/quake_effect.h"

#include "framework/core/color.h"
#include "framework/core/main_loop.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/flash.h"
#include "shell/visuals/impulse.h"
#include "village/effects/small_effects.h"
#include "village/scenes/gate.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/villagers/villager.h"

namespace {
using V = TVillageCreature;

// The flash and the ring that mark a story character's coming or going.
void Apparition(float x, float y, float flashScale) {
    TFlash::CreateFlash(static_cast<int>(x), static_cast<int>(y), flashScale, 0.7f, MakeColor(255, 255, 255), 1.0f, 0);
    TStaticRing::Create(x, y, 0.01f, 0.01f);
}

}  // namespace

std::shared_ptr<TQuakeEffect> TQuakeEffect::Create() {
    StopMusic();
    auto q = std::make_shared<TQuakeEffect>();
    q->StartTime = gTime;
    q->Fade2 = std::make_shared<TFade2>();  // alpha 0, maximum 0: nothing shows
    return AddVisual(q);
}

void TQuakeEffect::Shake(int strength, int every) {
    // ShakeTime is shared by all phases, so shakes keep their distance across a change of phase as
    // well.
    if (gTime - ShakeTime < every) return;
    TScreenShake::CreateScreenShake(strength, 0.5f);
    ShakeTime = gTime;
}

void TQuakeEffect::Tremble() {
    Shake(2, 200);
    if (!gVillage) return;
    // A rest of 0 makes a paused geyser erupt at its next update. Each eruption draws a new rest
    // length, so the zero has to be written again on every call.
    for (const auto& g : {gVillage->Geysir1, gVillage->Geysir2})
        if (g) g->GenTime = 0;
}

int TQuakeEffect::Update(float dt) {
    if (Fade2) Fade2->Update(dt);
    switch (state) {
    case 0:
        if (gTime <= StartTime + 2000) break;
        ScrollVillage(-120, 0.3f);
        state = 1;
        break;
    case 1:
        // Reaches 0.4 in about 100 units of dt.
        Fade2->Init(0, 0.004f, 0.4f);
        state = 2;
        break;
    case 2:
        // The veil stops at its maximum; compared as floats, 0.4 is reached.
        if (Fade2->alpha < Fade2->max_alpha) break;
        BirthTime = gTime;
        state = 3;
        break;
    case 3:
        Tremble();
        if (gTime <= BirthTime + 3000) break;
        TDialogVillage::Create(2024, 0, 0);
        state = 4;
        break;
    case 4:
        Tremble();
        // Renewed on every update while the dialog is up, so the two seconds of phase 5 count from
        // the moment the story moves on, not from the start of the wait.
        BirthTime = gTime;
        break;
    case 5:
        Tremble();
        if (gTime <= BirthTime + 2000) break;
        // Without a gate the scene still goes on to the next phase.
        if (gVillage && gVillage->State.Gate) gVillage->State.Gate->Broke();
        state = 6;
        break;
    case 6:
        // Starts from the 0.4 the veil was holding, so the brightening shows no jump; it takes
        // about 133 units of dt.
        Fade2->Init(0.4f, -0.003f, 1);
        BirthTime = gTime;
        ScrollVillage(100, 0.5f);
        state = 7;
        break;
    case 7:
        // Weak aftershocks last two seconds, and one quiet second follows before the dialog.
        if (gTime < BirthTime + 2000) Shake(1, 200);
        if (gTime <= BirthTime + 3000) break;
        TDialogVillage::Create(2025, 0, 0);
        state = 8;
        break;
    case 9: {
        const struct {
            int colour;
            const char* name;
            int id;
            float x, y, flash;
        } who[] = {{V::BROWNIE_FULL, "Brownie", kBrownieId, 285, 355, 1},
                   {V::ELITE, "Elite1", kElite1Id, 250, 350, 2},
                   {V::ELITE, "Elite2", kElite2Id, 320, 350, 2}};
        for (const auto& w : who) {
            if (TVillageCreaturePtr c = V::CreateRandom(w.colour, w.name)) {
                // Phase 11 searches for exactly these IDs; without them it would wait for good.
                c->ID = w.id;
                c->x = w.x;
                c->y = w.y;
                c->Brainless = 1;
                c->angle = 90;
                c->Turn(90);
            }
            Apparition(w.x, w.y, w.flash);
        }
        TScreenShake::CreateScreenShake(3, 0.5f);
        TDialogVillage::Create(2027, 5000, 0);
        PlayMusic("MUSIC_VILLAGE", 1);
        state = 10;
        break;
    }
    case 11: {
        const TVillageCreaturePtr who[] = {V::SearchByID(kBrownieId), V::SearchByID(kElite1Id),
                                           V::SearchByID(kElite2Id)};
        // All three are checked before the first is removed, so the group leaves together. An
        // early return keeps state 11, and the search runs again at the next update.
        for (const auto& c : who)
            if (!c) return 0;  // the scene waits for all three
        for (const auto& c : who) {
            Apparition(c->x, c->y, c->ID == kBrownieId ? 1 : 2);
            c->Remove();
        }
        TScreenShake::CreateScreenShake(3, 0.5f);
        TDialogVillage::Create(2028, 2000, 0);
        state = 12;
        break;
    }
    case 12:
        Death = 1;
        break;
    default:  // 8 and 10: the story moves it on
        break;
    }
    return 0;
}

int TQuakeEffect::Draw() {
    if (Fade2) Fade2->Draw();
    return 0;
}
