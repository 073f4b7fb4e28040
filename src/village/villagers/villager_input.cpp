// The player's hand on the villagers: hovering stops a villager and later
// opens its scroll, a click picks it up, the next click puts it down or
// into the building under the pointer, a click on a quest bubble talks to
// it, and three quick clicks on a parasite kill it.
#include <string>

#include "framework/core/color.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/language.h"
#include "shell/visuals/flash.h"
#include "shell/visuals/labels.h"
#include "village/buildings/upgrades.h"
#include "village/story/story_script.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/villagers/villager_nodes.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

namespace {

// A refused villager stays in hand and can be clicked again at once, so the pause keeps texts from
// piling up.
constexpr int kRefusalPause = 500;  // ms between two refusal texts
constexpr int kKillClicks = 3;
constexpr int kHomeScore = 100;

using V = TVillageCreature;

// The box is 30 wide and 40 high and moves with the hop: feet at (100, 200) and jump_h -10 give x
// 85 to 115 and y 165 to 205, edges included.
bool UnderPoint(const V& v, float px, float py) {
    return v.x - 15 <= px && px <= v.x + 15 && v.y + v.jump_h - 25 <= py && py <= v.y + v.jump_h + 15;
}

// Out of the player's reach: inside a building or hidden.
bool OutOfReach(const V& v) { return v.in_da_house || v.hided; }

void Label(int text, float x, float y) {
    const TColorPtr colour = gVillageType == VILLAGE_SNOW ? MakeColor(138, 156, 225) : MakeColor(255, 255, 255);
    TAdvancedMessageLabel::CreateLabel2(gStringText[text], x, y, gFontHelp, colour, 0.4f, 0.9f, 0.008f);
}

void PutIntoHouse(const TVillageCreaturePtr& v) {
    // Label place and hadHome are taken before IntoHouse, which can change the villager's home. v
    // is gDraggedCreature itself by reference, so nothing after that call reads it.
    const float tx = static_cast<float>(static_cast<int>(v->x));
    const float ty = static_cast<float>(static_cast<int>(v->y - 30 + v->jump_h));
    const bool hadHome = !v->sweet_home.expired();
    const int result = v->IntoHouse(gHoveredUpgrade);
    if (result == 0) {
        // A time of 0 means no refusal has been shown yet. After a text at 1000, a click at 1400
        // stays silent and one at 1500 shows the next.
        if (gRefusalTextTime != 0 && gTime - gRefusalTextTime < kRefusalPause) return;
        Label(hadHome ? 45 : 39, tx, ty);
        gRefusalTextTime = gTime;
    } else if (result == 2) {
        Label(40, tx, ty);
        if (gPlayer) {
            gPlayer->AddScores(kHomeScore);
            if (VillageState().SetPanelPoints) VillageState().SetPanelPoints(gPlayer->scores);
        }
    }
}

// 1 when a parasite took the click (the frame's input is over).
int ClickParazite(float px, float py) {
    for (const auto& p : *gCreatureList) {
        if (p->creature_color != V::PARAZITE || !UnderPoint(*p, px, py)) continue;
        // The old emitter is only told to stop making particles; the pointer then moves on to the
        // new one when the effect is found.
        if (p->click_effect) p->click_effect->GenerationStop = 1;
        const auto effect = gResManager ? gResManager->GetEffect("EFFECT_PARAZITE_CLICK") : nullptr;
        if (effect) {
            p->click_effect = TEmitter::Create(p->x, p->y - p->jump_h - 5, effect);
            VillageState().AddEmitter(p->click_effect);
        }
        TFlash::CreateFlash(static_cast<int>(p->x), static_cast<int>(p->y - p->jump_h - 10), 1.0f, 0.3f, gColorCream,
                            2.0f, 0);
        ++p->Clicks;
        PlaySound("SOUND_PARAZITE_CLICK");
        VillageState().ParaziteModeTime = gTime;
        p->LastClickTime = gTime;
        // Update takes clicks off again as time passes, so this counts clicks in quick succession
        // and not in total.
        if (p->Clicks >= kKillClicks) {
            // The victim is freed before ParaziteModeEnd is told, while Target still leads to it.
            // Target is weak, so a victim already gone is passed over.
            if (auto victim = p->Target.lock()) {
                victim->RemoveParazite();
                p->Target.reset();
            }
            if (VillageState().ParaziteModeEnd) VillageState().ParaziteModeEnd(p);
        }
        // Returning at once also ends the walk over the list, which ParaziteModeEnd may have
        // changed.
        return 1;
    }
    return 0;
}

// Only lifts the villager and ends its walk; UserInput goes on to Carry in the same frame, which
// sets the carried state. The height of -20 then lasts, since Hop does nothing in that state.
void PickUp(const TVillageCreaturePtr& v) {
    gDraggedCreature = v;
    v->jump_h = -20;
    v->Moving = 0;
    gHoveredCreature = nullptr;
    if (v->Path) v->Path->Remove();
    v->Path = nullptr;
    v->last_descision_time = gTime;
}

// 1 when the click was spent on a villager.
int ClickVillager(float px, float py) {
    for (const auto& v : *gCreatureList) {
        if (v->creature_color == V::PARAZITE || OutOfReach(*v) || !UnderPoint(*v, px, py)) continue;
        // A ridden villager can't be picked up, but it still uses up the click, so nothing behind
        // it is taken instead.
        if (v->ParaziteOnBoard) return 1;
        if (v->Emotion == static_cast<int>(TActivity::QUEST)) {
            QuestClick();
            return 1;
        }
        PickUp(v);
        return 1;
    }
    return 0;
}

// Stops the walk and sets the current activity back to WAITING, so that it is started again at a
// later decision and not left half done.
void HoldStill(const TVillageCreaturePtr& v) {
    v->StopMoving();
    if (auto first = v->needs.First()) first->status = TCreatureNeed::WAITING;
}

// Sends a villager that is no longer hovered on to its standing destination. It compares with
// gHoveredCreature, so callers must have set that for this frame first.
void ResumeWalk(const TVillageCreaturePtr& p) {
    if (p && p != gHoveredCreature && p->ConstantMove[0]) p->MoveTo(p->ConstantMove[1], p->ConstantMove[2]);
}

void Hover(float px, float py) {
    const TVillageCreaturePtr previous = gHoveredCreature;
    // Kept aside because the next line clears it. If the pointer is still on the same villager the
    // old time is put back, so the wait for the scroll goes on and doesn't start over.
    const int previousTime = previous ? previous->hover_time : 0;
    if (previous) previous->hover_time = 0;
    gHoveredCreature = nullptr;
    for (const auto& v : *gCreatureList) {
        if (OutOfReach(*v) || !UnderPoint(*v, px, py)) continue;
        // A parasite is marked as hovered but not stopped, and gets no hover_time, so it opens no
        // scroll.
        if (v->creature_color == V::PARAZITE) {
            gHoveredCreature = v;
            ResumeWalk(previous);
            return;
        }
        if (VillageState().ParaziteMode) {
            ResumeWalk(previous);
            return;
        }
        // The walk goes on after a match, so of several new villagers under the pointer the last
        // in the list wins, the one drawn on top. The one hovered before keeps the hover as soon
        // as it is reached.
        gHoveredCreature = v;
        if (v == previous) {
            HoldStill(v);
            v->hover_time = previousTime;
            return;
        }
        const auto first = v->needs.First();
        // Thought numbers are activity numbers, except that the YETI has 11, which no activity
        // uses.
        const int kind = v->creature_color == V::YETI ? 11 : first ? static_cast<int>(first->id) : 0;
        if (first && first->id != TActivity::EMPTY) v->current_thought = TStrings::GetThought(kind);
    }
    if (gHoveredCreature) {
        HoldStill(gHoveredCreature);
        gHoveredCreature->hover_time = gTime;
    }
    ResumeWalk(previous);
}

// Runs in every frame the villager is held. The feet hang 25 below the pointer, the heading turns
// to 90, facing down, and the decision time is renewed so that the wait for the next decision
// starts over.
void Carry(float px, float py) {
    const TVillageCreaturePtr& v = gDraggedCreature;
    v->x = px;
    v->y = py + 25;
    v->jump_state = 2;
    v->jump_scale = v->scale;
    v->Turn(90);
    v->last_descision_time = gTime;
}

}  // namespace

