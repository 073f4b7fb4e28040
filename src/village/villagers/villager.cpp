/*
 * Holds the list of villagers and the globals that input, raids and drawing share, makes new
 * villagers and moves them on by one frame. Creation appends to gCreatureList, making the lists
 * first when there are none. UpdateCreatures then walks that list. Update settles the hide and
 * unhide timers first, goes on to raid, hover and AI, and last turns, sizes and hops the body,
 * since the hop needs this frame's scale. Timers run on gTime in milliseconds, while dt scales
 * motion and fading.
 */
#include "village/villagers/villager.h"

#include <algorithm>
#include <cmath>

#include "framework/core/main_loop.h"
#include "framework/effects/anim_image.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "puzzle/game/game.h"
#include "platform/random.h"
#include "shell/app/resource_binding.h"
#include "shell/text/language.h"
#include "village/effects/camp_fire.h"
#include "village/effects/evil_smoke.h"
#include "village/effects/info_scroll.h"
#include "village/story/dialog_village.h"
#include "village/save_limits.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager_nodes.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

std::shared_ptr<TList<TVillageCreature>> gCreatureList;
std::shared_ptr<TList<TVillageCreature>> gParaziteList;
int gLastPairingTime = 0;
TVillageCreaturePtr gDraggedCreature;
TVillageCreaturePtr gHoveredCreature;
int gCreatureIDCounter = 0;
uint8_t gQuestPending = 0;
int gQuestClicks = 0;
int gRefusalTextTime = 0;
int gCaptureDialogShown = 0;
TVillageCreaturePtr gHunterTarget;
int gLastHuntTime = 0;

namespace {

// The largest pace a villager is made with; a quarter more stays finite.
constexpr float kMaxVillagerPace = 1e38f;

// Pictures by colour; colour 10 (and any other) has none.
const char* PictureId(int colour) {
    switch (colour) {
    case 1: return "IMAGE_VILLAGE_CREATURE_RED";
    case 2: return "IMAGE_VILLAGE_CREATURE_GREEN";
    case 3: return "IMAGE_VILLAGE_CREATURE_BLUE";
    case 4: return "IMAGE_VILLAGE_CREATURE_YELLOW";
    case 5: return "IMAGE_VILLAGE_CREATURE_PURPLE";
    case 6: return "IMAGE_VILLAGE_CREATURE_BROWN";
    case 7: return "IMAGE_VILLAGE_CREATURE_SKY";
    case 8: return "IMAGE_VILLAGE_PARAZITE";
    case 9: return "IMAGE_VILLAGE_ORBUS";
    case 11: return "IMAGE_VILLAGE_YETI";
    case 12: return "IMAGE_VILLAGE_BROWNIE_FULL";
    case 13: return "IMAGE_VILLAGE_ELITE";
    case 14: return "IMAGE_VILLAGE_BROWNIE";
    case 15: return "IMAGE_VILLAGE_BROWNIE_GOOD";
    default: return nullptr;
    }
}

// Null for a colour without a picture, so CreatureAnim must be tested before use.
std::shared_ptr<TAnimImage> LoadPicture(int colour) {
    const char* id = PictureId(colour);
    return id ? TAnimImage::Load2(id, -1) : nullptr;
}

}  // namespace

int TCreatureNeed::Init(TActivity kind, int life) {
    id = kind;
    lifetime = life;
    status = WAITING;
    birthtime = gTime;
    return 0;
}

// Counts up before use, so the first ID is 1, and numbering starts at 1 again after Clear.
TVillageCreature::TVillageCreature() { ID = ++gCreatureIDCounter; }

// ---- the list ----

int TVillageCreature::Init() {
    gCreatureList = std::make_shared<TList<TVillageCreature>>();
    gParaziteList = std::make_shared<TList<TVillageCreature>>();
    return 0;
}

int TVillageCreature::Clear() {
    gCaptureDialogShown = 0;
    gRefusalTextTime = 0;
    gQuestPending = 0;
    gQuestClicks = 0;
    gCreatureIDCounter = 0;
    // Emptied before they are let go, so that a holder of the same list, such as UpdateCreatures
    // in mid-walk, shares an empty list and not the old villagers.
    if (gCreatureList) gCreatureList->Clear();
    if (gParaziteList) gParaziteList->Clear();
    gCreatureList = nullptr;
    gParaziteList = nullptr;
    return 0;
}

