// Villagers' needs, activities, homes and moods: queue order and refusals,
// the need rates by place and time of day, the homeless hold-off, entering
// buildings, and the raiders' simple minds.
#include <cmath>

#include "villager_fixture.h"

namespace {

using villager_needs = VillagerTest;
using Need = TCreatureNeed;
// Sets villagers to known need levels, runs ProceedNeeds, AI or IntoHouse, and checks the queue,
// the status of the front activity and the target node that come out. The constants are rows of
// all_needs, whose first column is the level; TActivity values are the kinds that stand in the
// queue. A high level queues an activity, a decision sends the villager toward it, and entering a
// building changes how the levels move. Decisions depend on gTime, so the tests set
// last_descision_time ahead to hold them off or move the clock to make them due.
constexpr int E = TVillageCreature::ENTERTAIN_NEED, BEER = TVillageCreature::BEER_NEED,
              HOME = TVillageCreature::HOME_NEED, MARKET = TVillageCreature::MARKET_NEED,
              SCHOOL = TVillageCreature::SCHOOL_NEED, SCOPE = TVillageCreature::TELESCOPE_NEED,
              MAGIC = TVillageCreature::MAGIC_NEED, SLEEP = TVillageCreature::SLEEP_NEED;

// Kinds from front to back; the front entry is the current activity.
std::vector<TActivity> Queue(const TVillageCreature& c) {
    std::vector<TActivity> q;
    for (const TCreatureNeedPtr& n : c.needs) q.push_back(n->id);
    return q;
}

// A villager with every need at 50 and an empty queue.
TVillageCreaturePtr Calm(const TNodePtr& at) {
    // Level 50 is too low to queue anything, so a test raises just the rows it is about. Without a
    // node the villager stands at (0, 0) with no place in the graph, which is enough for filling a
    // house or testing the queue.
    TVillageCreaturePtr c = TVillageCreature::Create(at ? at->x : 0, at ? at->y : 0, 2.0f, 1);
    c->CurrentNode = at;
    c->needs.Clear();
    for (auto& n : c->all_needs) n[0] = 50;
    return c;
}

// A graph of 40 nodes in a row; ids 20..25, 33, 37, 38 are the desert's gathering places.
std::vector<TNodePtr> Row40() {
    // Nodes stand 20 pixels apart, from x 20 to 800, each linked to the one before. The gathering
    // places are found by id, so the row has to be made before any other node, for ids to match
    // the positions in it.
    std::vector<TNodePtr> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(TNode::Create(20 + i * 20, 300, 4, 1, ""));
        if (i) TNode::CreateConnection(nodes[i - 1], nodes[i]);
    }
    return nodes;
}

}  // namespace

TEST_F(villager_needs, HomeNeedOfAHomelessVillagerQueuesHomeThenEmptyFirst) {
    TVillageCreaturePtr c = Calm(Node(100, 300));
    // Just high enough to ask for a home, while the other rows stay at 50 and ask for nothing.
    c->all_needs[HOME][0] = 71;
    c->last_descision_time = gTime + 100000;  // no decision now
    // The home activity is queued first and the empty one then goes in front of it, so the
    // villager idles before it looks for a hut.
    c->ProceedNeeds(1);
    EXPECT_EQ(Queue(*c), (std::vector<TActivity>{TActivity::EMPTY, TActivity::HOME}));
    EXPECT_EQ(c->needs.First()->lifetime, 6000);
    EXPECT_EQ(c->Emotion, static_cast<int>(TActivity::HOME));  // the home bubble shows when queued
    // One millisecond past the empty activity's 6000, so it is dropped and home moves to the
    // front.
    gTime += 6001;
    c->ProceedNeeds(1);
    EXPECT_EQ(Queue(*c), (std::vector<TActivity>{TActivity::HOME}));
}

TEST_F(villager_needs, FiveNeedsQueueTheFirstFourAndNoEmpty) {
    TVillageCreaturePtr c = Calm(Node(100, 300));
    c->sweet_home = Building("hut1", "hut");
    // Beer, market and school count only while the village's flag for the facility is set; the
    // buildings themselves are not needed to fill the queue.
    for (int flag : {UPGRADE_FLAG_TAVERN, UPGRADE_FLAG_MARKET, UPGRADE_FLAG_SCHOOL})
        VillageState().Data.Buildings[flag] = 1;
    for (int row : {HOME, BEER, MARKET, SCHOOL, SLEEP}) c->all_needs[row][0] = 80;
    c->last_descision_time = gTime + 100000;
    c->ProceedNeeds(1);
    // Each need goes in front of those before it, so home, the first one queued, ends up last.
    // Sleep comes fifth and finds the queue full at four, which also leaves no room for the empty
    // activity.
    EXPECT_EQ(Queue(*c), (std::vector<TActivity>{TActivity::SCHOOL, TActivity::MARKET, TActivity::TAVERN,
                                                  TActivity::HOME}));
}

