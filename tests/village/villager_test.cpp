// Villagers: creation, the hop, turning and walking on the graph, the raid
// side (pairing and capture), the walkability map, the depth sort and the
// list's walk semantics while villagers come and go.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>

#include "driver/dialog_record.h"
#include "framework/effects/particles.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "shell/text/language.h"
#include "support/data_set.h"
#include "support/program_folder.h"
#include "support/game_village.h"
#include "village/effects/evil_smoke.h"
#include "village/save_limits.h"
#include "village/story/dialog_village.h"
#include "villager_fixture.h"

namespace {

using villager_model = VillagerTest;
using villager_walk = VillagerTest;
using villager_raid = VillagerTest;
using villager_list = VillagerTest;

// Counts the requests in the global dialog queue with the given id without taking them out, so it
// tells a dialog asked for once from one asked for twice.
int CountDialogs(int id) {
    return static_cast<int>(std::count_if(gDialogVillageRequests.begin(), gDialogVillageRequests.end(),
                                          [id](const TDialogVillageRequest& r) { return r.id == id; }));
}

}  // namespace

// ---- creation ----

TEST_F(villager_model, CreationRanges) {
    // Filling the village to its limit samples the random ranges many times and sets up the
    // refused creation after the loop.
    for (int i = 0; i < kMaxSavedVillagers; ++i) {
        TVillageCreaturePtr c = TVillageCreature::Create(10, 20, 2.0f, TVillageCreature::RED);
        // The pace asked for is 2.0, and the villager's own speed may differ from it by up to 0.5
        // either way.
        EXPECT_GE(c->speed, 1.5f);
        EXPECT_LE(c->speed, 2.5f);
        EXPECT_GE(c->all_needs[TVillageCreature::HOME_NEED][0], 60);
        EXPECT_LE(c->all_needs[TVillageCreature::HOME_NEED][0], 70);
        for (int n = 0; n < TVillageCreature::NEED_COUNT; ++n) {
            EXPECT_GE(c->all_needs[n][0], 0);
            EXPECT_LE(c->all_needs[n][0], 100);
            // Sleep has its own second number, 0.01, two and a half times the 0.004 that the other
            // needs share.
            EXPECT_FLOAT_EQ(c->all_needs[n][1], n == TVillageCreature::SLEEP_NEED ? 0.01f : 0.004f);
        }
        EXPECT_GE(c->def_jump_impulse, -1.4f);
        EXPECT_LE(c->def_jump_impulse, -0.9f);
        // The decision time is a whole number of seconds from 2 to 6, hence the remainder check
        // beside the range.
        EXPECT_EQ(c->avg_descision_time % 1000, 0);
        EXPECT_GE(c->avg_descision_time, 2000);
        EXPECT_LE(c->avg_descision_time, 6000);
        EXPECT_GE(c->Emotion_generate_time, 9000);
        EXPECT_LE(c->Emotion_generate_time, 12000);
        EXPECT_GE(c->homeless_max, 10000);
        EXPECT_LE(c->homeless_max, 20000);
        // A new villager starts with exactly one need, the empty activity with a lifetime of 8000.
        ASSERT_EQ(c->needs.Count(), 1u);
        EXPECT_EQ(c->needs.First()->id, TActivity::EMPTY);
        EXPECT_EQ(c->needs.First()->lifetime, 8000);
        EXPECT_EQ(c->Emotion, 0);  // an empty activity shows no bubble
        // IDs count up from 1 in creation order. The depth sort test relies on this to name its
        // villagers.
        EXPECT_EQ(c->ID, i + 1);
    }
    // A village holds no more villagers than a save keeps.
    EXPECT_FALSE(TVillageCreature::Create(10, 20, 2.0f, TVillageCreature::RED));
    // The refused creation returned an empty pointer and must not have left a half-made villager
    // in the list.
    EXPECT_EQ(gCreatureList->Count(), static_cast<size_t>(kMaxSavedVillagers));
}

// A pace saved near the ends of the float range comes back a number.
TEST_F(villager_model, APaceAtTheEndsOfTheFloatRangeStaysANumber) {
    // Any random offset or scaling near FLT_MAX could overflow to infinity, and isfinite rejects
    // both infinity and NaN. FLT_MIN and zero cover the small end.
    for (float pace : {FLT_MAX, -FLT_MAX, 1e38f, FLT_MIN, 0.0f}) {
        TVillageCreaturePtr c = TVillageCreature::Create(10, 20, pace, TVillageCreature::RED);
        ASSERT_TRUE(c);
        EXPECT_TRUE(std::isfinite(c->speed)) << pace;
    }
}

