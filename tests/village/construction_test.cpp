// Construction of a bought building: the timeline, the village changes at
// its end, replacement of a parent, the rent sign, the window lights, and
// the ways a construction could hang.
#include <algorithm>
#include <vector>

#include "driver/dialog_record.h"
#include "framework/effects/particles.h"
#include "framework/widgets/button_widget.h"
#include "platform/random.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/text/language.h"
#include "shell/visuals/labels.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/residents.h"
#include "village/effects/blinker.h"
#include "village/effects/camp_fire.h"
#include "village/effects/info_scroll.h"
#include "village/story/dialog_village.h"
#include "village/tutorial.h"
#include "villager_fixture.h"
#include "support/game_village.h"

namespace {

// Drives buildings by hand through buying, construction and the life after it, and checks the
// village state that each step leaves behind. SetUp gives each test a fresh player and tutorial;
// buildings then come finished from Building or hidden from Unbuilt. A test either calls
// BuildStart and steps Frame until the blinker has run out, or calls BuildFinish to jump straight
// to the end. Clock, visuals list, upgrade list and village state are globals shared by the
// helpers and the code under test, so the order of calls inside a test matters.
class construction : public VillagerTest {
protected:
    void SetUp() override {
        VillagerTest::SetUp();
        ResetVisualsGlobals();
        savedPlayer_ = gPlayer;
        gPlayer = std::make_shared<TPlayer>();
        // The label test in HutTimeline expects this text followed by the cost, so the string is
        // set here and does not depend on a loaded language.
        gStringText.Set(57, "Built");
        gTutorial = std::make_shared<TTutorial>();
    }
    void TearDown() override {
        // WindowLightsWaitOnlyTheFirstTime installs a hook and leaves it in place; clearing it
        // here keeps its fixed numbers out of the tests that follow, even when an assertion ends
        // that test early.
        SetRandHook(nullptr);
        gPlayer = savedPlayer_;
        ResetVisualsGlobals();
        VillagerTest::TearDown();
    }

    // An unbuilt, hidden building as the list has it before it is bought.
    static TUpgradePtr Unbuilt(const std::string& name, const std::string& cls, int cost = 120,
                               const std::string& parentName = "", int connected = 0) {
        // Starts from a finished building with the room its class gives, then takes back the built
        // state. Position and size are the same for all, so differences between cases come from
        // the class and not from the place.
        TUpgradePtr u = Building(name, cls, UpgradeCapacity(cls));
        u->built = 0;
        u->Hide = 1;
        u->cost = cost;
        u->x = 100;
        u->y = 200;
        u->cx = 50;
        u->cy = 40;
        u->upgrade_parent = parentName;
        u->upgrade_connected = connected;
        // The parent is given by name only, so the links are looked up once the name is set.
        // Callers here create the parent before the child.
        TUpgrade::FindParents();
        return u;
    }

    static void Frame(float dt = 1.0f) {
        // One step is 18 ms of game time. The visuals move before the upgrades, so a blinker that
        // runs out in this frame is seen by its building in the same frame.
        gTime += 18;
        TVisuals::UpdateVisuals(dt);
        TUpgrade::UpdateUpgrades(dt);
    }

    // Frames until the building is finished; the frames it took, or -1.
    static int RunUntilBuilt(const TUpgradePtr& u, int limit = 5000) {
        // The flag is tested before each frame, so a building that is not under construction gives
        // 0. The limit turns a construction that hangs into a failed check instead of an endless
        // test.
        for (int i = 0; i < limit; ++i) {
            if (!u->building) return i;
            Frame();
        }
        return -1;
    }

    // Counts how often the building's current blinker stands in the visuals list: 1 means it was
    // registered once. Without a blinker the result is 0, because an entry must first be a
    // TBlinker to be compared.
    static int BlinkersOf(const TUpgradePtr& u) {
        int n = 0;
        for (const TVisualsPtr& v : gVisualsList)
            if (auto b = std::dynamic_pointer_cast<TBlinker>(v); b && b == u->Blinker) ++n;
        return n;
    }