int TVillageCreature::UserInput() {
    if (!VillageState().UserInputEnable || !gCreatureList || !gMouse) return 0;
    if (VillageState().UpgradeDialogShown && VillageState().UpgradeDialogShown()) return 0;
    // Taking off the scroll turns the screen x into a village x; y needs no change.
    const float px = gMouse->x - (gVillage ? gVillage->Scroll_x : 0.0f);
    const float py = gMouse->y;
    const bool click = gMouse->Bt1Hit > 0;
    if (click && gDraggedCreature) {
        // A building under the pointer comes before the ground: even if it refuses, no drop is
        // tried with this click.
        if (gHoveredUpgrade) {
            PutIntoHouse(gDraggedCreature);
        } else if (gDraggedCreature->Drop()) {
            // Drop leaves the global to its caller. On unwalkable ground it returns 0, and the
            // villager stays in hand and is carried on below.
            gDraggedCreature = nullptr;
        }
    } else if (click) {
        if (ClickParazite(px, py)) return 0;
        // A quest bubble or a ridden villager ends the frame here. After a pick-up
        // gDraggedCreature is set, so control goes on to Carry.
        if (!VillageState().ParaziteMode && ClickVillager(px, py) && !gDraggedCreature) return 0;
    } else if (!gDraggedCreature) {
        Hover(px, py);
        return 0;
    }
    if (gDraggedCreature) Carry(px, py);
    return 0;
}

namespace {

// Both nodes are set to the nearest one before MoveTo, so no node from before the pick-up is left
// when the walk to a standing destination starts again.
void PutDown(V& v) {
    const TNodePtr node = NearestNodeFirst(v.x, v.y);
    v.CurrentNode = node;
    v.TargetNode = node;
    if (v.ConstantMove[0]) v.MoveTo(v.ConstantMove[1], v.ConstantMove[2]);
    // Out of the carried state, or Hop would leave the villager hanging; from height -20 gravity
    // now brings it down to land.
    v.jump_state = 1;
}

}  // namespace

int TVillageCreature::Drop() {
    // Tests the feet, which hang below the pointer, and not the pointer itself.
    if (!CheckWalkability(x, y)) return 0;
    PutDown(*this);
    return 1;
}

int TVillageCreature::ForceDrop() {
    PutDown(*this);
    // Comes last, since this pointer may be the villager's last owner and no member may be touched
    // after it.
    gDraggedCreature = nullptr;
    return 0;
}
