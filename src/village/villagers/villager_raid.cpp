// The villagers' side of a parasite raid: pairing a free parasite with a
// villager, the ride, and the capture that turns the villager into a
// parasite unless the player frees it first.
#include <algorithm>

#include "framework/core/main_loop.h"
#include "framework/effects/anim_image.h"
#include "shell/audio/sound_manager.h"
#include "village/buildings/upgrades.h"
#include "village/effects/evil_smoke.h"
#include "village/save_limits.h"
#include "village/story/dialog_village.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"

namespace {
constexpr int kPairingPause = 5000;   // ms between two pairings
constexpr int kCaptureTime = 5000;    // ms a parasite rides before its victim turns
constexpr int kCaptureDialogStage = 16;
}  // namespace

int TVillageCreature::AddParazite(const TVillageCreaturePtr& parazite) {
    if (!parazite) return 0;
    const TVillageCreaturePtr self = shared_from_this();
    if (!gParaziteList) Init();
    gParaziteList->AddLast(self);
    parazite->Target = self;
    // The code is set before the walk starts, so a parasite that already
    // stands on the victim's node climbs on at once.
    parazite->OnStopCode = 6;
    parazite->MoveTo(static_cast<int>(x), static_cast<int>(y - jump_h));
    Brainless = 1;
    StopMoving();
    return 0;
}

int TVillageCreature::StartParazite(const TVillageCreaturePtr& parazite) {
    ParaziteTime = gTime;
    ParaziteOnBoard = parazite;
    Parazite_effect = TVillageEvilSmoke::Create(shared_from_this());
    return 0;
}

int TVillageCreature::RemoveParazite() {
    if (gParaziteList) gParaziteList->Remove(shared_from_this());
    ParaziteOnBoard = nullptr;
    Brainless = 0;
    AddNeed(TActivity::EMPTY, 2000, 1);
    if (Parazite_effect) Parazite_effect->Kill();
    Parazite_effect = nullptr;
    return 0;
}

void TVillageCreature::PairParazite() {
    if (!(gTime > gLastPairingTime + kPairingPause) || Brainless || !gParaziteList || !gParaziteList->IsEmpty() ||
        !gCreatureList)
        return;
    TVillageCreaturePtr victim;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (c->creature_color != PARAZITE && c->ID < 1000 && !c->ParaziteOnBoard && !c->in_da_house) {
            victim = c;
            break;
        }
    if (victim)
        for (const TVillageCreaturePtr& c : *gCreatureList)
            if (c->creature_color == PARAZITE && !c->Target.lock()) {
                victim->AddParazite(c);
                break;
            }
    gLastPairingTime = gTime;
}

void TVillageCreature::Capture() {
    if (!ParaziteOnBoard || !(gTime > ParaziteTime + kCaptureTime)) return;
    const TVillageCreaturePtr self = shared_from_this();
    if (CurrentStage() == kCaptureDialogStage && !gCaptureDialogShown) {
        TDialogVillage::Create(1042, 2000, 0);
        gCaptureDialogShown = 1;
    }
    // The home keeps its place in sweet_home, but the parasite no longer
    // lives there.
    if (TUpgradePtr home = sweet_home.lock()) home->LivingCreatureList.Remove(self);
    creature_color = PARAZITE;
    PlaySound("SOUND_PARAZITE_CAPTURE");
    CreatureAnim = TAnimImage::Load2("IMAGE_VILLAGE_PARAZITE", -1);
    Brainless = 0;
    HighLight(1);
    Target.reset();
    speed_coef = 1.5f;
    descision_time = 300;
    def_jump_impulse *= 2;
    def_g_force = 0.12f;
    ParaziteOnBoard->Target.reset();
    ParaziteOnBoard->Brainless = 0;
    ParaziteOnBoard = nullptr;
    if (Parazite_effect) Parazite_effect->Kill();
    Parazite_effect = nullptr;
    SetEmotion(TActivity::UNHAPPY);
    // The next stage brings a newcomer for each villager taken, and a save
    // counts no more than a village holds.
    int& damage = VillageState().Data.ParaziteDamage;
    damage = std::min(damage + 1, static_cast<int>(kMaxSavedVillagers));
    if (gParaziteList) gParaziteList->Remove(self);
}