TEST_F(villager_needs, QueueRefusalsAndModes) {
    using A = TActivity;
    // Mode 0 appends, 1 puts in front and 2 puts in second place, or first if the queue is empty.
    // A kind equal to the first or last entry is refused, and so is anything when four are queued;
    // an equal kind in the middle does not matter.
    struct {
        std::vector<A> before;
        A kind;
        int mode;
        bool refused;
        std::vector<A> after;
    } cases[] = {
        {{}, A::TAVERN, 1, false, {A::TAVERN}},
        {{}, A::TAVERN, 2, false, {A::TAVERN}},
        {{A::HOME, A::TAVERN}, A::TAVERN, 1, true, {A::HOME, A::TAVERN}},  // same as the last
        {{A::TAVERN, A::HOME}, A::TAVERN, 0, true, {A::TAVERN, A::HOME}},  // same as the first
        {{A::HOME, A::TAVERN, A::HOME}, A::TAVERN, 1, false, {A::TAVERN, A::HOME, A::TAVERN, A::HOME}},  // same in the middle
        {{A::HOME, A::SLEEP, A::TREES, A::MARKET}, A::SCHOOL, 1, true, {A::HOME, A::SLEEP, A::TREES, A::MARKET}},
        {{A::HOME, A::SLEEP}, A::TAVERN, 2, false, {A::HOME, A::TAVERN, A::SLEEP}},
        {{A::HOME, A::SLEEP}, A::TAVERN, 0, false, {A::HOME, A::SLEEP, A::TAVERN}},
        {{A::HOME, A::SLEEP}, A::TAVERN, 1, false, {A::TAVERN, A::HOME, A::SLEEP}},
    };
    for (const auto& k : cases) {
        TVillageCreaturePtr c = Calm(nullptr);
        for (A a : k.before) {
            // The starting queue is filled directly, since AddNeed has refusals and an order of
            // its own that would get in the way.
            auto queued = std::make_shared<TCreatureNeed>();
            queued->Init(a, 6000);
            c->needs.AddLast(queued);
        }
        TCreatureNeedPtr n = c->AddNeed(k.kind, 6000, k.mode);
        // A refusal shows as a null result and leaves the queue as it was.
        EXPECT_EQ(n == nullptr, k.refused);
        EXPECT_EQ(Queue(*c), k.after);
        if (n) {
            EXPECT_EQ(n->status, Need::WAITING);
            EXPECT_EQ(n->birthtime, gTime);
        }
    }
    // A quest asks for the player's attention.
    TVillageCreaturePtr q = Calm(nullptr);
    // Unlike the other kinds checked here, a quest also raises a global flag, and its bubble shows
    // as soon as it is queued.
    q->AddNeed(TActivity::QUEST, 5000, 1);
    EXPECT_EQ(gQuestPending, 1);
    EXPECT_EQ(q->Emotion, static_cast<int>(TActivity::QUEST));
}

