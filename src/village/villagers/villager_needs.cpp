// Needs, activities, homes and moods: the levels that rise and fall with
// time and place, the queue of activities with its decisions, entering and
// leaving buildings, and the bubbles and thoughts.
#include <algorithm>
#include <cmath>

#include "framework/core/main_loop.h"
#include "framework/effects/anim_image.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "shell/text/language.h"
#include "village/buildings/residents.h"
#include "village/buildings/upgrades.h"
#include "village/effects/village_emitter.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "village/villagers/villager_nodes.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

namespace {

// The wide gap down to kNeedSatisfied keeps an activity from ending and being queued again over
// small changes of its level.
constexpr int kNeedThreshold = 70;       // a need above this queues its activity
constexpr int kNeedSatisfied = 10;       // an activity is done when its need falls to this
constexpr int kNeedActivityLife = 6000;  // ms of activities queued by the needs
constexpr int kMoodLife = 4000;          // ms of happy, unhappy and the wander after them
constexpr int kImpossibleHold = 15000;   // ms before a failed home search may be tried again
constexpr int kQueueLength = 4;
constexpr int kRaiderDecision = 500;

// A facility: its activity, need row, building flag and class.
struct TFacility {
    TActivity activity;
    int need;
    int flag;
    const char* cls;
};
constexpr TFacility kFacilities[] = {
    {TActivity::TAVERN, TVillageCreature::BEER_NEED, UPGRADE_FLAG_TAVERN, "tavern"},
    {TActivity::MARKET, TVillageCreature::MARKET_NEED, UPGRADE_FLAG_MARKET, "market"},
    {TActivity::SCHOOL, TVillageCreature::SCHOOL_NEED, UPGRADE_FLAG_SCHOOL, "school"},
    {TActivity::TELESCOPE, TVillageCreature::TELESCOPE_NEED, UPGRADE_FLAG_TELESCOPE, "telescope"},
    {TActivity::MAGIC, TVillageCreature::MAGIC_NEED, UPGRADE_FLAG_TOWER, "tower"},
};

bool IsFacility(const std::string& cls) {
    for (const TFacility& f : kFacilities)
        if (cls == f.cls) return true;
    return false;
}

// The need row an activity serves, or -1.
int ServedNeed(TActivity kind) {
    // Kinds that serve no level (EMPTY, HAPPY, UNHAPPY, QUEST) give -1, so callers must test for
    // it before indexing all_needs.
    switch (kind) {
    case TActivity::HOME: return TVillageCreature::HOME_NEED;
    case TActivity::SLEEP: return TVillageCreature::SLEEP_NEED;
    case TActivity::TREES: return TVillageCreature::ENTERTAIN_NEED;
    default: break;
    }
    for (const TFacility& f : kFacilities)
        if (f.activity == kind) return f.need;
    return -1;
}

const char* BubbleId(TActivity kind) {
    switch (kind) {
    case TActivity::HAPPY: return "IMAGE_EM_HAPPY";
    case TActivity::HOME: return "IMAGE_EM_HOME";
    case TActivity::QUEST: return "IMAGE_EM_QUEST";
    case TActivity::TAVERN: return "IMAGE_EM_TAVERN";
    case TActivity::TREES: return "IMAGE_EM_TREES";
    case TActivity::UNHAPPY: return "IMAGE_EM_UNHAPPY";
    case TActivity::MARKET: return "IMAGE_EM_MARKET";
    case TActivity::SCHOOL: return "IMAGE_EM_SCHOOL";
    case TActivity::TELESCOPE: return "IMAGE_EM_TELESCOPE";
    case TActivity::MAGIC: return "IMAGE_EM_MAGIC";
    case TActivity::SLEEP: return "IMAGE_EM_SLEEP";
    default: return nullptr;
    }
}

// A gathering node of the current village, or any node but the current one
// in a village without gathering nodes.
TNodePtr DrawGatheringNode(const TNodePtr& current) {
    // In desert and snow the draw may return the node the villager already stands on, since only
    // the ID is tested; elsewhere only that node is ruled out.
    const int type = gVillageType;
    return DrawRandomNode(
        [type, current](const TNode& n) {
            if (type == VILLAGE_DESERT || type == VILLAGE_SNOW) return IsGatheringNode(type, n.ID);
            return &n != current.get();
        },
        "a gathering place");
}

}  // namespace