// The villager must be owned by a shared_ptr, since shared_from_this throws otherwise. Other
// owners such as gDraggedCreature keep their pointer, so it can outlive its place in the list.
int TVillageCreature::Remove() {
    if (gCreatureList) gCreatureList->Remove(shared_from_this());
    return 0;
}

TVillageCreaturePtr TVillageCreature::SearchByID(int id) {
    if (!gCreatureList) return nullptr;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (c->ID == id) return c;
    return nullptr;
}

// Gives the first match in list order. The list is re-sorted by depth, so among several villagers
// of one colour the answer can change from frame to frame.
TVillageCreaturePtr TVillageCreature::SearchByColor(int colour) {
    if (!gCreatureList) return nullptr;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (c->creature_color == colour) return c;
    return nullptr;
}

int TVillageCreature::ParaziteCount() {
    if (!gCreatureList) return 0;
    int n = 0;
    for (const TVillageCreaturePtr& c : *gCreatureList) n += c->creature_color == PARAZITE;
    return n;
}

// ---- creation ----

TVillageCreaturePtr TVillageCreature::Create(float x, float y, float speed, int colour) {
    // Tested before anything is made, so a refused villager uses up no ID.
    if (gCreatureList && gCreatureList->Count() >= static_cast<size_t>(kMaxSavedVillagers)) {
        LogWrite("the village holds " + std::to_string(kMaxSavedVillagers) +
                     " villagers, as many as a save keeps; no more come",
                 LOG_WARNING, "village");
        return nullptr;
    }
    auto c = std::make_shared<TVillageCreature>();
    c->creature_color = colour;
    c->CreatureAnim = LoadPicture(colour);
    c->name = colour >= RED && colour <= SKY ? TStrings::GetName(colour) : "";
    c->x = x;
    c->y = y;
    c->Moving = 0;
    c->in_da_house = 0;
    // The spread is taken on a pace held well inside the float range, so a
    // saved pace near its end stays a number.
    const float pace = std::clamp(speed, -kMaxVillagerPace, kMaxVillagerPace);
    // A pace of 2 gives bounds of 1.5 and 2.5.
    c->speed = static_cast<float>(Rnd(pace - pace / 4, pace + pace / 4));
    c->Velocity = c->CurrentVelocity = c->MidVelocity = TVector(0, 0);
    c->def_jump_impulse = static_cast<float>(Rnd(-1.4, -0.9));
    c->def_g_force = 0.06f;
    c->avg_descision_time = Rand(2, 6) * 1000;
    c->descision_rand = 1000;
    c->Emotion_generate_time = Rand(9000, 12000);
    for (int n = 0; n < NEED_COUNT; ++n) {
        // Home starts at 60 to 70, just under the level of 70 past which a need queues an
        // activity; the others start anywhere from 0 to 100.
        c->all_needs[n][0] = static_cast<float>(n == HOME_NEED ? Rand(60, 70) : Rand(0, 100));
        c->all_needs[n][1] = n == SLEEP_NEED ? 0.01f : 0.004f;
    }
    c->homeless_max = Rand(10000, 20000);
    c->AddNeed(TActivity::EMPTY, 8000, 1);
    // Init replaces both lists, so it runs only when there is none; otherwise it would drop the
    // villagers already there.
    if (!gCreatureList) Init();
    gCreatureList->AddLast(c);
    return c;
}

TVillageCreaturePtr TVillageCreature::CreateRandom(int colour, const std::string& name) {
    TNodePtr node = DrawRandomNode([](const TNode& n) { return n.Unwalkable == 0; }, "a newcomer");
    if (colour == 0) {
        const int stage = CurrentStage();
        // Up to stage 8 the draw is from RED to PURPLE, from stage 9 BROWN joins, and from stage
        // 26 SKY.
        colour = stage > 25 ? Rand(1, 7) : stage > 8 ? Rand(1, 6) : Rand(1, 5);
    }
    // Without a walkable node the newcomer still comes out of the cave and
    // stands there, on the node nearest to it when the graph has one.
    float cx = 0, cy = 0;
    CavePoint(gVillageType, cx, cy);
    if (!node) node = TNode::Find(static_cast<int>(cx), static_cast<int>(cy));
    const float nx = node ? node->x : cx, ny = node ? node->y : cy;
    TVillageCreaturePtr c = Create(nx, ny, 2.0f, colour);
    if (!c) return nullptr;
    c->CurrentNode = node;
    // Create leaves this at 0. Set here, the homeless wait counts from the arrival and not from
    // the zero of the clock.
    c->homeless_time = gTime;
    if (!name.empty()) c->name = name;
    return c;
}

