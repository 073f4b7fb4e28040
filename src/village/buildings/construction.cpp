// A bought building's construction: start, the blinking clock, the finish
// that changes the village, and the per-frame update of every building.
#include <string>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/button_widget.h"
#include "platform/input.h"
#include "platform/random.h"
#include "puzzle/world/player.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/language.h"
#include "shell/visuals/count.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/labels.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/effects/blinker.h"
#include "village/effects/village_emitter.h"
#include "village/effects/info_scroll.h"
#include "village/story/dialog_village.h"
#include "village/tutorial.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

// BuildFinish raises this before testing it, so the tutorial's follow-up dialog sees 1 on the very
// first finish, road pieces included.
int gBuiltThisVisit = 0;

namespace {

bool IsRoadOrBridge(TUpgradeKindId k) { return k == KIND_ROAD || k == KIND_ROAD2 || k == KIND_BRIDGE; }

// These callbacks may be unset, and calling an empty std::function throws, so an empty one is
// skipped.
void Call(const std::function<void()>& f) {
    if (f) f();
}

// Stops the villager and lets it decide anew in 4 s, cheering meanwhile.
void Rethink(const TVillageCreaturePtr& v) {
    v->StopMoving();
    v->last_descision_time = gTime + 4000;
    v->AddNeed(TActivity::EMPTY, 0, 1);
    v->SetEmotion(TActivity::HAPPY);
}

// Decides when construction ends: Update calls BuildFinish on the first frame this is false. A
// null blinker also counts as run out, so a building flagged as under construction without a clock
// finishes on its next Update.
bool BlinkerRuns(const TBlinkerPtr& b) {
    // A blinker dropped from the effect list without dying (the village was
    // left mid-construction) counts as run out.
    return b && !b->Death && gVisualsList.Contains(std::static_pointer_cast<TVisuals>(b));
}

}  // namespace

// Raises the building flag and starts the blinker; from then on Update carries the construction
// until BuildFinish. The guard looks at the flag alone, not at built or Hide, so choosing a
// building that may be built is up to the caller.
int TUpgrade::BuildStart() {
    if (building) return 0;  // one construction at a time per building
    const float mx = x + cx, my = y + cy;
    const int ix = static_cast<int>(mx), iy = static_cast<int>(my);
    // Roads and the bridge add no score, even if their list entry has a cost, and of these only
    // the bridge moves the camera.
    if (!IsRoadOrBridge(Kind())) {
        const TColorPtr colour = gVillageType == VILLAGE_DESERT ? MakeColor(255, 255, 255) : MakeColor(138, 156, 225);
        TAdvancedMessageLabel::CreateLabel2(gStringText[57] + " +" + std::to_string(cost), mx, my,
                                            gResManager ? gResManager->GetBMFont("FONT_HELP") : nullptr, colour,
                                            0.4f, 0.9f, 0.008f);
        if (gPlayer) {
            gPlayer->AddScores(cost);
            // Comes after AddScores because the counter's target is the new total read back from
            // the player, not the amount added.
            if (VillageState().Points) VillageState().Points->TargetAmmount = gPlayer->scores;
        }
        // Village x plus scroll is screen x, so a building at x 500 asks for 259 - 500 = -241 and
        // its left edge lands at 259.
        ScrollVillageTo(259 - x, 0.5f);
    } else if (Kind() == KIND_BRIDGE) {
        ScrollVillageTo(300, 0.5f);
    }
    Call(VillageState().PanelStartHiding);
    // Set before BuildConnected runs, so a chain of connected buildings that led back here would
    // stop at the guard above instead of recursing without end.
    building = 1;
    Blinker = TBlinker::Create(Class, ix, iy, 1, 10, 0.02f);
    if (Kind() == KIND_ROAD2) {
        // This emitter is not kept in a slot, so neither Update nor BuildFinish pauses it. A plain
        // road takes neither branch and starts with no effect or sound.
        VillageEmitter("EFFECT_UPGRADE_BUILD_ROAD2", mx, my);
        PlaySound("SOUND_BUILD_ROAD", 0, 0);
    } else if (Kind() != KIND_ROAD) {
        if (gVillageType == VILLAGE_SNOW) {
            Emitter01 = VillageEmitter("EFFECT_UPGRADE_BUILD_SNOW", mx, my);
            Emitter02 = VillageEmitter("EFFECT_UPGRADE_BUILD_SNOW2", mx, my);
            Emitter03 = VillageEmitter("EFFECT_BEAM_SNOW", mx, -30);
        } else {
            Emitter01 = VillageEmitter("EFFECT_UPGRADE_BUILD_BEFORE", mx, my);
            Emitter02 = VillageEmitter("EFFECT_UPGRADE_BUILD_BEFORE2", mx, my);
            Emitter03 = VillageEmitter("EFFECT_BEAM", mx, -30);
            Ambient = std::make_shared<TLight>();
            Ambient->Speed = 0.02f;
            Ambient->Init2(static_cast<float>(ix), static_cast<float>(iy), MakeColor(200, 200, 237), 5.0f, 0);
        }
        if (Emitter03) {
            // The beam starts paused. Update releases it once the blinker's count is under 7, and
            // BuildFinish pauses it again.
            Emitter03->Pause = 1;
            const int left = gVillageType == VILLAGE_SNOW ? -500 : -100;
            const int width = gVillageType == VILLAGE_SNOW ? 2000 : 1000;
            Emitter03->BorderRect[0] = left;
            Emitter03->BorderRect[1] = -100;
            Emitter03->BorderRect[2] = width;
            // A top of -100 and a height of y + cy + 100 put the lower edge at the build point:
            // with y 300 and cy 80 the height is 480 and the edge 380.
            Emitter03->BorderRect[3] = static_cast<int>(y + cy + 100);
        }
        PlaySound("SOUND_BUILD_START", 0, 1);
    }
    BuildConnected();
    return 0;
}