bool IsGatheringNode(int villageType, int nodeId) {
    static constexpr int kDesert[] = {20, 21, 22, 23, 24, 25, 33, 37, 38};
    static constexpr int kSnow[] = {5, 30, 57, 58, 59, 60};
    if (villageType == VILLAGE_DESERT) return std::find(std::begin(kDesert), std::end(kDesert), nodeId) != std::end(kDesert);
    if (villageType == VILLAGE_SNOW) return std::find(std::begin(kSnow), std::end(kSnow), nodeId) != std::end(kSnow);
    return false;
}

// ---- need levels ----

int TVillageCreature::AI(float dt) {
    // Walking comes before the Brainless test, so a brainless villager can still finish a walk
    // while its needs stay frozen.
    ProceedPath(dt);
    if (Brainless) return 0;
    ChangeNeedLevels(dt);
    // Zero means no failure is remembered. A failure at gTime 20000 blocks HOME until the first
    // frame past 35000.
    if (home_impossible && gTime > home_impossible + kImpossibleHold) home_impossible = 0;
    for (auto& n : all_needs) n[0] = std::clamp(n[0], 0.0f, 100.0f);
    ProceedNeeds(dt);
    return 0;
}

void TVillageCreature::ChangeNeedLevels(float dt) {
    // Column 0 of a row is its level and column 1 its speed; times scales the speed and gives the
    // direction. With speed 0.01, dt 20 and times -4 the level falls by 0.8.
    auto change = [&](int row, float times) { all_needs[row][0] += times * all_needs[row][1] * dt; };
    if (IsRaider()) {
        for (auto& n : all_needs) n[0] = 0;
        return;
    }
    if (in_da_house) {
        const TUpgradePtr b = house.lock();
        // A building that no longer exists leaves this empty, which matches no facility, so the
        // levels of all built ones go on rising.
        const std::string cls = b ? b->Class : "";
        for (const TFacility& f : kFacilities)
            if (VillageState().Data.Built(f.flag) && cls != f.cls) change(f.need, 1);
        change(ENTERTAIN_NEED, 1);
        for (const TFacility& f : kFacilities)
            if (cls == f.cls) change(f.need, -4);
        // Indoors, home and sleep change only in a hut; in a facility both keep their level.
        if (IsHut(cls)) {
            change(HOME_NEED, -2);
            change(SLEEP_NEED, -2);
        }
        return;
    }
    for (const TFacility& f : kFacilities)
        if (VillageState().Data.Built(f.flag)) change(f.need, 1);
    change(HOME_NEED, 1);
    change(SLEEP_NEED, VillageState().Data.DayTime == DAYTIME_NIGHT ? 1 : -1);
    // Only the front activity counts as under way, so TREES further back does not lower the level.
    if (!needs.IsEmpty()) change(ENTERTAIN_NEED, needs.First()->id == TActivity::TREES ? -4 : 1);
}

// ---- the queue ----

TCreatureNeedPtr TVillageCreature::AddNeed(TActivity kind, int lifetime, int mode) {
    // Mode 1 puts the activity in front, 2 right behind the current one, anything else at the end.
    // A refused activity gives null.
    auto need = std::make_shared<TCreatureNeed>();
    need->Init(kind, lifetime);
    // Only the two ends are compared: with HOME, TAVERN, SLEEP queued, another HOME or SLEEP is
    // refused. At four entries everything is.
    if (!needs.IsEmpty() &&
        (needs.First()->id == kind || needs.Last()->id == kind || needs.Count() >= kQueueLength))
        return nullptr;
    if (mode == 1) needs.AddFirst(need);
    else if (mode == 2 && !needs.IsEmpty()) needs.InsertAfterLink(need, needs.FirstLink());
    else if (mode == 2) needs.AddFirst(need);
    else needs.AddLast(need);
    // The bubble changes at once, even for an activity queued behind others; EMPTY leaves the last
    // one showing.
    if (kind != TActivity::EMPTY) SetEmotion(kind);
    if (kind == TActivity::QUEST) gQuestPending = 1;
    need->status = TCreatureNeed::WAITING;
    return need;
}