// ---- the frame ----

int TVillageCreature::UpdateCreatures(float dt) {
    // Held here, so a list replaced or cleared by a villager's action stays
    // valid for the rest of this walk.
    const std::shared_ptr<TList<TVillageCreature>> list = gCreatureList;
    if (!list) return 0;
    for (const TVillageCreaturePtr& c : *list) {
        // c refers into the list, and an Update that removes the villager could end that element,
        // so the scroll test below goes through a pointer of its own.
        const TVillageCreaturePtr self = c;
        self->Update(dt);
        // State 3 is also what FollowHover sets when the pointer leaves, so switching input off
        // closes scrolls the same way.
        if (!VillageState().UserInputEnable && self->scroll) self->scroll->state = 3;
    }
    return 0;
}

int TVillageCreature::Update(float dt) {
    const TVillageCreaturePtr self = shared_from_this();  // an action may drop it from the list
    // Both timers are tested ahead of the hided return below, or a hidden villager could never
    // come back. When both times have passed in one frame, the unhide comes second and wins.
    if (hide_flag && gTime > hide_time) {
        hided = 1;
        hide_flag = 0;
    }
    if (unhide_flag && gTime > unhide_time) {
        hided = 0;
        unhide_flag = 0;
        // A villager not yet settled starts its homeless wait afresh, so time spent hidden doesn't
        // count toward it.
        if (!settled) homeless_time = gTime;
        AddNeed(TActivity::EMPTY, 8000, 1);
        if (unhide_emo && creature_color != PARAZITE) SetEmotion(TActivity::HAPPY);
    }
    if (hided) return 0;

    // Lights the camp fire in stage 1 once the Ell_id villager stands on its target node. Asking
    // for state 0 keeps a fire already started from being set back to 1.
    if (CurrentStage() == 1 && ID == Ell_id && TargetNode && CurrentNode == TargetNode && VillageState().CampFire &&
        VillageState().CampFire->state == 0)
        VillageState().CampFire->state = 1;
    if (Parazite_effect) Parazite_effect->Update2();
    if (click_effect) {
        click_effect->x = x;
        click_effect->y = y + jump_h - 5;
        click_effect->PositionParticles(click_effect->x, click_effect->y);
    }
    if (VillageState().ParaziteMode) {
        PairParazite();
        Capture();
    }
    FollowHover();
    AI(dt);

    if (Turning) {
        // Less than one step away, the heading snaps to the goal, so it can't swing to and fro
        // around it. From 0 to 45 at 10 a frame it goes 10, 20, 30, 40, 45.
        if (std::fabs(angle - TurnAngle) < angle_speed) {
            angle = TurnAngle;
            // Cleared before the call, so a turn begun inside OnStopTurning would not be switched
            // off again.
            Turning = 0;
            OnStopTurning();
        } else {
            angle += angle < TurnAngle ? angle_speed : -angle_speed;
        }
    }
    const bool snow = gVillageType == VILLAGE_SNOW;
    // Depth scale grows with y: 480 gives 0.8. In the village it stays at 0.7 above y 420 and
    // reaches 1 at 600; on the snow map it moves only between 0.6 and 0.7.
    scale = std::clamp(y / 600.0f, snow ? 0.6f : 0.7f, snow ? 0.7f : 1.0f);
    Hop(dt);
    AnimateBubble(dt);
    // Forgets one click for each ClickTime that passes without a new one, so the clicks that kill
    // a parasite must follow each other quickly.
    if (Clicks > 0 && gTime > LastClickTime + ClickTime) {
        --Clicks;
        LastClickTime = gTime;
    }
    return 0;
}

