// Walking: a villager walks a route of nodes; at each waypoint it aims at a
// random point inside the node's square, turns toward it in place when its
// heading is off, and moves straight. Reaching a door node takes it inside.
#include <cmath>

#include "framework/core/main_loop.h"
#include "framework/core/geometry.h"
#include "platform/random.h"
#include "village/buildings/upgrades.h"
#include "village/story/dialog_village.h"
#include "village/tutorial.h"
#include "village/villagers/villager.h"
#include "village/villagers/villager_nodes.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

namespace {
// One turn either way is folded: 370 gives 10 and -90 gives 270. Angles further out stay out of
// range.
float Wrap360(float a) {
    if (a > 360) a -= 360;
    if (a < 0) a += 360;
    return a;
}
}  // namespace

void TVillageCreature::RedrawDecisionTime() {
    // Only the length of the wait changes; last_descision_time is left for callers to restart.
    descision_time = Rand(avg_descision_time - descision_rand, avg_descision_time + descision_rand);
}

int TVillageCreature::MoveTo(int px, int py) {
    // The walk starts from the node nearest to the actual position, so MoveTo also works in the
    // middle of another walk.
    CurrentNode = NearestNodeFirst(x, y);
    TargetNode = NearestNodeFirst(static_cast<float>(px), static_cast<float>(py));
    last_descision_time = gTime;
    if (IsRaider()) descision_time = 500;
    else RedrawDecisionTime();
    const int found = FindPath(CurrentNode, TargetNode);
    NextStep();
    // Without a route NextStep leaves Moving as it was; stopping here clears it and still runs a
    // pending OnStopCode.
    if (!found) StopMoving();
    return 0;
}

int TVillageCreature::FindPath(const TNodePtr& start, const TNodePtr& goal) {
    Path = TPath::Find(start, goal);
    CurrentNode = start;
    TargetNode = goal;
    return Path ? 1 : 0;
}

int TVillageCreature::NextStep() {
    if (!Path || !Path->WaypointList) return 0;
    Moving = 1;
    // Standing on the last waypoint ends the walk. An owner named "hut_door" gives "hut" as the
    // building to enter, and IntoHouse refuses a null one.
    if (CurrentNode && CurrentNode == Path->WaypointList->Last()) {
        const std::string& owner = CurrentNode->ParentUpgrade;
        const size_t door = owner.find("_door");
        if (door != std::string::npos) IntoHouse(TUpgrade::FindDoorUpgrade(owner.substr(0, door)));
        StopMoving();
        return 1;
    }
    CurrentNodeLink = Path->WaypointList->FindLink(CurrentNode);
    MidNodeLink = CurrentNodeLink ? CurrentNodeLink->NextLink() : nullptr;
    NextNodeLink = MidNodeLink ? MidNodeLink->NextLink() : nullptr;
    MidNode = MidNodeLink ? MidNodeLink->Value() : nullptr;
    NextNode = NextNodeLink ? NextNodeLink->Value() : nullptr;
    if (!MidNode) {
        // Standing off the route (put inside a building on the way): the walk ends here.
        StopMoving();
        return 0;
    }
    const float r = static_cast<float>(MidNode->Radius);
    tx = static_cast<float>(Rnd(MidNode->x - r, MidNode->x + r));
    ty = static_cast<float>(Rnd(MidNode->y - r, MidNode->y + r));
    return 0;
}

int TVillageCreature::ProceedPath(float dt) {
    if (!Path || !Moving) return 0;
    // Arrival means both remaining distances fit in one step: at velocity (1.5, 0.5) and dt 2 that
    // is 3 in x and 1 in y. Snapping to the aim point keeps the villager from stepping past it and
    // turning back.
    if (std::fabs(x - tx) <= std::fabs(CurrentVelocity.x * dt) && std::fabs(y - ty) <= std::fabs(CurrentVelocity.y * dt)) {
        x = tx;
        y = ty;
        CurrentNode = MidNode;
        NextStep();
        return 0;
    }
    Turn(std::atan2(ty - y, tx - x) * 180.0f / kPi);
    // While the heading is still off the villager stands; it moves only once Turn has accepted the
    // angle.
    if (Turning) return 0;
    const float rad = angle * kPi / 180.0f;
    CurrentVelocity = TVector(std::cos(rad) * speed_coef, std::sin(rad) * speed_coef);
    x += CurrentVelocity.x * dt;
    y += CurrentVelocity.y * dt;
    return 0;
}