// Fills an empty queue, checks whether the front activity is over, and then, once the decision
// time has run out, acts on its status. A hovered villager is skipped, so its queue holds still.
int TVillageCreature::ProceedNeeds(float) {
    if (gHoveredCreature.get() == this) return 0;
    auto level = [&](int row) { return all_needs[row][0]; };
    if (needs.IsEmpty()) {
        // Each wanted activity goes in front of the one before. With a home, a built tavern and
        // the home, tavern and sleep levels at 80, the queue becomes SLEEP, TAVERN, HOME; EMPTY
        // then goes ahead of them, so a wander precedes the first need.
        auto want = [&](TActivity kind) { AddNeed(kind, kNeedActivityLife, 1); };
        if (level(HOME_NEED) > kNeedThreshold && home_impossible == 0) want(TActivity::HOME);
        // Without a home only HOME can be wanted, so settling comes before any visit.
        if (!sweet_home.expired()) {
            for (const TFacility& f : kFacilities)
                if (VillageState().Data.Built(f.flag) && level(f.need) > kNeedThreshold) want(f.activity);
            if (level(SLEEP_NEED) > kNeedThreshold) want(TActivity::SLEEP);
            if (level(ENTERTAIN_NEED) > kNeedThreshold) want(TActivity::TREES);
        }
        // Four wanted activities already fill the queue, so EMPTY is refused and the next frame
        // starts on the front one.
        if (!AddNeed(TActivity::EMPTY, kNeedActivityLife, 1)) return 0;
    }
    // Held here: the activity may leave the queue below and is still this
    // frame's current one.
    const TCreatureNeedPtr current = needs.First();
    const int served = ServedNeed(current->id);
    switch (current->id) {
    case TActivity::EMPTY:
    case TActivity::HAPPY:
    case TActivity::UNHAPPY:
        // Removal does not end the frame: current still goes through the status switch below, so
        // an expired EMPTY may pick one last wander.
        if (gTime > current->birthtime + current->lifetime) needs.Remove(current);
        break;
    case TActivity::QUEST:
        gQuestPending = 1;
        if (gTime > Emotion_time + 4000) SetEmotion(TActivity::QUEST);
        break;
    default:
        // This applies in any status, so a need that falls far enough during the walk ends the
        // activity too.
        if (served >= 0 && level(served) <= kNeedSatisfied) current->status = TCreatureNeed::DONE;
        break;
    }
    if (!(gTime > last_descision_time + descision_time)) return 0;
    if (gTime > Emotion_time + Emotion_generate_time) SetEmotion(current->id);
    switch (current->status) {
    case TCreatureNeed::WAITING:
        switch (current->id) {
        case TActivity::EMPTY: EmptyProceed(current); break;
        case TActivity::HAPPY: HappyProceed(current); break;
        case TActivity::UNHAPPY: UnhappyProceed(current); break;
        case TActivity::HOME:
        case TActivity::SLEEP: HomeProceed(current); break;
        case TActivity::TREES: TreesProceed(current); break;
        case TActivity::QUEST: break;
        default:
            for (const TFacility& f : kFacilities)
                if (f.activity == current->id) BuildingProceed(current, f.cls);
            break;
        }
        break;
    case TCreatureNeed::IMPOSSIBLE:
        needs.Remove(current);
        AddNeed(TActivity::UNHAPPY, kMoodLife, 1);
        // Well under the threshold: a level set to 50 must climb more than 20 points before the
        // activity is wanted again.
        if (served >= 0) all_needs[served][0] = static_cast<float>(Rand(45, 55));
        break;
    case TCreatureNeed::DONE:
        // Taken off before AddNeed, which tests the ends of the queue. A finished EMPTY earns no
        // HAPPY, or plain wandering would keep cheering the villager.
        needs.Remove(current);
        OuttaHouse();
        if (current->id != TActivity::EMPTY) AddNeed(TActivity::HAPPY, kMoodLife, 1);
        break;
    // PROCEEDING needs no action here: the villager walks or stays inside until its level is low
    // enough for DONE.
    default:
        break;
    }
    return 0;
}

// ---- handlers ----

namespace {
// Walks to the goal, or enters the building at once when already there.
void GoInto(TVillageCreature& c, const TNodePtr& goal, const TUpgradePtr& building) {
    // A walk that ends on the door node also leads to IntoHouse, through NextStep.
    if (c.CurrentNode != goal) {
        c.FindPath(c.CurrentNode, goal);
        c.NextStep();
    } else {
        c.IntoHouse(building);
    }
}
}  // namespace