TEST_F(villager_model, ColourRangeByStage) {
    Node(100, 100);
    Node(200, 100);
    struct {
        // Each row gives a stage and the highest colour a random newcomer may have there. The
        // pairs 8 and 9, and 25 and 26, sit on both sides of the steps where a colour is added.
        int stage, top;
    } cases[] = {{1, 5}, {8, 5}, {9, 6}, {25, 6}, {26, 7}, {35, 7}};
    for (const auto& k : cases) {
        gGame->Stage = k.stage;
        std::set<int> seen;
        // With seven colours drawn evenly, the chance of missing a given one in 400 draws is
        // (6/7)^400, about 1 in 10^27, so a failure here means the range is wrong and not bad
        // luck.
        for (int i = 0; i < 400; ++i) {
            TVillageCreaturePtr c = TVillageCreature::CreateRandom(0, "");
            seen.insert(c->creature_color);
            gCreatureList->Remove(c);  // a village holds fewer than 400
        }
        EXPECT_EQ(*seen.begin(), 1) << k.stage;
        EXPECT_EQ(*seen.rbegin(), k.top) << k.stage;
        // A lowest value of 1, a highest of top and exactly top different values together prove
        // that no colour in between is left out.
        EXPECT_EQ(static_cast<int>(seen.size()), k.top) << k.stage;
    }
    TVillageCreaturePtr named = TVillageCreature::CreateRandom(4, "Dot");
    EXPECT_EQ(named->name, "Dot");
    EXPECT_EQ(named->creature_color, 4);
    EXPECT_EQ(named->homeless_time, gTime);
    ASSERT_TRUE(named->CurrentNode);
    EXPECT_EQ(named->x, named->CurrentNode->x);
}

TEST_F(villager_model, CreateRandomWithoutAWalkableNodeReturns) {
    TProgramFolder folder;
    // The log has to be open before the first newcomer is made, because the failed searches below
    // are counted from its text.
    LogOpen(folder.Path());
    // Only unwalkable nodes: the newcomer stands on the node nearest the cave.
    TNodePtr far = Node(600, 400, "hut1");
    TNodePtr near = Node(250, 120, "hut2");
    // No building called hut1 or hut2 exists, so refreshing the graph is what turns their nodes
    // unwalkable. Without this call the newcomers would not be forced onto the fallback.
    TNode::UpdateGraph();
    ASSERT_EQ(near->Unwalkable, 1);
    TVillageCreaturePtr a = TVillageCreature::CreateRandom(1, "");
    TVillageCreaturePtr b = TVillageCreature::CreateRandom(1, "");
    // The cave point is (255, 115), as checked further down. The near node is about 7 pixels from
    // it and the far one about 447, although the far one comes first in the list.
    EXPECT_EQ(a->CurrentNode, near);
    EXPECT_EQ(b->CurrentNode, near);
    // Wandering (with a home), strolling and gathering (homeless) find no
    // node either: each gives up after a bounded number of draws, and the
    // villagers stand still.
    a->sweet_home = Building("hut9", "hut");
    b->sweet_home = a->sweet_home;
    // With no need left to finish and entertainment raised to 90, this villager is steered to a
    // stroll, while the other one with a home wanders.
    b->needs.Clear();
    b->all_needs[TVillageCreature::ENTERTAIN_NEED][0] = 90;
    TVillageCreaturePtr homeless = TVillageCreature::CreateRandom(3, "");
    homeless->homeless_time = gTime;
    Frames(300);
    EXPECT_EQ(a->CurrentNode, near);
    EXPECT_EQ(homeless->Moving, 0);
    // No graph at all: at the cave point, on no node.
    TNode::Clear();
    // With the node list empty there is not even an unwalkable node to fall back on, so the
    // villager must cope with an empty CurrentNode.
    TVillageCreaturePtr c = TVillageCreature::CreateRandom(2, "");
    EXPECT_FALSE(c->CurrentNode);
    EXPECT_EQ(c->x, 255);
    EXPECT_EQ(c->y, 115);
    // It also lives on without a graph.
    Frames(200);
    // The log is read while it is still open, after the last frames that could have added a line
    // to it.
    const std::string log = TakeLog(folder.Path());
    for (const char* what : {"a newcomer", "a wander", "a stroll", "a gathering place"}) {
        const std::string line = std::string("No node found for ") + what;
        size_t lines = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
        // Several newcomers failed to find a node above, yet the message must stand in the log
        // exactly once. A line for each failed attempt would flood it, since villagers go on
        // trying while the village runs.
        EXPECT_EQ(lines, 1u) << what;
    }
    LogClose();
}

// ---- the hop ----