// One step of the endless hop: state 0 sets up a take-off, state 1 flies until landing, and state
// 2, carried, matches neither branch and leaves the height alone. At scale 1, dt 1 and a start
// speed of -1.2, gravity of 0.06 turns the villager after 20 steps, about 12.6 pixels up, and
// lands it after about 40.
void TVillageCreature::Hop(float dt) {
    if (jump_state == 0) {
        jump_impulse = def_jump_impulse * scale;
        g_force = def_g_force * scale;
        jump_state = 1;
        jump_h = 0;
        // Takes off squashed to 0.82 of its height and stretches back to full in 18 units of dt.
        jump_scale = 0.82f * scale;
        if (gVillageType == VILLAGE_SNOW && VillageState().Data.DayTime == DAYTIME_TRAILS && !in_da_house && gResManager)
            if (auto effect = gResManager->GetEffect("EFFECT_PATH"))
                VillageState().AddEmitter(TEmitter::Create(x, y, effect));
    } else if (jump_state == 1) {
        jump_h += jump_impulse;
        jump_impulse += g_force * dt;
        jump_scale = std::min(jump_scale + 0.01f * scale * dt, scale);
        // Lands when this height and the next step's lie on opposite sides
        // of the ground line (or one is on it). A sign test, not an equality
        // of sums, so rounding can never let a villager sink for ever.
        if (jump_h * (jump_h + jump_impulse) <= 0) jump_state = 0;
    }
}

// Frames 0 to 5 open the bubble, one per 100 ms or a little more. Emotion_upd_time then stays at
// the moment frame 5 came, so the bubble stands for 4 seconds before it fades, shrinks and sinks.
// From full alpha the fade takes 50 units of dt, by which time the scale has dropped by half.
void TVillageCreature::AnimateBubble(float dt) {
    if (gTime > Emotion_upd_time + 100) {
        if (Emotion_frame < 5) {
            ++Emotion_frame;
            Emotion_upd_time = gTime;
        }
    }
    if (Emotion_frame == 5 && gTime > Emotion_upd_time + 4000) {
        Emotion_alpha = std::max(0.0f, Emotion_alpha - 0.02f * dt);
        Emotion_scale = std::max(0.0f, Emotion_scale - 0.01f * dt);
        Emotion_dy += 0.2f * dt;
    }
}

void TVillageCreature::FollowHover() {
    const bool hovered = gHoveredCreature.get() == this;
    if (hovered && hover_time && gTime > hover_time + info_time) show_info = 1;
    if (show_info && !scroll && creature_color != PARAZITE) {
        // A hover_time of 0 means no wait is running, so the same hover doesn't ask for a second
        // scroll.
        hover_time = 0;
        scroll = TCreatureScroll::Create(shared_from_this(), gFontComic);
        scroll->state = 1;
        show_info = 0;
    } else if (!hovered && scroll && scroll->state == 2) {
        scroll->state = 3;
    }
    if (scroll && scroll->Death) scroll = nullptr;
}

// ---- appearance ----

int TVillageCreature::Hide(int delay) {
    if (delay == 0) {
        hided = 1;
    } else {
        hide_flag = 1;
        hide_time = gTime + delay;
    }
    return 0;
}

// Even a delay of 0 goes through Update, which shows the villager in the first frame whose gTime
// is past unhide_time. A second call replaces the time and emotion of the first.
int TVillageCreature::Unhide(int delay, int emotion) {
    unhide_emo = emotion;
    unhide_flag = 1;
    unhide_time = gTime + delay;
    return 0;
}

int TVillageCreature::HighLight(int on) {
    HighLighted = on;
    HighLight_Img = on ? ResImage("IMAGE_GUI_HIGHLIGHT") : nullptr;
    return 0;
}

int TVillageCreature::CheckWalkability(float x, float y) {
    if (gVillageType == VILLAGE_SNOW) x += 374;  // the snow map starts 374 px left of the village's 0
    if (!gWalkability) return 0;
    // Compared as floats before the cast, which would turn -0.5 into pixel 0.
    if (x < 0 || y < 0 || x >= gWalkability->Width() || y >= gWalkability->Height()) return 0;
    const uint32_t p = gWalkability->ReadPixel(static_cast<int>(x), static_cast<int>(y));
    const int sum = static_cast<int>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
    // Near-black blocks the way: (20, 20, 20) sums to 60 and is blocked, (20, 20, 21) is walkable.
    // The top byte takes no part in the sum.
    return p != 0 && sum > 60 ? 1 : 0;
}

void ResetVillagerGlobals() {
    TVillageCreature::Clear();
    gLastPairingTime = 0;
    // These pointers own their villagers, so left set they would keep old ones alive after Clear
    // has dropped the lists.
    gDraggedCreature = nullptr;
    gHoveredCreature = nullptr;
    gHunterTarget = nullptr;
    gLastHuntTime = 0;
    ResetVillageState();
    ResetNodeDrawLog();
    ResetDialogVillageGlobals();
}