int TVillageCreature::HomeProceed(const TCreatureNeedPtr& need) {
    if (TUpgradePtr home = sweet_home.lock()) {
        need->target = home;
        GoInto(*this, TUpgrade::FindDoorNode(home), home);
        RedrawDecisionTime();
        need->status = TCreatureNeed::PROCEEDING;
        return 0;
    }
    if (gTime > homeless_time + homeless_max) {
        TUpgradePtr best;
        float bestDist = 1000000.0f;
        const TUpgradePtr skip = need->target.lock();
        for (const TUpgradePtr& u : gUpgradeList) {
            // A hut must be visible, have a door node and a free living place (four residents fill
            // a capacity of 4), and not be the one this need already aimed at.
            if (u->Hide || !IsHut(u->Class) || static_cast<int>(u->LivingCreatureList.Count()) >= u->capacity ||
                !TUpgrade::FindDoorNode(u) || u == skip)
                continue;
            const float dx = u->x + u->cx - x, dy = u->y + u->cy - y;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Of equally distant huts the later one in the list wins.
            if (d <= bestDist) {
                bestDist = d;
                best = u;
            }
        }
        if (best) {
            need->target = best;
            GoInto(*this, TUpgrade::FindDoorNode(best), best);
            RedrawDecisionTime();
            need->status = TCreatureNeed::PROCEEDING;
            return 0;
        }
    } else if (TNodePtr gathering = DrawGatheringNode(CurrentNode)) {
        RedrawDecisionTime();
        FindPath(CurrentNode, gathering);
        NextStep();
    }
    // Reached both by a villager still within homeless_max, who just walks to a gathering place,
    // and by a search that found no hut. The next decision turns it UNHAPPY.
    need->status = TCreatureNeed::IMPOSSIBLE;
    home_impossible = gTime;
    need->target.reset();
    return 0;
}

int TVillageCreature::BuildingProceed(const TCreatureNeedPtr& need, const std::string& cls) {
    TUpgradePtr building;
    // There is no break, so the last visible building of the class in list order is used.
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide && u->Class == cls) building = u;
    const TNodePtr goal = building ? TUpgrade::FindDoorNode(building) : nullptr;
    if (!goal) {
        need->status = TCreatureNeed::IMPOSSIBLE;
        home_impossible = gTime;
        return 0;
    }
    GoInto(*this, goal, building);
    RedrawDecisionTime();
    need->status = TCreatureNeed::PROCEEDING;
    return 0;
}

int TVillageCreature::EmptyProceed(const TCreatureNeedPtr&) {
    OuttaHouse();
    // A hunt needs parasite mode, no prey chosen yet and more than 4000 ms since the last choice.
    // Stopping clears Moving, so a hunt can break off a wander that would otherwise return just
    // below.
    const bool hunting = creature_color == YETI && VillageState().ParaziteMode && !gHunterTarget &&
                         gTime > gLastHuntTime + 4000;
    if (hunting) StopMoving();
    if (Moving) return 0;
    TNodePtr dest;
    if (!sweet_home.expired() || IsRaider()) {
        const TNode* current = CurrentNode.get();
        dest = DrawRandomNode([current](const TNode& n) { return n.Unwalkable == 0 && &n != current; },
                              "a wander");
        if (hunting && gCreatureList) {
            TVillageCreaturePtr prey;
            float bestDist = 1000000.0f;
            for (const TVillageCreaturePtr& c : *gCreatureList) {
                if (c->creature_color != PARAZITE) continue;
                const float d = std::sqrt((c->x - x) * (c->x - x) + (c->y - y) * (c->y - y));
                if (d <= bestDist) {
                    bestDist = d;
                    prey = c;
                }
            }
            if (prey) {
                gHunterTarget = prey;
                gLastHuntTime = gTime;
                // Set only after the StopMoving above, which would have used the code up. When the
                // yeti stops, code 9 hands the prey to ParaziteModeEnd.
                OnStopCode = 9;
                // The prey is halted so that the node looked up from its position still fits when
                // the yeti arrives; the check further down keeps it from choosing a new wander.
                prey->StopMoving();
                dest = TNode::Find(static_cast<int>(prey->x), static_cast<int>(prey->y));
            }
        }
    } else {
        dest = DrawGatheringNode(CurrentNode);
    }
    if (!dest) return 0;  // nowhere to go: stands still until the next decision
    last_descision_time = gTime;
    if (IsRaider()) descision_time = kRaiderDecision;
    else RedrawDecisionTime();
    if (creature_color == PARAZITE && gHunterTarget.get() == this) return 0;
    // Already on the prey's node there is nothing to walk, so the stop itself sets off code 9.
    if (creature_color == YETI && gHunterTarget && CurrentNode == dest) {
        StopMoving();
        return 0;
    }
    FindPath(CurrentNode, dest);
    NextStep();
    return 0;
}