TEST_F(villager_model, HopLandsInTheFrameWhoseNextStepCrossesTheGround) {
    // Without a node the villager has nowhere to walk, and at y 600 on the desert the depth scale
    // is 1, so the impulse and the gravity set below act unscaled.
    TVillageCreaturePtr c = Villager(nullptr);
    c->y = 600;
    c->Brainless = 1;  // no decisions, only the hop
    c->def_jump_impulse = -1;
    c->def_g_force = 0.06f;
    Frames(1);  // takes off
    ASSERT_EQ(c->jump_state, 1);
    EXPECT_FLOAT_EQ(c->jump_impulse, -1);
    int landed = 0;
    for (int f = 1; f < 100 && !landed; ++f) {
        // Heights above the ground are negative. A frame first moves the villager by the present
        // impulse and then adds gravity to the impulse, so the next height can be worked out here
        // before the frame is run.
        const float h = c->jump_h + c->jump_impulse;  // this frame's height
        const float next = h + c->jump_impulse + c->g_force;
        Frames(1);
        EXPECT_FLOAT_EQ(c->jump_h, h);
        // A product of zero or less means that the next step would reach or pass the ground. From
        // height 0 with impulse -1 and gravity 0.06, the 34th step gives -0.34 and the 35th would
        // give 0.7, so the villager lands in the 34th.
        const bool crosses = h * next <= 0;
        EXPECT_EQ(c->jump_state == 0, crosses) << "frame " << f;
        if (c->jump_state == 0) landed = f;
    }
    // Fails both when no landing came within the loop, which leaves landed at 0, and when the hop
    // was cut short.
    ASSERT_GT(landed, 20);
    // The next hop takes the depth scale where the villager is now.
    c->y = 300;
    // The villager is on the ground after landing, so this one frame takes off again. At y 300 the
    // scale is 0.7, and take-off multiplies the impulse, the gravity and the jump scale by it,
    // giving -0.7, 0.042 and 0.574.
    Frames(1);
    EXPECT_EQ(c->jump_state, 1);
    EXPECT_FLOAT_EQ(c->scale, 0.7f);
    EXPECT_FLOAT_EQ(c->jump_impulse, -0.7f);
    EXPECT_FLOAT_EQ(c->g_force, 0.06f * 0.7f);
    EXPECT_FLOAT_EQ(c->jump_scale, 0.82f * 0.7f);
}

TEST_F(villager_model, NoHopEverSinks) {
    // Any start speed and frame factor: every hop comes back to the ground.
    for (int i = 0; i < 200; ++i) {
        // The start impulse is left as creation drew it, so the 200 rounds vary it together with
        // the depth and the frame factor.
        TVillageCreaturePtr c = Villager(nullptr);
        c->y = static_cast<float>(Rand(300, 700));
        c->Brainless = 1;
        const float dt = static_cast<float>(Rnd(0.5, 3.0));
        int landings = 0;
        for (int f = 0; f < 400; ++f) {
            c->Update(dt);
            // Down is positive, so this bounds how far below the ground a villager may be after a
            // step, even with a frame factor near 3.
            EXPECT_LE(c->jump_h, 0.5f);
            landings += c->jump_state == 0;
        }
        // Counts updates that end on the ground. A villager that missed its landing and kept
        // falling would stop adding to the count.
        EXPECT_GE(landings, 3) << c->def_jump_impulse << " dt " << dt;
        // Creation is refused once the village is full, so each round takes its villager out
        // again.
        c->Remove();
    }
}

// The expected scales fit y / 600 held within limits that depend on the village: 0.7 to 1.0 on the
// desert and 0.6 to 0.7 in the snow. So desert 480 gives 0.8 and snow 390 gives 0.65, while desert
// 660 would give 1.1 and is held at 1.0.
TEST_F(villager_model, DepthScale) {
    struct {
        int type;
        float y, scale;
    } cases[] = {{VILLAGE_DESERT, 300, 0.7f}, {VILLAGE_DESERT, 480, 0.8f}, {VILLAGE_DESERT, 660, 1.0f},
                 {VILLAGE_SNOW, 390, 0.65f},  {VILLAGE_SNOW, 200, 0.6f},   {VILLAGE_SNOW, 600, 0.7f}};
    for (const auto& k : cases) {
        gVillageType = static_cast<uint8_t>(k.type);
        TVillageCreaturePtr c = Villager(nullptr);
        c->Brainless = 1;
        // The height has to be set before the first update, because the scale is taken at take-off
        // and then kept for the hop.
        c->y = k.y;
        c->Update(1);
        EXPECT_FLOAT_EQ(c->scale, k.scale) << k.type << " y " << k.y;
    }
}

// ---- turning and walking ----

TEST_F(villager_walk, TurnFrom350To10PassesZeroInTwoFrames) {
    TVillageCreaturePtr c = Villager(nullptr);
    c->Brainless = 1;
    c->angle = 350;
    c->Turn(10);
    EXPECT_EQ(c->Turning, 1);
    // The goal is stored as 370 and not 10, so that the turn goes 20 degrees forward through zero
    // instead of 340 degrees back. At 10 degrees a frame it takes two frames, and a third clears
    // the Turning flag.
    EXPECT_FLOAT_EQ(c->TurnAngle, 370);
    Frames(1);
    EXPECT_FLOAT_EQ(c->angle, 360);
    Frames(1);
    // The remainder lets the angle be held either as 370 or as 10, which are the same direction.
    EXPECT_FLOAT_EQ(std::fmod(c->angle, 360.0f), 10);
    Frames(1);
    EXPECT_EQ(c->Turning, 0);
    // A turn smaller than one frame's step is made at once.
    c->angle = 90;
    c->Turn(95);
    // Five degrees is less than the step of 10, so no frame is needed and the Turning flag is
    // never left set.
    EXPECT_EQ(c->Turning, 0);
    EXPECT_FLOAT_EQ(c->angle, 95);
}