TEST_F(villager_needs, RatesByPlaceAndTimeOfDay) {
    TNodePtr n = Node(100, 300);
    for (int flag : {UPGRADE_FLAG_TAVERN, UPGRADE_FLAG_MARKET, UPGRADE_FLAG_SCHOOL, UPGRADE_FLAG_TELESCOPE})
        VillageState().Data.Buildings[flag] = 1;  // the tower is not built
    TUpgradePtr tavern = Building("tavern", "tavern", 5), hut = Building("hut1", "hut");
    enum Place { OUT, TAVERN_IN, HUT_IN, STROLL };
    // Expected change for one unit of frame time. The step is 2.5, so beer in the tavern goes from
    // 50 to 50 - 0.016 * 2.5 = 49.96. Outdoors sleep rises at day time 6 and falls at 1 and 3; the
    // magic row never moves because its flag is off.
    struct {
        Place place;
        int day;
        int row;
        float perDt;
    } cases[] = {
        {TAVERN_IN, 1, BEER, -0.016f}, {TAVERN_IN, 1, E, 0.004f},     {TAVERN_IN, 1, MARKET, 0.004f},
        {TAVERN_IN, 1, SCOPE, 0.004f}, {TAVERN_IN, 1, MAGIC, 0},       {TAVERN_IN, 1, HOME, 0},
        {TAVERN_IN, 6, SLEEP, 0},      {HUT_IN, 1, SLEEP, -0.02f},     {HUT_IN, 1, HOME, -0.008f},
        {HUT_IN, 1, BEER, 0.004f},     {HUT_IN, 1, E, 0.004f},         {OUT, 6, SLEEP, 0.01f},
        {OUT, 1, SLEEP, -0.01f},       {OUT, 3, SLEEP, -0.01f},        {OUT, 1, HOME, 0.004f},
        {OUT, 1, BEER, 0.004f},        {OUT, 1, MAGIC, 0},             {OUT, 1, E, 0.004f},
        {STROLL, 1, E, -0.016f},
    };
    for (const auto& k : cases) {
        TVillageCreaturePtr c = Calm(n);
        // Strolling among the trees is itself entertainment, so that row falls with no building
        // entered. The long lifetime keeps the activity from running out.
        c->AddNeed(k.place == STROLL ? TActivity::TREES : TActivity::EMPTY, 100000, 1);
        if (k.place == TAVERN_IN) {
            ASSERT_EQ(c->IntoHouse(tavern), 1);
        }
        if (k.place == HUT_IN) {
            // The hut is made the villager's home first, so entering gives 1; a homeless villager
            // would settle there and get 2.
            c->sweet_home = hut;
            ASSERT_EQ(c->IntoHouse(hut), 1);
        }
        VillageState().Data.DayTime = k.day;
        gHoveredCreature = c;  // the levels move, the queue stands still
        c->AI(2.5f);
        EXPECT_NEAR(c->all_needs[k.row][0] - 50, k.perDt * 2.5f, 1e-4) << k.place << " row " << k.row;
        // Frees the place again: seven cases use the tavern, which holds five, so without this the
        // later ones would be refused.
        c->OuttaHouse();
    }
}

TEST_F(villager_needs, HomelessHoldOff) {
    gVillageType = VILLAGE_DESERT;
    std::vector<TNodePtr> row = Row40();
    TVillageCreaturePtr c = Calm(row[0]);
    // With 5 of its 10 seconds gone, the villager may not take a hut yet.
    c->homeless_max = 10000;
    c->homeless_time = gTime - 5000;  // appeared 5 s ago
    c->all_needs[HOME][0] = 80;
    c->AddNeed(TActivity::HOME, 6000, 1);
    c->ProceedNeeds(1);  // decides: too early for a hut, so to a gathering place
    EXPECT_EQ(c->needs.First()->status, Need::IMPOSSIBLE);
    EXPECT_EQ(c->home_impossible, gTime);
    ASSERT_TRUE(c->TargetNode);
    EXPECT_TRUE(IsGatheringNode(VILLAGE_DESERT, c->TargetNode->ID));
    EXPECT_EQ(c->Moving, 1);
    // The stay at the gathering place counts as a failed try for a home, and after 10 seconds it
    // turns into unhappiness.
    gTime += 10000;
    c->ProceedNeeds(1);  // gives up: unhappy, the home need back to 45..55
    EXPECT_EQ(Queue(*c), (std::vector<TActivity>{TActivity::UNHAPPY}));
    EXPECT_EQ(c->Emotion, static_cast<int>(TActivity::UNHAPPY));
    EXPECT_GE(c->all_needs[HOME][0], 45);
    EXPECT_LE(c->all_needs[HOME][0], 55);
    // With the home need high again, home waits 15 s after the failure.
    c->needs.Clear();
    c->all_needs[HOME][0] = 80;
    // A hovered villager's queue stands still, so nobody may be hovered here.
    gHoveredCreature = nullptr;
    // A step of 0 leaves the levels alone and only works the queue. It is 10 seconds since the
    // failure, so the high home need is still ignored.
    c->AI(0);
    EXPECT_EQ(Queue(*c), (std::vector<TActivity>{TActivity::EMPTY}));
    c->needs.Clear();
    // 10000 + 5001 is just past the 15 seconds, so the failure is forgotten and home is queued
    // again, behind the empty activity.
    gTime += 5001;  // 15 s after the failure
    c->AI(0);
    EXPECT_EQ(c->home_impossible, 0);
    EXPECT_EQ(Queue(*c), (std::vector<TActivity>{TActivity::EMPTY, TActivity::HOME}));
}

