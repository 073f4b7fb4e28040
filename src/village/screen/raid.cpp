// Parasite raids on the village screen and the hurry sign.
#include "village/screen/raid.h"

#include <algorithm>
#include <string>

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"
#include "shell/visuals/flash.h"
#include "village/buildings/build_dialog.h"
#include "village/effects/evil_smoke.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

namespace {

using V = TVillageCreature;

// The panel slides back in with BUILD (not blinking), PLAY and TROPHY locked:
// during a raid the player may only fight, or leave by MENU.
void PanelBackLocked() {
    if (!gVillage || !gVillage->Panel) return;
    const TPanelPtr& p = gVillage->Panel;
    p->SetHided(0);
    p->StartShow();
    if (p->Button_BUILD) {
        p->Button_BUILD->locked = 1;
        p->Button_BUILD->blink = 0;
    }
    if (p->Button_PLAY) p->Button_PLAY->locked = 1;
    if (p->Button_TROPHY) p->Button_TROPHY->locked = 1;
}

void PanelAway() {
    if (gVillage && gVillage->Panel) gVillage->Panel->StartHiding();
}

// The hunter lets go of a parasite that is gone.
void ForgetHunted(const TVillageCreaturePtr& p) {
    if (!p || gHunterTarget != p) return;
    gHunterTarget = nullptr;
    if (auto yeti = V::SearchByID(V::Yeti_id)) yeti->OnStopCode = 0;
}

// The last parasite of a story raid: the story goes on with a dialog.
struct TRaidEnding {
    int stage;
    bool destroyed;
    int dialog, delay, locked;
    bool inputOff;
    float scrollTo;  // 0: no scroll
};
constexpr TRaidEnding kEndings[] = {
    {16, false, 1043, 0, 1, false, 0},
    {18, true, 2010, 3000, 0, true, 500},
    {28, true, 2020, 1000, 0, true, 0},
    {33, true, 2026, 1000, 0, true, 0},
};

const TRaidEnding* EndingOf(int stage) {
    for (const TRaidEnding& e : kEndings)
        if (e.stage == stage) return &e;
    return nullptr;
}

}  // namespace

// ---- the raid ----

int TVillageMode::ParaziteModeStart(int count) {
    Hurry = 1;
    THurry::Create();
    gLastHuntTime = gLastPairingTime = gTime;
    StopMusic();
    State.ParaziteMode = 1;
    State.ParaziteModeTime = gTime;
    State.Data.ParaziteDamage = 0;
    for (int i = 1; i <= count; ++i) {
        TVillageCreaturePtr p = V::CreateRandom(V::PARAZITE, "Dark Orb");
        if (!p) continue;
        p->HighLight(1);
        p->Hide(0);
        p->Unhide(Rand(500, 4000), 1);
        p->x = static_cast<float>(Rand(Cave_x - 10, Cave_x + 10));
        p->y = static_cast<float>(Rand(Cave_y - 5, Cave_y + 5));
        p->angle = 90;
        p->speed_coef = 1.5f;
        p->descision_time = 300;
        p->def_jump_impulse *= 2;
        p->def_g_force = 0.12f;
        p->CurrentNode = TNode::Find(static_cast<int>(p->x), static_cast<int>(p->y));
    }
    if (CurrentStage() == 16 && gFade) gFade->Init(0.3f, -0.002f, 0.5f);
    State.UserInputEnable = 1;
    PanelBackLocked();
    LogWrite("A raid of " + std::to_string(count) + " parasites", LOG_MESSAGE, "");
    return 0;
}

int TVillageMode::ParaziteModeUpdate(int dt) {
    if (State.ParaziteMode && !Hurry && gTime > State.ParaziteModeTime + RAID_HURRY_PERIOD) {
        Hurry = 1;
        HurryCount += 1;
        if (HurryCount == 1) {
            THurry::Create();
        } else {
            // Hurry stays 1: the timer stops while the box is up.
            ShowMessageBox(RAID_FAILED_BOX_ID, shared_from_this(), gStringText[RAID_FAILED_TEXT], 1,
                           "IMAGE_GUI_BT_OK", "", 0);
        }
    }
    // A failed raid restarts the visit behind the director's fade. The visit
    // acts on black here, right after its visuals stepped the veil, so the
    // villagers are cleared before their update in that frame.
    if (Restart && !RestartFading && gFade) {
        RestartFading = 1;
        std::weak_ptr<TWidget> self = weak_from_this();
        RequestScreen(kScreenVillage, kScreenVillage, {0.012f, TScreenPhase::kAskersUpdate}, [self] {
            auto village = std::dynamic_pointer_cast<TVillageMode>(self.lock());
            if (!village) return;
            village->Restart = village->RestartFading = 0;
            V::Clear();
            V::Init();
            village->Clear();
            // The showing finds the stage's save, restores it and replays the entry.
        });
    } else if (Restart) {
        ScreenChangeAtBlack();
    }
    if (State.ParaziteMode && RedScreenAlpha < 1) RedScreenAlpha += RED_VEIL_STEP * static_cast<float>(dt);
    if (!State.ParaziteMode && RedScreenAlpha > 0) RedScreenAlpha -= RED_VEIL_STEP * static_cast<float>(dt);
    RedScreenAlpha = std::min(1.0f, std::max(0.0f, RedScreenAlpha));
    return 0;
}