// Relies on parents already resolved by FindParents; a building without one locks to null and is
// passed over. Each child goes through its own BuildStart, so it scores its own cost and starts
// its own connected children in turn.
int TUpgrade::BuildConnected() {
    TUpgradePtr self = shared_from_this();
    for (const TUpgradePtr& u : gUpgradeList)
        if (u != self && u->upgrade_connected && u->parent.lock() == self) u->BuildStart();
    return 0;
}

// Called from Update when the clock has run out. The order matters: the village flag is stored
// before the roads test near the end reads the flags, and built and Hide are settled before
// CountBuilt reads them.
int TUpgrade::BuildFinish() {
    TUpgradePtr self = shared_from_this();
    const float mx = x + cx, my = y + cy;
    ++gBuiltThisVisit;
    if (Kind() != KIND_ROAD) LogWrite(Class + " has been constructed", LOG_MESSAGE, "");
    if (gTutorial && gTutorial->id == TUTORIAL_UPGRADE && gBuiltThisVisit == 1) {
        TDialogVillage::Create(1008, 3000, 0);
        if (VillageState().Button_PLAY) VillageState().Button_PLAY->locked = 1;
    }
    if (gVillageType == VILLAGE_DESERT && Kind() == KIND_TAVERN) TDialogVillage::Create(1029, 3000, 0);
    Call(VillageState().PanelStartShow);
    // Starts the wind-down in Update, which pauses the two remaining emitters a few seconds later
    // and then zeroes this time.
    BuildingEndTime = gTime;
    if (Emitter03) Emitter03->Pause = 1;
    Ambient = nullptr;
    RentTime = gTime;
    TScreenShake::CreateScreenShake(2, 0.5f);
    if (Kind() == KIND_BRIDGE) Call(VillageState().CreateZeppelin);
    // A tavern sets entry 0 and a market entry 3. Huts and road pieces carry -1, which must be
    // kept out because it would index before the array.
    if (const TUpgradeKind* kind = FindUpgradeKind(Class); kind && kind->VillageFlag >= 0)
        VillageState().Data.Buildings[kind->VillageFlag] = 1;
    if (Kind() == KIND_CENTER) VillageState().DropCampFire();
    if (Kind() == KIND_CENTER || Kind() == KIND_TAVERN) {
        if (VillageState().Salute) VillageState().Salute->Pause = 0;
        VillageState().SaluteUpdTime = gTime;
        ScrollVillageTo(0, 0.1f);
        if (gCreatureList)
            for (const TVillageCreaturePtr& v : *gCreatureList)
                if (v->creature_color != TVillageCreature::PARAZITE && v->creature_color != TVillageCreature::YETI)
                    Rethink(v);
    }
    // A new hut makes the homeless decide again, but assigns nobody. A villager whose first need
    // is HOME and already proceeding is not interrupted; needs behind the first are not looked at.
    if (IsHut(Class) && gCreatureList) {
        for (const TVillageCreaturePtr& v : *gCreatureList) {
            if (v->sweet_home.lock() || v->creature_color == TVillageCreature::PARAZITE) continue;
            const TCreatureNeedPtr first = v->needs.First();
            if (first && first->id == TActivity::HOME && first->status == TCreatureNeed::PROCEEDING) continue;
            Rethink(v);
        }
    }
    // Without this Update would stay in its construction branch and, with the blinker gone, finish
    // the building again on every frame.
    building = 0;
    Blinker = nullptr;
    Hide = 0;
    built = 1;
    if (Kind() != KIND_ROAD && Kind() != KIND_ROAD2) VillageEmitter("EFFECT_AFTER_BEAM", mx, my);
    if (Kind() == KIND_ROAD2) {
        VillageEmitter("EFFECT_UPGRADE_BRICKS", mx, my);
        VillageEmitter("EFFECT_UPGRADE_BUILD", mx, my);
        if (auto effect = gResManager ? gResManager->GetEffect("EFFECT_UPGRADE_BUILD_UNDER") : nullptr) {
            effect->UserDraw = 1;
            building_effect = TEmitter::Create(mx, my, effect);
            VillageState().AddEmitter(building_effect);
        }
    }
    TNode::UpdateGraph();
    // A building that replaces its parent takes over its villagers; a connected one leaves the
    // parent as it is. The lists are copied before the parent's are emptied, and each villager's
    // link is then turned to this building, or it would still lead to the hidden parent.
    if (TUpgradePtr p = parent.lock(); p && !upgrade_connected) {
        p->Hide = 1;
        CreatureList.Clear();
        LivingCreatureList.Clear();
        for (const auto& v : p->CreatureList) CreatureList.AddLast(v);
        for (const auto& v : p->LivingCreatureList) LivingCreatureList.AddLast(v);
        p->CreatureList.Clear();
        p->LivingCreatureList.Clear();
        for (const auto& v : LivingCreatureList) v->sweet_home = self;
        for (const auto& v : CreatureList) v->house = self;
        if (p->smoke && p->smoke_effect) {
            p->smoke_effect->GenerationStop = 1;
            p->smoke = 0;
        }
        // The chimney sits at this building's own offset, so x 200 with px 35 smokes at 235; both
        // offsets 0 mean no chimney.
        if (!smoke && (px || py)) {
            smoke = 1;
            smoke_effect = ChimneySmoke(x + px, y + py, Rand(0, 1) != 0);
        }
    }
    // Has to follow the hiding of the parent, because a hidden building gets no count of its own.
    CountBuilt();
    // With the roads flag set, a finished plain road at once starts every building that names it
    // as parent. Unlike BuildConnected, this does not ask for upgrade_connected.
    if (VillageState().Data.Built(UPGRADE_FLAG_ROADS) && Kind() == KIND_ROAD)
        for (const TUpgradePtr& u : gUpgradeList)
            if (u->parent.lock() == self) u->BuildStart();
    // Runs last, when the flags and counts above have changed. A check of 0 locks the build button
    // and also ends its blinking.
    if (const auto& dialog = VillageState().UpgradeDialog) {
        dialog->PrepareUpgrades();
        if (const auto& button = VillageState().Button_BUILD) {
            const bool can = dialog->CheckUpgrades() != 0;
            button->locked = can ? 0 : 1;
            if (!can) button->blink = 0;
        }
    }
    return 0;
}