TEST_F(villager_needs, HomelessPastItsWaitGoesToTheNearestHutWithRoom) {
    TNodePtr start = Node(100, 300);
    // Seen from the start at x 100, door C is nearest at 20 pixels, then B at 50 and A at 200. C's
    // hut is full, so the choice has to fall on B.
    TNodePtr doorA = Node(300, 300, "hutA_door"), doorB = Node(150, 300, "hutB_door"), doorC = Node(120, 300, "hutC_door");
    for (const auto& d : {doorA, doorB, doorC}) Link(start, d);
    TUpgradePtr a = Building("hutA", "hut"), b = Building("hutB", "hut"), full = Building("hutC", "hut", 1);
    a->x = 280, b->x = 130, full->x = 100;
    a->y = b->y = full->y = 250;
    // One resident fills the hut, whose capacity is 1.
    full->LivingCreatureList.AddLast(Calm(nullptr));
    // Paths are worked out from the links, so this has to follow the last of them and come before
    // the first decision.
    TNode::UpdateGraph();
    TVillageCreaturePtr c = Calm(start);
    c->homeless_time = gTime - 30000;
    TCreatureNeedPtr home = c->AddNeed(TActivity::HOME, 6000, 1);
    c->ProceedNeeds(1);
    EXPECT_EQ(home->status, Need::PROCEEDING);
    EXPECT_EQ(home->target.lock(), b);
    EXPECT_EQ(c->TargetNode, doorB);
    // No hut with room: impossible.
    TVillageCreaturePtr d = Calm(start);
    // Without capacity in A and B, and with C still full, no hut is left to choose.
    b->capacity = a->capacity = 0;
    d->homeless_time = gTime - 30000;
    TCreatureNeedPtr h2 = d->AddNeed(TActivity::HOME, 6000, 1);
    d->ProceedNeeds(1);
    EXPECT_EQ(h2->status, Need::IMPOSSIBLE);
    EXPECT_EQ(d->home_impossible, gTime);
}

TEST_F(villager_needs, FacilityTripsUseTheLastShownBuildingOfTheClass) {
    TNodePtr start = Node(100, 300), door1 = Node(200, 300, "tavern1_door");
    Link(start, door1);
    Building("tavern1", "tavern", 5);
    // The later building is chosen before its door is looked for, so the trip fails although the
    // first tavern could be reached.
    TUpgradePtr second = Building("tavern2", "tavern", 5);  // last of the class, but without a door
    TNode::UpdateGraph();
    TVillageCreaturePtr c = Calm(start);
    c->sweet_home = Building("hut1", "hut");
    TCreatureNeedPtr beer = c->AddNeed(TActivity::TAVERN, 6000, 1);
    c->ProceedNeeds(1);
    EXPECT_EQ(beer->status, Need::IMPOSSIBLE);
    // Hidden buildings are passed over, which makes the first tavern the last shown one.
    second->Hide = 1;
    c->needs.Clear();
    beer = c->AddNeed(TActivity::TAVERN, 6000, 1);
    // Moves the clock on so that the villager is due to decide again.
    gTime += 10000;
    c->ProceedNeeds(1);
    EXPECT_EQ(beer->status, Need::PROCEEDING);
    EXPECT_EQ(c->TargetNode, door1);
}