    // Tests use this with TActivity::EMPTY to see whether a villager was made to think again about
    // what to do.
    static bool HasNeed(const TVillageCreaturePtr& v, TActivity kind) {
        for (const TCreatureNeedPtr& n : v->needs)
            if (n->id == kind) return true;
        return false;
    }

private:
    std::shared_ptr<TPlayer> savedPlayer_;
};

TEST_F(construction, HutTimeline) {
    TUpgradePtr hut = Unbuilt("hut01", "hut", 120);
    TNodePtr door = Node(150, 240, "hut01");
    TNode::UpdateGraph();
    // The node carries the hut's name and is blocked while the hut is unbuilt. Checking that first
    // gives the 0 at the end its meaning: the finish has opened the way.
    ASSERT_EQ(door->Unwalkable, 1);
    gTutorial->id = 4;
    VillageState().Button_PLAY = std::make_shared<TButtonWidget>();
    int hides = 0, shows = 0;
    // The panel must hide once at the start and come back once at the end; counters, unlike flags,
    // also catch a second call.
    VillageState().PanelStartHiding = Noting(VillageState().PanelStartHiding, [&] { ++hides; });
    VillageState().PanelStartShow = Noting(VillageState().PanelStartShow, [&] { ++shows; });
    gPlayer->money = 500;

    hut->BuildStart();
    ASSERT_TRUE(hut->Blinker);
    EXPECT_EQ(hut->building, 1);
    bool label = false;
    for (const TVisualsPtr& v : gVisualsList)
        if (auto l = std::dynamic_pointer_cast<TAdvancedMessageLabel>(v)) label = label || l->text == "Built +120";
    EXPECT_TRUE(label);
    EXPECT_EQ(hides, 1);
    // The hut lets go of its blinker when it finishes, so the test keeps its own pointer to read
    // the count after the last frame.
    TBlinkerPtr blinker = hut->Blinker;
    int changes = 0, last = blinker->count;
    for (int i = 0; i < 5000 && hut->building; ++i) {
        // Read before the frame, while building is still set: the hut has to stay hidden for the
        // whole construction and appear only with its end.
        EXPECT_EQ(hut->Hide, 1);
        Frame();
        if (blinker->count != last) {
            ++changes;
            last = blinker->count;
        }
    }
    // Counts changes of the displayed value, not frames, so the check does not depend on how many
    // 18 ms frames one count lasts.
    EXPECT_EQ(changes, 10);
    EXPECT_EQ(hut->building, 0);
    EXPECT_EQ(hut->built, 1);
    EXPECT_EQ(hut->Hide, 0);
    EXPECT_FALSE(hut->Blinker);
    EXPECT_EQ(gBuiltThisVisit, 1);
    // The score grows by the cost, 120, and by that only once over the whole construction.
    EXPECT_EQ(gPlayer->scores, 120);
    EXPECT_EQ(gPlayer->money, 500);  // the dialog pays, not the construction
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(door->Unwalkable, 0);
    // The first construction under pointer 4 moves the story on and locks PLAY.
    ASSERT_EQ(gDialogVillageRequests.size(), 1u);
    EXPECT_EQ(gDialogVillageRequests[0].id, 1008);
    EXPECT_EQ(gDialogVillageRequests[0].delay, 3000);
    EXPECT_EQ(VillageState().Button_PLAY->locked, 1);
}

TEST_F(construction, RoadsNeitherScoreNorMoveTheCamera) {
    struct Case {
        const char* cls;
        bool scores;
        // The bridge is the mixed case: like a road it gives no score, yet the camera goes to it.
        float cameraX;  // -1: no camera move
    } cases[] = {{"road", false, -1}, {"road2", false, -1}, {"bridge", false, 300}, {"tavern", true, 159}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        gPlayer->scores = 0;
        // Set back for each case, since -1 is what remains when ScrollTo is not called.
        float cameraX = -1;
        VillageState().ScrollTo = Noting(VillageState().ScrollTo, [&](float x, float) { cameraX = x; });
        TUpgradePtr u = Unbuilt(std::string("b_") + c.cls, c.cls, 300);
        u->BuildStart();
        // Checked before any frame has passed: points and camera move belong to BuildStart, not to
        // the finish.
        EXPECT_EQ(gPlayer->scores, c.scores ? 300 : 0);
        EXPECT_EQ(cameraX, c.cameraX);
        // Also runs the construction to its end, so the next case does not begin with this one
        // still under way.
        EXPECT_EQ(RunUntilBuilt(u) >= 0, true);
    }
}

TEST_F(construction, ConnectedChildStartsWithItsParent) {
    TUpgradePtr hut = Unbuilt("hut01", "hut");
    // The last argument marks the road as connected. That is why starting the hut alone is enough
    // to start it; the parent name by itself would only link the two.
    TUpgradePtr road = Unbuilt("path01", "road", 0, "hut01", 1);
    hut->BuildStart();
    EXPECT_EQ(road->building, 1);
    ASSERT_TRUE(road->Blinker);
    EXPECT_FALSE(road->Blinker->Progress);  // roads get no bar
    ASSERT_TRUE(hut->Blinker->Progress);
}

TEST_F(construction, ExtensionTakesOverResidentsAndVisitors) {
    TUpgradePtr hut2 = Building("hut02b", "hut2", 3);
    TUpgradePtr hut3 = Unbuilt("hut02c", "hut3", 300, "hut02b");
    TNodePtr n = Node(0, 0);
    // Two kinds of link are tested: a and b live in the old hut through sweet_home, while the
    // third is only inside it through house. Each kind has its own list in the building.
    TVillageCreaturePtr a = Villager(n), b = Villager(n), inside = Villager(n);
    SettleCreature(a, hut2);
    SettleCreature(b, hut2);
    AddCreature(inside, hut2);

    // Finishing directly skips the timeline; only the handover at the end matters here.
    hut3->BuildFinish();
    EXPECT_EQ(hut2->Hide, 1);
    // The replaced parent is hidden but still counts as built.
    EXPECT_EQ(hut2->built, 1);
    EXPECT_TRUE(hut2->LivingCreatureList.IsEmpty());
    EXPECT_TRUE(hut2->CreatureList.IsEmpty());
    EXPECT_EQ(hut3->LivingCreatureList.Count(), 2u);
    EXPECT_EQ(hut3->CreatureList.Count(), 1u);
    // The lists and the villagers' own pointers have to move together. A pointer left on the old
    // hut would name a building that no longer lists its resident.
    EXPECT_EQ(a->sweet_home.lock(), hut3);
    EXPECT_EQ(b->sweet_home.lock(), hut3);
    EXPECT_EQ(inside->house.lock(), hut3);
    // Leaving goes through the villager's house pointer, so the new hut's list empties only if
    // that pointer followed the move.
    inside->OuttaHouse();
    EXPECT_TRUE(hut3->CreatureList.IsEmpty());
}

TEST_F(construction, HomelessGetTheFirstShownHutWithRoom) {
    TUpgradePtr tavern = Building("tavern", "tavern", 5);
    TUpgradePtr hidden = Building("hut01", "hut");
    // This hut has nobody in it, so being hidden is the only reason it is passed over.
    hidden->Hide = 1;  // replaced by its extension
    TUpgradePtr full = Building("hut02", "hut");
    TUpgradePtr roomy = Building("hut03", "hut2", 3);
    TNodePtr n = Node(0, 0);
    SettleCreature(Villager(n), full);
    SettleCreature(Villager(n), full);
    // Four villagers for three places: the first three fill the roomy hut and the fourth stays
    // homeless.
    std::vector<TVillageCreaturePtr> homeless = {Villager(n), Villager(n), Villager(n), Villager(n)};
    TUpgrade::SettleAllCreatures();
    EXPECT_EQ(roomy->LivingCreatureList.Count(), 3u);
    EXPECT_EQ(full->LivingCreatureList.Count(), 2u);
    EXPECT_TRUE(hidden->LivingCreatureList.IsEmpty());
    EXPECT_TRUE(tavern->LivingCreatureList.IsEmpty());
    EXPECT_EQ(homeless[0]->sweet_home.lock(), roomy);
    EXPECT_EQ(homeless[0]->settled, 1);
    EXPECT_FALSE(homeless[3]->sweet_home.lock());  // no room left anywhere
    // The tavern has five places, but it is no home, so settling there is refused with 0. A null
    // villager is refused the same way.
    EXPECT_EQ(SettleCreature(homeless[3], tavern), 0);
    EXPECT_EQ(SettleCreature(nullptr, roomy), 0);
}

TEST_F(construction, FinishChangesTheVillageByKind) {
    struct Case {
        const char* cls;
        int village;
        int flag;             // -1: none
        bool celebrates;      // fireworks, fire out for the centre
        int dialog;           // 0: none
        // Whether villagers without a home think again. The hut row shows the difference: the
        // homeless one gets the EMPTY need because there may be room now, the housed one does not.
        bool homelessRethink;
    } cases[] = {
        {"center", VILLAGE_DESERT, UPGRADE_FLAG_CENTER, true, 0, false},
        {"tavern", VILLAGE_DESERT, UPGRADE_FLAG_TAVERN, true, 1029, false},
        {"tavern", VILLAGE_SNOW, UPGRADE_FLAG_TAVERN, true, 0, false},
        {"market", VILLAGE_SNOW, UPGRADE_FLAG_MARKET, false, 0, false},
        {"hut", VILLAGE_DESERT, -1, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " in village " + std::to_string(c.village));
        // Flags, dialog requests and the camp fire would carry over from the case before, so the
        // village is built anew for each row.
        ResetVillageGlobals();
        MakeGameVillage();
        TNode::Init();
        TVillageCreature::Init();
        gVillageType = static_cast<uint8_t>(c.village);
        gTutorial = std::make_shared<TTutorial>();
        VillageState().CampFire = TCampFire::Create();
        // The centre clears the village's pointer to the fire; this second one keeps the object
        // alive so that its Death mark can still be read.
        TCampFirePtr fire = VillageState().CampFire;
        VillageState().Salute = std::make_shared<TEmitter>();
        // Starts paused, so a Pause of 0 afterwards can only come from the finish letting the
        // fireworks go.
        VillageState().Salute->Pause = 1;
        TNodePtr n = Node(0, 0);
        TUpgradePtr home = Building("home", "hut");
        TVillageCreaturePtr homed = Villager(n), homeless = Villager(n), parasite = Villager(n, 8);
        SettleCreature(homed, home);
        // Emptied after settling, so an EMPTY need found later was given by BuildFinish.
        for (const TVillageCreaturePtr& v : {homed, homeless, parasite}) v->needs.Clear();

        TUpgradePtr u = Unbuilt("b", c.cls);
        u->BuildFinish();
        // Looks at the whole array: the row's own flag must be 1 and the others 0. With -1 no
        // index matches, so a hut may set none.
        for (int f = 0; f < UPGRADE_FLAG_COUNT; ++f) EXPECT_EQ(VillageState().Data.Buildings[f], f == c.flag ? 1 : 0);
        const bool centre = std::string(c.cls) == "center";
        EXPECT_EQ(VillageState().CampFire == nullptr, centre);
        EXPECT_EQ(fire->Death, centre ? 1 : 0);
        EXPECT_EQ(VillageState().Salute->Pause, c.celebrates ? 0 : 1);
        EXPECT_EQ(HasNeed(homed, TActivity::EMPTY), c.celebrates);
        EXPECT_EQ(HasNeed(homeless, TActivity::EMPTY), c.celebrates || c.homelessRethink);
        EXPECT_FALSE(HasNeed(parasite, TActivity::EMPTY));
        if (c.celebrates) { EXPECT_EQ(homed->Emotion, 1); }
        EXPECT_EQ(gDialogVillageRequests.empty(), c.dialog == 0);
        if (c.dialog) {
            EXPECT_EQ(gDialogVillageRequests.back().id, c.dialog);
            EXPECT_EQ(gDialogVillageRequests.back().delay, 3000);
        }
    }
}

TEST_F(construction, BuyingPavingPaysFirstAndStartsEachPieceOnce) {
    TUpgradePtr road = Building("path01", "road");
    TUpgradePtr street = Unbuilt("street", "road2", 150, "path01");
    auto dialog = std::make_shared<TUpgradeDialog>();

    // 50 short of the price: the purchase has to stop before it changes the flag or starts a
    // piece.
    gPlayer->money = 100;
    dialog->BuildUpgrade(street);
    EXPECT_EQ(VillageState().Data.Buildings[UPGRADE_FLAG_ROADS], 0);  // not paid, not flagged
    EXPECT_EQ(street->building, 0);

    gPlayer->money = 150;  // exactly the price
    dialog->BuildUpgrade(street);
    EXPECT_EQ(gPlayer->money, 0);
    // The flag is set with the payment, while the street is still under construction.
    EXPECT_EQ(VillageState().Data.Buildings[UPGRADE_FLAG_ROADS], 1);
    EXPECT_EQ(street->building, 1);
    EXPECT_EQ(BlinkersOf(street), 1);
    EXPECT_EQ(street->Blinker->count, 9);
    ASSERT_GE(RunUntilBuilt(street), 0);
    EXPECT_EQ(street->built, 1);

    // A road finished after paving was bought brings its own paving along.
    TUpgradePtr road2 = Unbuilt("path02", "road", 0);
    TUpgradePtr street2 = Unbuilt("street2", "road2", 150, "path02");
    // The player has no money left at this point and the second street costs 150, so it starts
    // without being paid for again.
    road2->BuildFinish();
    EXPECT_EQ(street2->building, 1);
    // Paving is never offered again.
    dialog->PrepareUpgrades();
    for (const TUpgradePtr& a : dialog->AvailUpgrades) EXPECT_NE(a->Class, "road2");
}

TEST_F(construction, RentSignTiming) {
    TUpgradePtr hut = Unbuilt("hut01", "hut");
    TUpgradePtr restored = Building("hut02", "hut");  // built by a save: RentTime 0
    hut->BuildFinish();
    const int finished = gTime;
    // Both start outside the expected range of 0.55 to 0.65, so the first sample replaces them.
    float lowest = 1, highest = 0;
    bool sawTop = false;
    while (gTime < finished + 8000) {
        Frame();
        // For the first 2000 ms after the finish the sign must not show at all.
        if (gTime <= finished + 2000) { EXPECT_EQ(hut->RentState, 0); }
        if (hut->RentState == 2) sawTop = true;
        // Sampling starts once the sign has reached state 2. The small scales while it grows would
        // otherwise pull the lowest value far below 0.55.
        if (sawTop) {
            lowest = std::min(lowest, hut->RentScale);
            highest = std::max(highest, hut->RentScale);
        }
        EXPECT_EQ(restored->RentState, 0);
    }
    EXPECT_TRUE(sawTop);
    EXPECT_FLOAT_EQ(highest, 0.65f);
    // The low point falls between two frames, so it needs a tolerance.
    EXPECT_NEAR(lowest, 0.55f, 0.01f);
}

TEST_F(construction, WindowLightsWaitOnlyTheFirstTime) {
    // Fixes the delay, drawn from 500 to 2000, at 1000 ms; other draws get their lower bound.
    SetRandHook([](int lo, int hi) { return lo == 500 && hi == 2000 ? 1000 : lo; });
    TUpgradePtr hut = Building("hut01", "hut");
    hut->Light = std::make_shared<TImage>();
    hut->Light_speed = 0.008f;
    AddCreature(Villager(Node(0, 0)), hut);
    VillageState().Data.DayTime = DAYTIME_NIGHT;
    const int dusk = gTime;
    while (hut->Light_state == 0 && gTime < dusk + 5000) Frame();
    EXPECT_GT(gTime, dusk + 1000);
    // Two frames of slack: counted from dusk, the first frames past 1000 ms are at 1008 and 1026,
    // and the delay may only be drawn in the first frame of the night.
    EXPECT_LE(gTime, dusk + 1000 + 2 * 18);
    VillageState().Data.DayTime = 1;  // morning: off at once
    Frame();
    EXPECT_EQ(hut->Light_state, 3);

    // A centre lights up with nobody inside.
    TUpgradePtr centre = Building("square", "center");
    centre->Light = std::make_shared<TImage>();
    centre->Light_speed = 0.008f;
    // With the timeout already set there is no delay to wait for, so a single frame is enough to
    // start the light.
    centre->Light_timeout = 1;  // its first evening is over
    VillageState().Data.DayTime = 5;
    Frame();
    EXPECT_EQ(centre->Light_state, 1);
}

TEST_F(construction, VillageLeftMidConstructionFinishesIt) {
    TUpgradePtr hut = Unbuilt("hut01", "hut");
    hut->BuildStart();
    Frame();
    // With the blinker out of the visuals list nothing counts down any more; the update of the
    // upgrades has to notice this and finish the hut, or it would stay hidden.
    TVisuals::ClearVisuals();  // leaving the village drops the blinker unfinished
    Frame();
    EXPECT_EQ(hut->building, 0);
    EXPECT_EQ(hut->built, 1);
    hut->Blinker = nullptr;
    hut->building = 1;  // and a building without a clock at all
    Frame();
    EXPECT_EQ(hut->building, 0);
}

TEST_F(construction, InfoScrollOpensOnceTheGlowIsFull) {
    TUpgradePtr hut = Building("hut01", "hut");
    std::shared_ptr<TScroll> first;
    int opened = 0;
    for (int i = 0; i < 400; ++i) {
        gHoveredUpgrade = hut;
        gHoverActive = 1;
        // Neither the clock nor the visuals move in this loop, so the glow fills through the
        // buildings' own updates alone.
        for (const TUpgradePtr& u : gUpgradeList) u->Update(1.0f);
        if (hut->scroll && hut->scroll != first) {
            ++opened;
            // Holding the scroll keeps it alive, so a later one cannot get the same address and
            // pass unnoticed.
            first = hut->scroll;
        }
    }
    EXPECT_FLOAT_EQ(gHoverGlow, HOVER_GLOW_MAX);
    EXPECT_EQ(opened, 1);
    TVisuals::ClearVisuals();
}

// Hover one building after another, then move off: each scroll unrolls to its
// full length, rolls up once its building is left and leaves the list; the
// scrolls never pile up.
TEST_F(construction, InfoScrollUnrollsWhileHoveredAndRollsUpWhenLeft) {
    const TBMFontPtr savedFont = gFontComic;
    gFontComic = std::make_shared<TBMFont>();
    gFontComic->Height = 20;
    std::vector<TUpgradePtr> buildings;
    for (const char* cls : {"hut", "tavern", "hut", "center", "tower"}) {
        buildings.push_back(Building(std::string(cls) + std::to_string(buildings.size()), cls));
        // Put straight into the list, because SettleCreature would refuse buildings that are not
        // homes.
        buildings.back()->LivingCreatureList.AddLast(Villager(nullptr));
    }
    auto scrolls = [] {
        std::vector<TScrollPtr> out;
        for (const TVisualsPtr& v : gVisualsList)
            if (auto s = std::dynamic_pointer_cast<TScroll>(v)) out.push_back(s);
        return out;
    };
    // A frame with the mouse over `over`, or over open ground.
    auto frame = [&](const TUpgradePtr& over) {
        // Frame is not used here because the hover has to be set between the visuals and the
        // buildings' updates.
        gTime += 18;
        TVisuals::UpdateVisuals(1.0f);
        // Over open ground the last building stays in gHoveredUpgrade, and only gHoverActive drops
        // to 0.
        if (over) gHoveredUpgrade = over;
        gHoverActive = over ? 1 : 0;
        for (const TUpgradePtr& u : gUpgradeList) u->Update(1.0f);
        int standing = 0;
        // Scrolls that are rolling up may overlap with the new one; of the others at most one may
        // exist.
        for (const TScrollPtr& s : scrolls()) standing += s->state != SCROLL_CLOSING;
        EXPECT_LE(standing, 1);
    };
    for (const TUpgradePtr& b : buildings) {
        SCOPED_TRACE(b->upgrade_name);
        for (int i = 0; i < 200; ++i) frame(b);
        ASSERT_EQ(scrolls().size(), 1u) << "the scrolls of the buildings left behind are gone";
        ASSERT_EQ(scrolls()[0], b->scroll);
        EXPECT_EQ(b->scroll->state, SCROLL_OPEN);
        EXPECT_EQ(b->scroll->length, ScrollTargetLength(*b, 20));
        EXPECT_GT(b->scroll->length, 0);
    }
    // The building drops its scroll in the end, so this pointer is needed to read the final state.
    const TScrollPtr last = buildings.back()->scroll;
    float shortest = last->length;
    for (int i = 0; i < 400 && buildings.back()->scroll; ++i) {
        frame(nullptr);
        if (last->state == SCROLL_CLOSING) shortest = std::min(shortest, last->length);
    }
    EXPECT_EQ(buildings.back()->scroll, nullptr);
    EXPECT_EQ(last->Death, 1);
    EXPECT_LT(shortest, ScrollTargetLength(*buildings.back(), 20)) << "it rolls up";
    // The scroll is only marked with Death so far; the next pass over the visuals takes it out of
    // the list.
    frame(nullptr);
    EXPECT_TRUE(scrolls().empty());
    gFontComic = savedFont;
}

TEST_F(construction, EmittersAddedDuringTheWalkAreVisited) {
    // A construction ending inside the emitter walk hands over new emitters.
    VillageState().AddEmitter(std::make_shared<TEmitter>());
    TUpgradePtr hut = Unbuilt("hut01", "hut");
    int visited = 0;
    int handedOver = 0;  // none unless the build effect's pictures are loaded
    for ([[maybe_unused]] const auto& e : VillageState().Emitters) {
        if (visited++ == 0) {
            VillageState().AddEmitter(std::make_shared<TEmitter>());
            // Counted after the test's own emitter was added, so the difference holds only what
            // BuildFinish brought.
            const int before = static_cast<int>(VillageState().Emitters.Count());
            hut->BuildFinish();
            handedOver = static_cast<int>(VillageState().Emitters.Count()) - before;
        }
    }
    // The 2 are the emitter from before the walk and the one added during it. The walk must reach
    // entries appended while it is running.
    EXPECT_EQ(visited, 2 + handedOver);
    EXPECT_EQ(hut->built, 1);
}

}  // namespace