TEST_F(villager_walk, MoveToItsOwnNearestNodeStaysAndFacesTheViewer) {
    TNodePtr a = Node(100, 100), b = Node(300, 100);
    Link(a, b);
    TVillageCreaturePtr c = Villager(a);
    c->Brainless = 1;
    c->angle = 0;
    c->x = 110;
    // The point (120, 90) is about 22 pixels from the first node and about 180 from the second, so
    // the goal is the node the villager already belongs to. No path is made and x stays 110: the
    // villager is not pulled to the node's centre.
    c->MoveTo(120, 90);
    EXPECT_EQ(c->Moving, 0);
    EXPECT_FALSE(c->Path);
    EXPECT_EQ(c->CurrentNode, a);
    // Turning from 0 to 90 at 10 degrees a frame takes nine frames, so 20 are enough.
    Frames(20);
    EXPECT_FLOAT_EQ(c->angle, 90);
    EXPECT_FLOAT_EQ(c->x, 110);
    // Equally near nodes: the first in list order wins.
    c->x = 200;
    c->y = 100;
    // The point is 100 pixels from both nodes, and the one created first is taken.
    c->MoveTo(200, 100);
    EXPECT_EQ(c->CurrentNode, a);
    EXPECT_EQ(c->TargetNode, a);
}

TEST_F(villager_walk, WalkAcrossTheShippedDesertGraphAndIntoADoor) {
    if (!LoadDesertGraph()) GTEST_SKIP() << "no program folder";
    // The start and the goal: two gathering places far apart.
    TNodePtr start, goal, door;
    // The nodes are picked by ID, and the door is the first node whose parent name ends in
    // "_door". The length test comes first because size() - 5 would wrap round for a shorter name.
    for (const TNodePtr& n : *gNodeList) {
        if (n->ID == 20) start = n;
        if (n->ID == 38) goal = n;
        if (!door && n->ParentUpgrade.size() > 5 &&
            n->ParentUpgrade.compare(n->ParentUpgrade.size() - 5, 5, "_door") == 0)
            door = n;
    }
    ASSERT_TRUE(start && goal && door);
    TVillageCreaturePtr c = Villager(start);
    c->Brainless = 1;  // walks, but decides nothing of its own
    // FindPath returns 1 and leaves the route with the villager, who stands still until NextStep
    // starts the first leg.
    ASSERT_EQ(c->FindPath(start, goal), 1);
    c->NextStep();
    int frames = 0;
    // The cap ends the loop if the villager never arrives. At 18 ms a frame it allows 360 seconds
    // of village time.
    while (c->Moving && frames < 20000) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(c->Moving, 0);
    EXPECT_EQ(c->CurrentNode, goal);
    // Arriving means coming within the node's radius on each axis, not standing on its exact
    // point.
    EXPECT_LE(std::fabs(c->x - goal->x), goal->Radius);
    EXPECT_LE(std::fabs(c->y - goal->y), goal->Radius);

    // The door's building, built: arriving at its door takes the villager in.
    const std::string name = door->ParentUpgrade.substr(0, door->ParentUpgrade.size() - 5);
    TUpgradePtr hut = Building(name, "hut");
    // The graph is refreshed after the building is added and before the path is searched, since
    // nodes of buildings that do not stand are unwalkable.
    TNode::UpdateGraph();
    ASSERT_EQ(c->FindPath(goal, door), 1);
    c->NextStep();
    for (frames = 0; c->Moving && frames < 20000; ++frames) Frames(1);
    EXPECT_EQ(c->in_da_house, 1);
    EXPECT_EQ(c->house.lock(), hut);
    EXPECT_EQ(c->sweet_home.lock(), hut);  // homeless: it settles there
    // The stay is recorded on both sides: the villager points to the house and the house lists the
    // villager. Leaving either out of date would break the other.
    EXPECT_TRUE(hut->CreatureList.Contains(c));
    EXPECT_EQ(c->CurrentNode, door);
}

// ---- raids ----