TEST_F(villager_needs, IntoHouseResults) {
    enum Who { HOMELESS, HOUSED, RAIDER };
    // A result of 0 is a refusal, 1 an entry, and 2 an entry that also makes the hut the
    // villager's home. Huts are judged by residents and facilities by those inside: a tavern for 5
    // with 4 inside takes one more, a school for 4 with 4 inside does not. A villager's own home
    // lets it in even with all its places taken.
    struct {
        const char* what;
        Who who;
        std::string cls;
        int capacity, residents, inside;
        bool ownHome;
        int result;
    } cases[] = {
        {"own home", HOUSED, "hut", 2, 2, 0, true, 1},
        {"homeless, hut with room", HOMELESS, "hut2", 3, 2, 0, false, 2},
        {"homeless, full hut", HOMELESS, "hut", 2, 2, 0, false, 0},
        {"housed, other hut", HOUSED, "hut3", 4, 0, 0, false, 0},
        {"facility with room", HOUSED, "tavern", 5, 0, 4, false, 1},
        {"homeless, facility", HOMELESS, "market", 4, 0, 0, false, 1},
        {"full facility", HOUSED, "school", 4, 0, 4, false, 0},
        {"parasite", RAIDER, "hut", 2, 0, 0, false, 0},
        {"plain building", HOUSED, "center", 4, 0, 0, false, 0},
    };
    TNodePtr n = Node(100, 300);
    for (const auto& k : cases) {
        // A new building for each case, so residents and visitors do not add up from one case to
        // the next.
        TUpgradePtr b = Building("b", k.cls, k.capacity);
        for (int i = 0; i < k.residents; ++i) b->LivingCreatureList.AddLast(Calm(nullptr));
        for (int i = 0; i < k.inside; ++i) b->CreatureList.AddLast(Calm(nullptr));
        TVillageCreaturePtr c = Calm(n);
        if (k.who == RAIDER) c->creature_color = TVillageCreature::PARAZITE;
        if (k.who == HOUSED) c->sweet_home = k.ownHome ? b : Building("home", "hut");
        // Gives the villager a current activity, so that a refusal has something to mark as
        // impossible.
        TCreatureNeedPtr current = c->AddNeed(TActivity::HOME, 6000, 1);
        EXPECT_EQ(c->IntoHouse(b), k.result) << k.what;
        EXPECT_EQ(c->in_da_house, k.result ? 1 : 0) << k.what;
        if (k.result == 2) {
            EXPECT_EQ(c->sweet_home.lock(), b) << k.what;
            EXPECT_EQ(c->settled, 1) << k.what;
            EXPECT_TRUE(b->LivingCreatureList.Contains(c)) << k.what;
        }
        if (k.result) {
            // Inside, the villager waits its full average time before deciding again; leaving cuts
            // that to half.
            EXPECT_EQ(c->descision_time, c->avg_descision_time) << k.what;
        }
        // A refusal gives up the current activity, except for raiders, who never ask.
        const bool givenUp = k.result == 0 && k.who != RAIDER;
        EXPECT_EQ(current->status == Need::IMPOSSIBLE, givenUp) << k.what;
        if (givenUp) {
            EXPECT_EQ(c->home_impossible, gTime) << k.what;
        }
        c->OuttaHouse();
    }
    // A null building is refused like a full one, without a crash.
    EXPECT_EQ(TVillageCreature::Create(0, 0, 2, 1)->IntoHouse(nullptr), 0);
}

TEST_F(villager_needs, EnteringPlacesAtTheDoorAndLightsTheChimneyOnlyWithOne) {
    // A door belongs to the building whose name comes before "_door". With radius 3 the villager
    // is placed at most 3 pixels from the node on each axis.
    TNodePtr door = Node(200, 300, "hut1_door", 3);
    TUpgradePtr chimney = Building("hut1", "hut"), none = Building("hut2", "hut");
    // A chimney position other than zero is what gives a hut smoke; the second hut keeps its
    // default and stays without.
    chimney->px = 40;
    chimney->py = 5;
    TVillageCreaturePtr a = Calm(nullptr), b = Calm(nullptr);
    ASSERT_EQ(a->IntoHouse(chimney), 2);
    EXPECT_EQ(a->CurrentNode, door);
    EXPECT_LE(std::fabs(a->x - 200), 3);
    EXPECT_LE(std::fabs(a->y - 300), 3);
    EXPECT_EQ(chimney->smoke, 1);  // on, though the effect is not loaded here
    ASSERT_EQ(b->IntoHouse(none), 2);
    EXPECT_EQ(none->smoke, 0);
    // The last one out puts the smoke out.
    a->OuttaHouse();
    EXPECT_EQ(chimney->smoke, 0);
    EXPECT_EQ(a->in_da_house, 0);
    EXPECT_FALSE(a->house.lock());
    EXPECT_EQ(a->last_descision_time, gTime);
    // Half the usual wait, so a villager that has just come out soon decides where to go.
    EXPECT_EQ(a->descision_time, a->avg_descision_time / 2);
    EXPECT_TRUE(chimney->CreatureList.IsEmpty());
}