int TVillageCreature::Turn(float a) {
    a = Wrap360(a);
    angle = Wrap360(angle);
    // Across 0 the short way.
    if (angle >= 0 && angle <= 90 && a >= 270 && a <= 360) angle += 360;
    if (a >= 0 && a <= 90 && angle >= 270 && angle <= 360) a += 360;
    if (std::fabs(angle - a) >= angle_speed) {
        Turning = 1;
        TurnAngle = a;
    } else {
        angle = a;
        Turning = 0;
        OnStopTurning();
    }
    return 0;
}

int TVillageCreature::StopMoving() {
    Turn(90);
    last_descision_time = gTime;
    MidVelocity = CurrentVelocity = TVector(0, 0);
    Moving = 0;
    if (Path) Path->Remove();
    Path = nullptr;
    // Runs last, because the action may start a new walk or read Moving, so the path and the flag
    // must already be cleared.
    if (OnStopCode) OnStopMoving();
    return 0;
}

int TVillageCreature::OnStopTurning() { return 0; }

int TVillageCreature::OnStopMoving() {
    const TVillageCreaturePtr self = shared_from_this();
    const int code = OnStopCode;
    // Cleared before the action, so an action that stops this villager
    // again cannot run itself twice.
    OnStopCode = 0;
    TVillageCreaturePtr red = SearchByID(Red_id), ell = SearchByID(Ell_id);
    // Of the pair Red_id and Ell_id, only the one that stops while the other already stands still
    // gets true, so the shared dialog waits for the second arrival.
    const bool bothStopped = (ID == Ell_id && red && red->Moving == 0) || (ID == Red_id && ell && ell->Moving == 0);
    auto forBoth = [&](auto act) {
        if (red) act(*red);
        if (ell) act(*ell);
    };
    switch (code) {
    case 1:
        TDialogVillage::Create(1002, 1000, 0);
        break;
    case 2:
        Hide(0);
        break;
    case 3:
        Hide(0);
        VillageState().UserInputEnable = 1;
        if (VillageState().ShowPanel) VillageState().ShowPanel();
        if (gTutorial) gTutorial->Create(TUTORIAL_PLAY, 650, 520, 0);
        break;
    case 4:
        Turn(40);
        if (bothStopped) {
            TDialogVillage::Create(1031, 500, 1);
            forBoth([](TVillageCreature& c) {
                c.OnStopCode = 0;
                c.HighLight(0);
            });
        }
        break;
    case 5:
        TDialogVillage::Create(1044, 500, 0);
        Hide(0);
        Remove();
        break;
    case 6:
        if (creature_color == PARAZITE) {
            // The parasite has reached its victim and goes brainless for the ride; if the victim
            // no longer exists, no ride starts.
            Brainless = 1;
            if (TVillageCreaturePtr victim = Target.lock()) victim->StartParazite(self);
        }
        break;
    case 7:
        Turn(270);
        if (bothStopped) {
            TDialogVillage::Create(2002, 500, 0);
            forBoth([](TVillageCreature& c) {
                c.OnStopCode = 0;
                c.Turn(30);
            });
        }
        break;
    case 8:
        if (bothStopped) {
            TDialogVillage::Create(1048, 1000, 1);
            forBoth([](TVillageCreature& c) {
                c.OnStopCode = 0;
                c.HighLight(0);
            });
        }
        break;
    case 9:
        if (gHunterTarget && VillageState().ParaziteModeEnd) {
            const TVillageCreaturePtr prey = gHunterTarget;  // the raid's end may let go of the global
            VillageState().ParaziteModeEnd(prey);
        }
        break;
    default:
        break;
    }
    // A code that the action itself set on this villager is dropped here, so one stop cannot
    // prepare the next.
    OnStopCode = 0;
    return 0;
}

int TVillageCreature::SkipMove() {
    if (!gCreatureList) return 0;
    for (const TVillageCreaturePtr& c : *gCreatureList) {
        if (!c->ConstantMove[0]) continue;
        const int px = c->ConstantMove[1], py = c->ConstantMove[2];
        c->CurrentNode = NearestNodeFirst(static_cast<float>(px), static_cast<float>(py));
        c->x = static_cast<float>(px);
        c->y = static_cast<float>(py);
        if (c->hided) c->Unhide(0, 1);
        // The villager already stands at the goal, so this walk starts and ends on one node and
        // leads straight to the stop with its pending code.
        c->MoveTo(px, py);
    }
    return 0;
}