TEST_F(villager_raid, PairingOncePerFiveSecondsAndOnlyWhileNoneIsPaired) {
    TNodePtr a = Node(100, 300), b = Node(300, 300), p = Node(500, 300);
    Link(a, b);
    Link(b, p);
    TVillageCreaturePtr first = Villager(a), second = Villager(b, 2);
    TVillageCreaturePtr parasite = Villager(p, TVillageCreature::PARAZITE);
    VillageState().ParaziteMode = 1;
    // Starts the five second wait at the present time. The clock is then moved by hand, so that
    // the wait passes without the villagers wandering off.
    gLastPairingTime = gTime;
    Frames(1);
    EXPECT_TRUE(gParaziteList->IsEmpty());  // not 5 s since the raid began
    gTime += 5000;
    Frames(1);
    ASSERT_EQ(gParaziteList->Count(), 1u);
    EXPECT_EQ(gParaziteList->First(), first);
    EXPECT_EQ(parasite->Target.lock(), first);
    // From the moment of pairing the victim makes no decisions of its own, even though the
    // parasite has yet to reach it.
    EXPECT_EQ(first->Brainless, 1);
    const int paired = gLastPairingTime;
    // A second free parasite waits while the first victim is in the list.
    TVillageCreaturePtr spare = Villager(p, TVillageCreature::PARAZITE);
    // Six seconds are more than the wait, so it is the victim still in the list, and not the
    // timer, that holds the spare parasite back.
    gTime += 6000;
    Frames(1);
    EXPECT_EQ(gParaziteList->Count(), 1u);
    EXPECT_FALSE(spare->Target.lock());
    // Freed, the villager may be paired again, but not sooner than 5 s after the last pairing.
    first->RemoveParazite();
    // Freeing the victim empties the list, and clearing the target here makes the parasite free to
    // pair again. With the timer restarted as well, the time is the one condition left to test.
    parasite->Target.reset();
    gLastPairingTime = gTime;
    Frames(1);
    EXPECT_TRUE(gParaziteList->IsEmpty());
    gTime += 5000;
    Frames(1);
    EXPECT_EQ(gParaziteList->Count(), 1u);
    EXPECT_GT(gLastPairingTime, paired);
    (void)second;
}

TEST_F(villager_raid, CaptureAfterFiveSeconds) {
    struct {
        int stage;
        int dialogs;  // 1042 asked for after two captures
    } cases[] = {{16, 1}, {15, 0}};
    for (const auto& k : cases) {
        // Both cases start from a fresh village, so the damage count begins at 0 and dialogs left
        // by the first case cannot be counted in the second.
        ResetVillageGlobals();
        MakeGameVillage();
        TNode::Init();
        TVillageCreature::Init();
        gGame->Stage = k.stage;
        VillageState().ParaziteMode = 1;
        // A pairing time far in the future keeps the time since the last pairing negative, so it
        // cannot reach five seconds.
        gLastPairingTime = gTime + 1000000;  // no pairing in this test
        TNodePtr n = Node(100, 300);
        TUpgradePtr hut = Building("hut1", "hut");
        for (int i = 0; i < 2; ++i) {
            TVillageCreaturePtr v = Villager(n), rider = Villager(n, TVillageCreature::PARAZITE);
            v->sweet_home = hut;
            hut->LivingCreatureList.AddLast(v);
            // The rider is put on directly by StartParazite, without the walk, so the entries that
            // pairing would have made are filled in by hand first.
            gParaziteList->AddLast(v);
            v->Brainless = 1;
            rider->Target = v;
            rider->Brainless = 1;
            v->StartParazite(rider);
            // Kept here so that its Death flag can still be read after the capture, when the
            // villager may have let go of it.
            auto smoke = v->Parazite_effect;
            ASSERT_TRUE(smoke);
            const int boarded = gTime;
            // A frame adds 18 ms, so the first one below ends at exactly 5000 ms after boarding
            // and the second at 5018. The capture needs more than 5000.
            gTime = boarded + 5000 - 18;
            Frames(1);  // exactly 5000 ms: not yet
            EXPECT_EQ(v->creature_color, 1);
            Frames(1);
            EXPECT_EQ(v->creature_color, TVillageCreature::PARAZITE);
            EXPECT_EQ(VillageState().Data.ParaziteDamage, i + 1);
            EXPECT_FALSE(v->ParaziteOnBoard);
            EXPECT_EQ(v->Brainless, 0);
            EXPECT_EQ(v->HighLighted, 1);
            EXPECT_FLOAT_EQ(v->speed_coef, 1.5f);
            EXPECT_EQ(v->Emotion, static_cast<int>(TActivity::UNHAPPY));
            EXPECT_EQ(smoke->Death, 1);
            EXPECT_FALSE(rider->Target.lock());
            EXPECT_EQ(rider->Brainless, 0);
            EXPECT_FALSE(gParaziteList->Contains(v));
            // A captured villager no longer counts among those living in the house, though it
            // still remembers the house as its home.
            EXPECT_FALSE(hut->LivingCreatureList.Contains(v));
            EXPECT_EQ(v->sweet_home.lock(), hut);  // kept
        }
        // Two captures ask for the dialog once at stage 16 and not at all at stage 15, so it must
        // not be repeated for each victim.
        EXPECT_EQ(CountDialogs(1042), k.dialogs) << k.stage;
        if (k.dialogs) {
            EXPECT_EQ(gDialogVillageRequests.front().delay, 2000);
        }
    }
}