TEST_F(villager_needs, CompletedActivityBringsTheVillagerOutHappy) {
    TNodePtr n = Node(100, 300);
    Node(200, 300);
    TUpgradePtr tavern = Building("tavern", "tavern", 5);
    VillageState().Data.Buildings[UPGRADE_FLAG_TAVERN] = 1;
    TVillageCreaturePtr c = Calm(n);
    c->sweet_home = Building("hut1", "hut");
    TCreatureNeedPtr beer = c->AddNeed(TActivity::TAVERN, 6000, 1);
    // Set by hand as if the villager had walked here for its beer; the house completes only an
    // activity that is under way.
    beer->status = Need::PROCEEDING;
    ASSERT_EQ(c->IntoHouse(tavern), 1);
    // 40 frames of 0.016 take off 0.64, so the level ends at 9.86, low enough to complete the
    // activity.
    c->all_needs[BEER][0] = 10.5f;
    // No decision may come during the 40 frames, or the villager could leave before the check;
    // setting the time to 0 below makes the next step decide.
    c->last_descision_time = gTime + 100000;
    for (int i = 0; i < 40; ++i) c->AI(1);  // falls by 0.016 a frame
    EXPECT_EQ(beer->status, Need::DONE);
    c->last_descision_time = 0;
    c->AI(1);
    EXPECT_EQ(c->in_da_house, 0);
    EXPECT_EQ(Queue(*c), (std::vector<TActivity>{TActivity::HAPPY}));
    EXPECT_EQ(c->Emotion, static_cast<int>(TActivity::HAPPY));
}

TEST_F(villager_needs, ParasitesAndTheHunter) {
    std::vector<TNodePtr> row = Row40();
    VillageState().ParaziteMode = 1;
    // Set far ahead to keep pairing out of this test.
    gLastPairingTime = gTime + 10000000;
    TVillageCreaturePtr hunter = TVillageCreature::Create(row[0]->x, row[0]->y, 2, TVillageCreature::YETI);
    hunter->CurrentNode = row[0];
    // The hunter stands at x 20, this prey at 80 and the other at 620, so the nearest one is
    // plain.
    TVillageCreaturePtr nearPrey = TVillageCreature::Create(row[3]->x, row[3]->y, 2, TVillageCreature::PARAZITE);
    TVillageCreaturePtr farPrey = TVillageCreature::Create(row[30]->x, row[30]->y, 2, TVillageCreature::PARAZITE);
    nearPrey->CurrentNode = row[3];
    farPrey->CurrentNode = row[30];
    TVillageCreaturePtr caught;
    // Stands in for the game's own end of a raid: it notes the prey, frees the hunter's target and
    // removes the prey, so that a second hunt can follow.
    VillageState().ParaziteModeEnd = [&](const TVillageCreaturePtr& p) {
        caught = p;
        gHunterTarget = nullptr;
        p->Remove();
    };
    hunter->needs.Clear();
    nearPrey->needs.Clear();
    farPrey->needs.Clear();
    // More than the 4 seconds between hunts, so the hunter picks its prey on the very first frame.
    gLastHuntTime = gTime - 5000;
    Frames(1);
    // No needs for raiders, and decisions every 500 ms.
    for (const auto& c : {hunter, farPrey})
        for (const auto& n : c->all_needs) EXPECT_EQ(n[0], 0);
    EXPECT_EQ(farPrey->descision_time, 500);
    EXPECT_EQ(gHunterTarget, nearPrey);
    EXPECT_EQ(gLastHuntTime, gTime);
    EXPECT_EQ(hunter->OnStopCode, 9);
    EXPECT_EQ(hunter->TargetNode, row[3]);
    EXPECT_EQ(hunter->descision_time, 500);
    // The limit of 3000 frames, 54 seconds of game time, ends the test if the prey is never
    // caught.
    for (int f = 0; f < 3000 && !caught; ++f) Frames(1);
    EXPECT_EQ(caught, nearPrey);
    // The next hunt waits 4 s after the last.
    const int hunted = gLastHuntTime;
    // 60 frames are 1080 ms, which still falls within the wait.
    Frames(60);
    EXPECT_FALSE(gHunterTarget);
    while (gTime <= hunted + 4000) Frames(1);
    // Once the wait is over the hunter still needs a decision, which comes every 500 ms or about
    // 28 frames, so 60 are enough.
    for (int f = 0; f < 60 && !gHunterTarget; ++f) Frames(1);
    EXPECT_EQ(gHunterTarget, farPrey);
    EXPECT_GT(gLastHuntTime, hunted + 4000);
}