// Removes the parasite p: its sparks stop, it bursts with a flash and a
// shake, and it goes. hunterFirst: the hunter lets go before the removal
// (the last parasite of a story raid), else after the sound.
static void Burst(const TVillageCreaturePtr& p, bool hunterFirst) {
    if (p->click_effect) p->click_effect->GenerationStop = 1;
    if (gEffectParaziteExplode) {
        if (gVillage)
            gVillage->AddEmitter(TEmitter::Create(p->x, p->y - p->jump_h - 5, gEffectParaziteExplode, 0));
    } else {
        LogWrite("Village effect missing: EFFECT_PARAZITE_EXPLODE; the parasite bursts without dust", LOG_ERROR, "");
    }
    TFlash::CreateFlash(static_cast<int>(p->x), static_cast<int>(p->y - p->jump_h - 10), 2.0f, 0.4f, gColorCream,
                        2.0f, 1);
    TScreenShake::CreateScreenShake(2, 0.5f);
    if (hunterFirst) ForgetHunted(p);
    p->Remove();
    PlaySound("SOUND_PARAZITE_REMOVE_VILLAGE", 0, 0);
    if (!hunterFirst) ForgetHunted(p);
}

int TVillageMode::ParaziteModeEnd(const std::shared_ptr<TVillageCreature>& p) {
    if (!p) return 0;
    const TVillageCreaturePtr keep = p;  // the removal may drop the last other owner
    if (V::ParaziteCount() != 1) {
        Burst(keep, false);
        return 0;
    }
    if (const TRaidEnding* e = EndingOf(CurrentStage())) {
        if (e->destroyed) Burst(keep, true);
        TDialogVillage::Create(e->dialog, e->delay, e->locked);
        if (e->inputOff) State.UserInputEnable = 0;
        PanelAway();
        if (e->scrollTo != 0) ScrollTo(e->scrollTo, 0.5f);
    }
    if (State.UpgradeDialog) State.UpgradeDialog->PrepareUpgrades();
    if (Panel) {
        if (Panel->Button_PLAY) Panel->Button_PLAY->locked = 0;
        if (Panel->Button_TROPHY) Panel->Button_TROPHY->locked = 0;
    }
    State.ParaziteMode = 0;
    // Captives are let go at once. RemoveParazite also wakes them and takes
    // them off the ridden list, so none stands still for good.
    if (gCreatureList)
        for (const TVillageCreaturePtr& c : *gCreatureList) {
            if (!c->ParaziteOnBoard) continue;
            if (c->ParaziteOnBoard->Target.lock() == c) c->ParaziteOnBoard->Target.reset();
            c->RemoveParazite();
            c->SetEmotion(TActivity::HAPPY);
        }
    for (int id : {V::Ell_id, V::Red_id, V::Orbus_id}) {
        TVillageCreaturePtr c = V::SearchByID(id);
        if (!c) continue;
        c->Brainless = 0;
        if (c->sweet_home.lock()) c->OuttaHouse();
    }
    PlayMusic("MUSIC_VILLAGE", 1);
    return 0;
}

// ---- the hurry sign ----

std::shared_ptr<THurry> THurry::Create() {
    auto h = std::make_shared<THurry>();
    h->Init();
    h->Over = 1;
    return AddVisual(h);
}

int THurry::Init() {
    Image = ResImage("IMAGE_HURRY");
    scale = 0;
    scale_speed = 0.04f;
    Impulse = TImpulse::CreateImpulse(0.05f, 0.3f, 0.2f, 0);
    PanelAway();
    if (gVillage) {
        gVillage->State.UserInputEnable = 0;
        gVillage->State.ParaziteModeTime = gTime;
    }
    return 0;
}

int THurry::Update(float dt) {
    switch (state) {
    case 0:
        scale += scale_speed * dt;
        if (scale > 1) {
            scale = 1;
            if (Impulse) Impulse->started = 1;
            state = 1;
        }
        break;
    case 1:
        scale = 1 + (Impulse ? Impulse->impulse_strength : 0);
        if (!Impulse || Impulse->Death) {
            scale = 1;
            state = 2;
        }
        break;
    case 2: {
        const bool timeUp =
            gVillage && gVillage->State.ParaziteMode && gTime > gVillage->State.ParaziteModeTime + HURRY_SIGN_HOLD;
        const bool clicked = gMouse && (gMouse->Bt1Hit || gMouse->Bt2Hit);
        if (timeUp || clicked) state = 3;
        break;
    }
    case 3:
        scale -= scale_speed * dt;
        if (scale < 0) {
            scale = 0;
            state = 4;
        }
        break;
    default:
        Death = 1;
        if (gVillage) {
            gVillage->State.UserInputEnable = 1;
            gVillage->State.ParaziteModeTime = gTime;
            gVillage->Hurry = 0;
        }
        PanelBackLocked();
        break;
    }
    return 0;
}

int THurry::Draw() {
    if (!Image) return 0;
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetScale(scale, scale);
    DrawImage(Image, 400 - (gVillage ? gVillage->Scroll_x : 0), 300);
    PopGraphicsState();
    return 0;
}

int CountHurrySigns() {
    int n = 0;
    for (const TVisualsPtr& v : gVisualsList) n += std::dynamic_pointer_cast<THurry>(v) != nullptr && !v->Death;
    return n;
}