TEST_F(villager_raid, ParasiteWalksToItsVictimAndClimbsOn) {
    TNodePtr a = Node(100, 300), b = Node(160, 300), c = Node(220, 300);
    Link(a, b);
    Link(b, c);
    TVillageCreaturePtr victim = Villager(a), parasite = Villager(c, TVillageCreature::PARAZITE);
    victim->AddParazite(parasite);
    EXPECT_EQ(victim->Brainless, 1);
    // The stop code is set when the walk begins and acted on when it ends. Code 6 makes the
    // parasite climb on.
    EXPECT_EQ(parasite->OnStopCode, 6);
    // Runs until the parasite is aboard, for at most 2000 frames or 36 seconds, so that a parasite
    // that never arrives fails the next check instead of hanging.
    for (int f = 0; f < 2000 && !victim->ParaziteOnBoard; ++f) Frames(1);
    EXPECT_EQ(victim->ParaziteOnBoard, parasite);
    EXPECT_EQ(parasite->Brainless, 1);
    EXPECT_TRUE(victim->Parazite_effect);
    // Clicked off: the villager is itself again and plans anew.
    victim->needs.Clear();
    victim->RemoveParazite();
    EXPECT_EQ(victim->Brainless, 0);
    EXPECT_FALSE(victim->Parazite_effect);
    EXPECT_EQ(victim->needs.First()->id, TActivity::EMPTY);
    EXPECT_EQ(victim->needs.First()->lifetime, 2000);
    EXPECT_TRUE(gParaziteList->IsEmpty());
}

// ---- walkability ----

TEST_F(villager_model, WalkabilityMap) {
    gWalkability = std::make_shared<TPixmap>(400, 100);
    gWalkability->WritePixel(384, 50, 0xFFFFFFFF);
    // The sum of the three colours must be above 60: 0x14 three times is 20 + 20 + 20 = 60, and
    // 0x15 with two 0x14 is 61.
    gWalkability->WritePixel(10, 50, 0xFF141414);   // r+g+b 60: not walkable
    gWalkability->WritePixel(11, 50, 0xFF151414);   // 61: walkable
    gVillageType = VILLAGE_SNOW;
    // The snow map is read 374 pixels further right, so x 10 reads 384. The map is 400 wide, so x
    // 26 reads 400, the first column outside it.
    EXPECT_EQ(TVillageCreature::CheckWalkability(10, 50), 1);  // reads (384, 50)
    // Fractions are cut off and not rounded: (10.9, 50.9) reads the same pixel as (10, 50), while
    // rounding would have read its empty neighbour.
    EXPECT_EQ(TVillageCreature::CheckWalkability(10.9f, 50.9f), 1);
    EXPECT_EQ(TVillageCreature::CheckWalkability(26, 50), 0);  // beyond the map
    gVillageType = VILLAGE_DESERT;
    EXPECT_EQ(TVillageCreature::CheckWalkability(384, 50), 1);
    EXPECT_EQ(TVillageCreature::CheckWalkability(10, 50), 0);
    EXPECT_EQ(TVillageCreature::CheckWalkability(11, 50), 1);
    EXPECT_EQ(TVillageCreature::CheckWalkability(-0.5f, 50), 0);
    EXPECT_EQ(TVillageCreature::CheckWalkability(12, 50), 0);  // transparent black
    gWalkability = nullptr;
    // Without a map the answer is not walkable, so callers need no check of their own.
    EXPECT_EQ(TVillageCreature::CheckWalkability(384, 50), 0);
}

TEST_F(villager_model, MissingWalkabilityMapMakesNothingWalkableWithOneLogLine) {
    TProgramFolder folder;  // holds no village data
    LogOpen(folder.Path());
    // An old map is put in place first to show that a failed load drops it. Otherwise villagers
    // would be tested against the map of another village.
    gWalkability = std::make_shared<TPixmap>(10, 10);
    EXPECT_EQ(LoadWalkability(VILLAGE_DESERT), 0);
    EXPECT_FALSE(gWalkability);
    EXPECT_EQ(TVillageCreature::CheckWalkability(5, 5), 0);
    const std::string log = TakeLog(folder.Path());
    EXPECT_NE(log.find("desert/walkability.jpg"), std::string::npos);
    LogClose();
}

// ---- the list ----

TEST_F(villager_list, DepthSortIsStableAndAscending) {
    const float ys[] = {300, 200, 300, 100, 200, 300};
    for (float y : ys) Villager(nullptr)->y = y;
    TVillageCreature::SortCreatureList();
    std::vector<int> ids;
    for (const TVillageCreaturePtr& c : *gCreatureList) ids.push_back(c->ID);
    // Height 100 belongs to villager 4, height 200 to 2 and 5, and height 300 to 1, 3 and 6. Equal
    // heights keep their creation order, so villagers side by side do not swap places in the
    // drawing from frame to frame.
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 5, 1, 3, 6}));
    // Searches see the order of the last sort.
    EXPECT_EQ(TVillageCreature::SearchByColor(1)->ID, 4);
    EXPECT_EQ(TVillageCreature::SearchByID(3)->ID, 3);
    EXPECT_FALSE(TVillageCreature::SearchByID(99));
}