// Runs for hidden buildings too, which is what lets a building still hidden during its
// construction reach BuildFinish.
int TUpgrade::Update(float dt) {
    TUpgradePtr self = shared_from_this();
    // The for-rent sign: grows once, then pulses for good.
    if (RentState == 0) {
        RentScale = 0;
    } else if (RentState == 1) {
        RentScale += RentSpeed * dt;
        // States 1 and 2 hand over to each other at 0.65 and 0.55, and the clamps keep a long
        // frame from overshooting. At speed 0.004 the first growth takes about 163 units of dt.
        if (RentScale > 0.65f) {
            RentScale = 0.65f;
            RentState = 2;
        }
    } else if (RentState == 2) {
        RentScale -= RentSpeed * dt;
        if (RentScale < 0.55f) {
            RentScale = 0.55f;
            RentState = 1;
        }
    }
    // A RentTime of 0 keeps the sign down; otherwise it starts to grow 2 s after the finish.
    if (RentTime != 0 && gTime > RentTime + 2000 && RentState == 0) RentState = 1;

    // The info scroll opens once the hover glow has reached its top.
    const bool hovered = gHoveredUpgrade == self;
    if (!VillageState().Closing && !VillageState().Showing && hovered && !scroll && !gDraggedCreature &&
        gHoverGlow >= HOVER_GLOW_MAX) {
        scroll = TScroll::Create(self);
        scroll->state = SCROLL_OPENING;
    } else if (!hovered && scroll && scroll->state == SCROLL_OPEN) {
        // Reached only from SCROLL_OPEN, so a scroll still opening is closed on a later frame,
        // once it is open.
        scroll->state = SCROLL_CLOSING;
    }
    // Letting go of the dead scroll allows the next hover to create a new one.
    if (scroll && scroll->Death) scroll = nullptr;

    if (Ambient) Ambient->Update(dt);

    // With an end time of 10000, Emitter01 is paused once gTime passes 12800 and Emitter02 once it
    // passes 13300; zeroing the time then ends this step.
    if (!building && BuildingEndTime != 0) {
        if (gTime > BuildingEndTime + 2800 && Emitter01) Emitter01->Pause = 1;
        if (gTime > BuildingEndTime + 3300) {
            if (Emitter02) Emitter02->Pause = 1;
            BuildingEndTime = 0;
        }
    }
    if (building) {
        if (Kind() != KIND_ROAD && Blinker && Blinker->count < 7) {
            if (Emitter03) {
                Emitter03->Pause = 0;
                // The limit is tested before the step, so the rate can end a little above it: 149
                // with dt 20 becomes 153 and then stays.
                if (Emitter03->GenSpeed < 150) Emitter03->GenSpeed += 0.2f * dt;
            }
            if (Emitter01 && Emitter01->GenSpeed < 70) Emitter01->GenSpeed += 0.15f * dt;
        }
        if (!BlinkerRuns(Blinker)) BuildFinish();
        else alpha = Kind() == KIND_ROAD2 ? Blinker->alpha : 0;
    }

    // The hover glow, shared: every building steps it.
    if (gHoveredUpgrade && gHoverActive == 1) {
        // The step is taken once per listed building, so the fade speed depends on the list: 5
        // buildings at dt 10 add 5 * 0.02 = 0.1 a frame.
        gHoverGlow += 0.002f * dt;
        if (gHoverGlow > HOVER_GLOW_MAX) gHoverGlow = HOVER_GLOW_MAX;
    } else {
        gHoverGlow -= 0.002f * dt;
        // The hovered building is remembered until the glow is spent, so the highlight can fade
        // out on the building the mouse has left.
        if (gHoverGlow < 0) {
            gHoverGlow = 0;
            gHoveredUpgrade = nullptr;
        }
    }

    // Window lights: the first change waits a little, later ones follow at once.
    if (Light || Light2) {
        const bool evening = VillageState().Data.DayTime == 5 || VillageState().Data.DayTime == DAYTIME_NIGHT;
        // Windows light up only with somebody inside, except in the center, which needs nobody.
        const bool wanted = evening && (!CreatureList.IsEmpty() || Kind() == KIND_CENTER);
        if ((Light_state == 1 || Light_state == 2) && !wanted) {
            if (Light_timeout == 0) {
                Light_timeout = Rand(500, 2000);
                Light_time = gTime;
            } else if (gTime > Light_time + Light_timeout) {
                Light_state = 3;
            }
        } else if (Light_state == 0 && wanted) {
            if (Light_timeout == 0) {
                Light_timeout = Rand(500, 2000);
                Light_time = gTime;
                Light_alpha = 0;
            } else if (gTime > Light_time + Light_timeout) {
                Light_state = 1;
            }
        }
        // A lit window flickers: alpha climbs past 1.0, sinks below 0.8 and climbs again as states
        // 1 and 2 alternate. State 3 takes it below 0 and switches the light off.
        if (Light_state == 1) {
            Light_alpha += Light_speed * dt;
            if (Light_alpha > 1.0f) Light_state = 2;
        } else if (Light_state == 2) {
            Light_alpha -= Light_speed * dt;
            if (Light_alpha < 0.8f) Light_state = 1;
        } else if (Light_state == 3) {
            Light_alpha -= Light_speed * dt;
            if (Light_alpha < 0) Light_state = 0;
        }
    }
    return 0;
}

// The hover test comes first because each Update reads its result. Subtracting the scroll turns
// screen x into village x: mouse 300 at scroll -200 is 500.
int TUpgrade::UpdateUpgrades(float dt) {
    HoverUpgrade(static_cast<int>(MouseX() - VillageScrollX()), static_cast<int>(MouseY()));
    for (const TUpgradePtr& u : gUpgradeList) u->Update(dt);
    return 0;
}