// The status stays WAITING, so each arrival is followed by another stroll after the decision time,
// until the entertainment level drops to 10.
int TVillageCreature::TreesProceed(const TCreatureNeedPtr&) {
    OuttaHouse();
    if (Moving) return 0;
    // Door nodes are left out because NextStep takes a villager inside when its route ends on one.
    TNodePtr dest = DrawRandomNode(
        [](const TNode& n) { return n.Unwalkable == 0 && n.ParentUpgrade.find("_door") == std::string::npos; },
        "a stroll");
    if (!dest) return 0;
    RedrawDecisionTime();
    FindPath(CurrentNode, dest);
    NextStep();
    return 0;
}

int TVillageCreature::HappyProceed(const TCreatureNeedPtr& need) {
    need->status = TCreatureNeed::DONE;
    AddNeed(TActivity::EMPTY, kMoodLife, 1);
    return 0;
}

int TVillageCreature::UnhappyProceed(const TCreatureNeedPtr& need) { return HappyProceed(need); }

// ---- buildings ----

int TVillageCreature::IntoHouse(const TUpgradePtr& b) {
    // The answer is 0 when not let in, 1 for a visit and 2 when the villager also settles here.
    if (!b || IsRaider()) return 0;
    const TVillageCreaturePtr self = shared_from_this();
    const TUpgradePtr home = sweet_home.lock();
    // The villager's own home is open even when full. Another hut takes only the homeless and
    // counts residents, while a facility counts those inside: with capacity 3 and three visitors
    // the fourth is refused.
    const bool allowed = b == home ||
                         (IsHut(b->Class) && !home && static_cast<int>(b->LivingCreatureList.Count()) < b->capacity) ||
                         (IsFacility(b->Class) && static_cast<int>(b->CreatureList.Count()) < b->capacity);
    if (!allowed) {
        if (!needs.IsEmpty()) needs.First()->status = TCreatureNeed::IMPOSSIBLE;
        home_impossible = gTime;
        return 0;
    }
    if (gDraggedCreature == self) {
        gDraggedCreature = nullptr;
        jump_state = 1;
    }
    int result = 1;
    if (!home && IsHut(b->Class) && SettleCreature(self, b)) result = 2;
    AddCreature(self, b);
    descision_time = avg_descision_time;
    // Standing on the door node makes the next walk start from there. With the door at x 100 and
    // Radius 10, x lands between 90 and 110.
    if (TNodePtr door = TUpgrade::FindDoorNode(b)) {
        const float r = static_cast<float>(door->Radius);
        x = static_cast<float>(Rnd(door->x - r, door->x + r));
        y = static_cast<float>(Rnd(door->y - r, door->y + r));
        CurrentNode = door;
    }
    // Chimney smoke only for a building that has a chimney.
    if (!b->smoke && (b->px || b->py)) {
        b->smoke = 1;
        if (!b->smoke_effect) {
            b->smoke_effect = ChimneySmoke(b->x + b->px, b->y + b->py, Rand(0, 1) != 0);
        } else {
            b->smoke_effect->Pause = 0;
        }
    }
    return result;
}

int TVillageCreature::OuttaHouse() {
    // Handlers call this before each wander, so for a villager outdoors it must not restart the
    // decision clock.
    if (!in_da_house) return 0;
    jump_state = 0;
    in_da_house = 0;
    last_descision_time = gTime;
    descision_time = avg_descision_time / 2;
    if (TUpgradePtr b = house.lock()) {
        b->CreatureList.Remove(shared_from_this());
        // The smoke belongs to the building, so only the last one out stops it. The effect is let
        // go of, and the next arrival creates a new one.
        if (b->CreatureList.IsEmpty()) {
            b->smoke = 0;
            if (b->smoke_effect) b->smoke_effect->GenerationStop = 1;
            b->smoke_effect = nullptr;
        }
    }
    house.reset();
    return 0;
}

// ---- moods ----

int TVillageCreature::SetEmotion(TActivity kind) {
    Emotion = static_cast<int>(kind);
    Emotion_frame = 0;
    Emotion_alpha = 1;
    Emotion_scale = 1;
    Emotion_dy = 0;
    current_thought = TStrings::GetThought(creature_color == YETI ? 11 : Emotion);
    Emotion_time = gTime;
    const char* id = BubbleId(kind);
    std::shared_ptr<TAnimImage> bubble = id ? TAnimImage::Load2(id, -1) : nullptr;
    // EMPTY has no picture id, so it clears the bubble; a failed load does the same.
    EmotionImage = bubble ? bubble->Image : nullptr;
    return 0;
}