TEST_F(villager_list, RemovedAndCreatedDuringTheUpdate) {
    TNodePtr a = Node(100, 300), b = Node(140, 300);
    Link(a, b);
    VillageState().ParaziteMode = 1;
    gLastPairingTime = gTime + 1000000;
    // The hunter reaches its prey's node: the raid ends with a newcomer.
    TVillageCreaturePtr hunter = Villager(a, TVillageCreature::YETI);
    TVillageCreaturePtr prey = Villager(b, TVillageCreature::PARAZITE);
    // A story walker whose walk ends with code 5: removed.
    TVillageCreaturePtr walker = Villager(a);
    TVillageCreaturePtr last = Villager(b);
    TVillageCreaturePtr newcomer;
    gHunterTarget = prey;
    // The callback removes one villager and appends another while UpdateCreatures is still walking
    // the list, which is the case the walk has to survive.
    VillageState().ParaziteModeEnd = [&](const TVillageCreaturePtr& p) {
        p->Remove();
        newcomer = TVillageCreature::Create(300, 300, 2.0f, 3);
    };
    for (const TVillageCreaturePtr& w : {hunter, walker}) {
        w->Brainless = 1;
        w->FindPath(a, b);
        w->NextStep();
        // Only the route's start is real. Placing the villager on its current waypoint saves the
        // walking frames and makes the stop code act in the very next update.
        w->x = w->tx;  // at the waypoint: the walk ends in the next update
        w->y = w->ty;
    }
    hunter->OnStopCode = 9;
    walker->OnStopCode = 5;
    TVillageCreature::UpdateCreatures(1);
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer->jump_state, 1);  // appended during the walk, and updated by it
    EXPECT_EQ(last->jump_state, 1);
    EXPECT_FALSE(gCreatureList->Contains(walker));
    EXPECT_FALSE(gCreatureList->Contains(prey));
    // The local pointer keeps the walker alive after its removal, so its fields can still be read.
    EXPECT_EQ(walker->hided, 1);
    EXPECT_EQ(CountDialogs(1044), 1);
    // Four villagers started, the prey and the walker left, and the newcomer joined.
    EXPECT_EQ(gCreatureList->Count(), 3u);
}

TEST_F(villager_model, UnhideShowsTheHappyBubbleNextFrameButNotForAParasite) {
    TVillageCreaturePtr v = Villager(nullptr), p = Villager(nullptr, TVillageCreature::PARAZITE);
    for (const auto& c : {v, p}) {
        c->Brainless = 1;
        c->Hide(0);
        // Unhiding only leaves a request. The villager stays hidden until the next update carries
        // it out, which also restarts its homeless time.
        c->Unhide(0, 1);
    }
    EXPECT_EQ(v->hided, 1);
    Frames(1);
    EXPECT_EQ(v->hided, 0);
    EXPECT_EQ(p->hided, 0);
    EXPECT_EQ(v->Emotion, static_cast<int>(TActivity::HAPPY));
    EXPECT_EQ(p->Emotion, 0);
    EXPECT_EQ(v->homeless_time, gTime);
}

TEST_F(villager_model, ActivityKindsAndBuildingFlagsDoNotMix) {
    // The tavern activity and the tavern flag share a name but not a value;
    // the activity is a type of its own and cannot index the flags.
    static_assert(!std::is_convertible_v<TActivity, int>, "activities are not flag indexes");
    EXPECT_NE(static_cast<int>(TActivity::TAVERN), static_cast<int>(UPGRADE_FLAG_TAVERN));
    EXPECT_NE(static_cast<int>(TActivity::MARKET), static_cast<int>(UPGRADE_FLAG_MARKET));
}

TEST_F(villager_model, NewcomersNeverTakeTheGuidesNames) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TDataSetScope scope(LUMO_GAME_DIR);
    ResetLanguage();
    LoadLanguageTexts();
    // The strings are loaded after the language texts, and the two guides' names are then read
    // from entries 34 and 35.
    gStrings->LoadStrings();
    const std::string sunny = gStringText[34], ember = gStringText[35];
    // An empty name would make the comparisons below pass without testing anything.
    ASSERT_FALSE(sunny.empty());
    ASSERT_FALSE(ember.empty());
    for (int colour = TVillageCreature::RED; colour <= TVillageCreature::SKY; ++colour)
        for (int i = 0; i < 100; ++i) {
            const TVillageCreaturePtr c = TVillageCreature::Create(0, 0, 2, colour);
            gCreatureList->Remove(c);  // a village holds fewer than all of them
            const std::string name = c->name;
            EXPECT_FALSE(name.empty()) << colour;
            EXPECT_NE(name, sunny);
            EXPECT_NE(name, ember);
            // These three bytes are the UTF-8 byte order mark. If it were not stripped from a text
            // file, it would stay at the front of the first entry read from it.
            EXPECT_NE(name.compare(0, 3, "\xEF\xBB\xBF"), 0) << name;
        }
    for (int kind = 0; kind <= 12; ++kind)
        for (int i = 0; i < 30; ++i) {
            const std::string thought = TStrings::GetThought(kind);
            EXPECT_NE(thought.compare(0, 3, "\xEF\xBB\xBF"), 0) << kind;
        }
    // Drops the shipped texts, so that tests run afterwards do not depend on this one.
    ResetLanguage();
}

TEST_F(villager_walk, WalkEndCodes) {
    struct {
        int code;
        bool otherStopped;  // the other guide stands still
        int dialog, delay, locked;
    } cases[] = {
        {1, true, 1002, 1000, 0}, {2, true, 0, 0, 0},      {3, true, 0, 0, 0},    {4, true, 1031, 500, 1},
        {4, false, 0, 0, 0},      {5, true, 1044, 500, 0}, {7, true, 2002, 500, 0}, {7, false, 0, 0, 0},
        {8, true, 1048, 1000, 1}, {8, false, 0, 0, 0},     {9, true, 0, 0, 0},
    };
    // Red ends a walk with the code of the row while the other guide stands or walks. Codes 4, 7
    // and 8 wait for both guides: if the other still walks, no dialog is asked for, so the one who
    // arrives last sets it off.
    for (const auto& k : cases) {
        ResetVillageGlobals();
        MakeGameVillage();
        TVillageCreature::Init();
        TVillageCreaturePtr red = Villager(nullptr), ell = Villager(nullptr, 4);
        // The IDs given at creation are overwritten, because the two guides are known by fixed
        // IDs.
        red->ID = TVillageCreature::Red_id;
        ell->ID = TVillageCreature::Ell_id;
        ell->Moving = k.otherStopped ? 0 : 1;
        red->HighLight(1);
        ell->HighLight(1);
        // A known code on the other guide shows whether red's stop also cleared it. It must become
        // 0 when both have arrived and stay 8 otherwise.
        ell->OnStopCode = 8;
        int panels = 0;
        TVillageCreaturePtr ended;
        VillageState().UserInputEnable = 0;
        VillageState().ShowPanel = [&] { ++panels; };
        VillageState().ParaziteModeEnd = [&](const TVillageCreaturePtr& p) { ended = p; };
        gHunterTarget = ell;
        red->OnStopCode = k.code;
        // Called directly, since the end of the walk is under test and not the walk. The code must
        // be set before it, as stopping uses it up and leaves 0.
        red->StopMoving();
        EXPECT_EQ(red->OnStopCode, 0) << k.code;
        if (k.dialog) {
            ASSERT_EQ(gDialogVillageRequests.size(), 1u) << k.code;
            EXPECT_EQ(gDialogVillageRequests[0].id, k.dialog);
            EXPECT_EQ(gDialogVillageRequests[0].delay, k.delay);
            EXPECT_EQ(gDialogVillageRequests[0].locked, k.locked);
        } else {
            EXPECT_TRUE(gDialogVillageRequests.empty()) << k.code;
        }
        const bool both = k.otherStopped && (k.code == 4 || k.code == 7 || k.code == 8);
        EXPECT_EQ(ell->OnStopCode, both ? 0 : 8) << k.code;
        if (k.code == 4 || k.code == 8) {
            EXPECT_EQ(ell->HighLighted, both ? 0 : 1) << k.code;
        }
        if (k.code == 4) {
            EXPECT_FLOAT_EQ(red->TurnAngle, 40);
        }
        if (k.code == 7) {
            // On code 7 red turns to 30 when the other guide is there and to 270 while it waits.
            // The remainder is needed because a turn's goal may be stored past 360, such as 390
            // for 30.
            EXPECT_FLOAT_EQ(std::fmod(red->TurnAngle, 360.0f), both ? 30 : 270);
        }
        EXPECT_EQ(red->hided, k.code == 2 || k.code == 3 || k.code == 5 ? 1 : 0) << k.code;
        // Codes 2, 3 and 5 hide the walker, but code 5 alone takes it out of the list. The other
        // two leave it there to be shown again.
        EXPECT_EQ(gCreatureList->Contains(red), k.code != 5) << k.code;
        EXPECT_EQ(panels, k.code == 3 ? 1 : 0) << k.code;
        EXPECT_EQ(VillageState().UserInputEnable, k.code == 3 ? 1 : 0) << k.code;
        // Code 9 ends the raid with the hunter's target as the argument, not with the villager who
        // stopped.
        EXPECT_EQ(ended, k.code == 9 ? ell : nullptr) << k.code;
    }
}

TEST_F(villager_walk, SkipMovePutsStandingDestinationsInPlace) {
    TNodePtr a = Node(100, 300), b = Node(300, 300);
    Link(a, b);
    TVillageCreaturePtr walker = Villager(a), idle = Villager(a);
    // The first entry switches the fixed destination on and the other two are its x and y. It lies
    // 10 pixels off the node on each axis, so the checks below can tell the two places apart.
    walker->ConstantMove[0] = 1;
    walker->ConstantMove[1] = 290;
    walker->ConstantMove[2] = 310;
    walker->Hide(0);
    walker->MoveTo(300, 300);
    ASSERT_EQ(walker->Moving, 1);
    TVillageCreature::SkipMove();
    EXPECT_FLOAT_EQ(walker->x, 290);
    EXPECT_FLOAT_EQ(walker->y, 310);
    EXPECT_EQ(walker->CurrentNode, b);
    EXPECT_EQ(walker->Moving, 0);
    // Skipping asks for the hidden walker to be shown, which the next update would do, while the
    // villager with no destination is left where it was.
    EXPECT_EQ(walker->unhide_flag, 1);
    EXPECT_EQ(idle->x, 100);
}
