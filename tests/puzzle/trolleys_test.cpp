// Trolleys: the trolley file, the queue, arrival, stay and departure, the
// clock under pauses, carrying boxes off, and what is left after the last
// trolley of a level has gone.
#include <algorithm>
#include <cmath>

#include "framework/core/main_loop.h"
#include "platform/stream.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/thermometer.h"
#include "puzzle/level/pack_limits.h"
#include "puzzle/puzzle_globals.h"
#include "puzzle/world/player.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/world.h"
#include "shell/text/language.h"
#include "shell/visuals/visuals.h"
#include "support/puzzle_harness.h"

namespace {

// A trolley file with one line per stay time, ids 1, 2, 3...
std::string TrolleyFile(const std::vector<int>& stays) {
    std::string s = "<trolleys>\n";
    for (size_t i = 0; i < stays.size(); ++i)
        s += "  <trolley id=\"" + std::to_string(i + 1) + "\" time=\"" + std::to_string(stays[i]) + "\"/>\n";
    return s + "</trolleys>\n";
}

class TrolleyTest : public ::testing::Test {
protected:
    void SetUp() override { gThermometer = std::make_shared<TThermometer>(); }
    void TearDown() override { gThermometer = nullptr; }

    TPuzzleHarness h;

    // A case of its own: the puzzle's globals reset, then the singletons
    // the harness makes.
    void Fresh() {
        ResetPuzzleGlobals();
        gGame = std::make_shared<TGame>();
        gPlayer = std::make_shared<TPlayer>();
        gWorld = std::make_shared<TWorld>();
        gThermometer = std::make_shared<TThermometer>();
    }

    // A level's queue: its file read, then parked, the first one called.
    void Level(const std::vector<int>& stays) {
        TTrolley::LoadTrolley(TextStream(TrolleyFile(stays)));
        TTrolley::Reset();
    }

    // One frame of 18 ms at dt 1.
    void Frame() {
        TVisuals::UpdateVisuals(1);
        TTrolley::UpdateTrolley(1);
        h.Advance(18);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the current trolley stands; false if it never does.
    bool UntilStanding(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (gCurrentTrolley && gCurrentTrolley->state == TTrolley::STANDING) return true;
            Frame();
        }
        return false;
    }
};

TEST_F(TrolleyTest, TheFileGivesIdsAndStaysAndRelaxedDoublesThem) {
    struct Case {
        int mode;
        int stay;
    } cases[] = {{TGame::NORMAL, 15000}, {TGame::RELAXED, 30000}};
    for (const auto& c : cases) {
        Fresh();
        gGame->GameMode = c.mode;
        EXPECT_EQ(TTrolley::LoadTrolley(TextStream("<trolleys>\n<trolley id=\"1\" time=\"15000\"/>\n"
                                             "<trolley time=\"2000\"/>\n<other id=\"3\"/>\n"
                                             "<trolley id=\"4\" time=\"1\"/>\n")),
                  0);
        ASSERT_EQ(gTrolleyList.Count(), 2u) << c.mode;
        EXPECT_EQ(gTrolleyList.First()->ID, 1);
        EXPECT_EQ(gTrolleyList.First()->StayTime, c.stay);
        EXPECT_EQ(gTrolleyList.Last()->ID, 0);  // a missing id reads as 0
        EXPECT_EQ(gTrolleyList.First()->state, TTrolley::PARKED);
    }
}

// A stay outside 0 to the limit is brought to it before Relaxed doubles it,
// so the doubled stay and the departure time stay inside an int.
TEST_F(TrolleyTest, StaysOutsideTheirLimitAreBroughtToIt) {
    const struct {
        int mode;
        const char* time;
        int stay;
    } rows[] = {{TGame::RELAXED, "2147483647", 2 * kPackMaxTrolleyStayMs},
                {TGame::NORMAL, "2147483647", kPackMaxTrolleyStayMs},
                {TGame::NORMAL, "-2147483648", 0},
                {TGame::RELAXED, "150000", 300000}};
    for (const auto& r : rows) {
        Fresh();
        gGame->GameMode = r.mode;
        TTrolley::LoadTrolley(TextStream(std::string("<trolleys>\n<trolley id=\"1\" time=\"") + r.time + "\"/>\n"));
        ASSERT_EQ(gTrolleyList.Count(), 1u) << r.time;
        EXPECT_EQ(gTrolleyList.First()->StayTime, r.stay) << r.time << " mode " << r.mode;
    }
}

TEST_F(TrolleyTest, BadFilesMakeNoTrolleys) {
    const char* bad[] = {"", "<trolley id=\"1\" time=\"5\"/>\n", "<trolleys", "\xff\xfe<\x01"};
    for (const char* text : bad) {
        EXPECT_EQ(TTrolley::LoadTrolley(TextStream(text)), 0);
        EXPECT_TRUE(gTrolleyList.IsEmpty()) << text;
    }
    EXPECT_EQ(TTrolley::LoadTrolley(TStreamPtr()), 0);
    EXPECT_EQ(TTrolley::LoadTrolley(std::string("no/such_trolley.xml")), 0);
    EXPECT_EQ(TTrolley::LoadTrolleyNew("no/such_trolley.xml"), 0);
    EXPECT_TRUE(gTrolleyList.IsEmpty());
    // A line cut short ends the reading.
    TTrolley::LoadTrolley(TextStream("<trolleys>\n<trolley id=\"1\" ti"));
    EXPECT_TRUE(gTrolleyList.IsEmpty());
}

TEST_F(TrolleyTest, QueueComesInFileOrderThenRepeatsTheLast) {
    struct Case {
        std::vector<int> stays;
        std::vector<int> order;
    } cases[] = {
        {{1000}, {1000}},
        {{1000, 2000}, {1000, 2000, 2000, 2000, 2000}},
        {{1000, 2000, 3000}, {1000, 2000, 3000, 2000, 3000, 3000, 3000}},
    };
    for (const auto& c : cases) {
        Fresh();
        gWorld = std::make_shared<TWorld>();
        Level(c.stays);
        // Empty trolleys leave as soon as they stand; each arrival is recorded.
        std::vector<int> order;
        TTrolleyPtr last;
        for (int i = 0; i < 3000; ++i) {
            if (gCurrentTrolley != last) {
                last = gCurrentTrolley;
                order.push_back(last->StayTime);
            }
            Frame();
        }
        if (c.stays.size() > 1) order.resize(std::min(order.size(), c.order.size()));
        EXPECT_EQ(order, c.order) << c.stays.size() << " trolleys";
        if (c.stays.size() == 1) { EXPECT_TRUE(gTrolleyList.IsEmpty()); }
    }
}

TEST_F(TrolleyTest, AnEmptiedTrolleyLeavesAtOnceAFullOneOnTime) {
    Level({5000, 5000});
    TBlockPtr box = TBlock::Create(400, 300, 0, 0);
    gCurrentTrolley->AddBlock(box);
    ASSERT_TRUE(UntilStanding());
    TTrolleyPtr first = gCurrentTrolley;
    const int arrived = gTime;
    // Standing with a box: stays until its time is over, then leaves quietly.
    while (first->state == TTrolley::STANDING && gTime < arrived + 6000) Frame();
    EXPECT_EQ(first->state, TTrolley::LEAVING);
    EXPECT_EQ(h.FlyingText(), "") << "a trolley leaving on time says nothing";
    EXPECT_EQ(h.Played("SOUND_TROLLEY_OUT"), 1);
    EXPECT_GE(gTime - arrived, 5000);
    EXPECT_LE(gTime - arrived, 5000 + 2 * 18);
    EXPECT_NE(gCurrentTrolley, first);

    // The second is emptied while standing: it leaves at its next update.
    TTrolleyPtr second = gCurrentTrolley;
    TBlockPtr other = TBlock::Create(400, 300, 0, 0);
    second->AddBlock(other);
    ASSERT_TRUE(UntilStanding());
    Frames(10);
    EXPECT_EQ(second->state, TTrolley::STANDING);
    gStringText.Set(27, "Cart empty!");
    TTrolley::RemoveCurrentBlock(other);
    Frame();
    EXPECT_EQ(second->state, TTrolley::LEAVING);
    EXPECT_EQ(h.FlyingText(), "Cart empty!");
    EXPECT_EQ(h.Played("SOUND_TROLLEY_OUT"), 2);
}

TEST_F(TrolleyTest, AFullGaugeHoldsTheTrolley) {
    Level({1000});
    gCurrentTrolley->AddBlock(TBlock::Create(400, 300, 0, 0));
    ASSERT_TRUE(UntilStanding());
    gThermometer->percent = 308;
    Frames(200);
    EXPECT_EQ(gCurrentTrolley->state, TTrolley::STANDING);
    EXPECT_FALSE(gCurrentTrolley->ClockLight) << "no warning while full";
    gThermometer->percent = 307;
    Frame();
    EXPECT_EQ(gCurrentTrolley->state, TTrolley::LEAVING);
}

TEST_F(TrolleyTest, APauseDelaysDepartureAndStopsTheHand) {
    Level({4000});
    gCurrentTrolley->AddBlock(TBlock::Create(400, 300, 0, 0));
    ASSERT_TRUE(UntilStanding());
    const int arrived = gTime;
    Frames(50);
    const float hand = gCurrentTrolley->ClockAngle;
    EXPECT_GT(hand, 0);
    // The game screen pauses for 10 s, then adds the pause to the trolley clock.
    gGame->Paused = 1;
    const int pauseStart = gTime;
    while (gTime < pauseStart + 10000) Frame();
    EXPECT_EQ(gCurrentTrolley->ClockAngle, hand);
    EXPECT_EQ(gCurrentTrolley->state, TTrolley::STANDING);
    gGame->Paused = 0;
    gTrolleyTimeShift += gTime - pauseStart;
    while (gCurrentTrolley->state == TTrolley::STANDING && gTime < arrived + 20000) Frame();
    EXPECT_NEAR(gTime - arrived, 14000, 40);
}

TEST_F(TrolleyTest, EachCarriedOffBoxCountsOnce) {
    struct Case {
        float before, after;
    } cases[] = {{1.0f, 0.95f}, {0.03f, -0.02f}, {0.0f, 0.0f}, {-0.5f, -0.5f}};
    for (const auto& c : cases) {
        Fresh();
        gWorld = std::make_shared<TWorld>();
        gThermometer = std::make_shared<TThermometer>();
        Level({1000});
        TBlockPtr box = TBlock::Create(400, 300, 0, 0);
        gCurrentTrolley->AddBlock(box);
        TTrolleyPtr t = gCurrentTrolley;
        ASSERT_TRUE(UntilStanding());
        gThermometer->percent = 0;
        while (t->state == TTrolley::STANDING) Frame();
        gPlayer->ReleasedCreatures = c.before;
        box->RenderX = 700;  // past the edge: carried off at the next update
        Frames(5);
        EXPECT_FLOAT_EQ(gPlayer->ReleasedCreatures, c.after) << c.before;
        EXPECT_FALSE(gBlockList.Contains(box));
        EXPECT_FALSE(t->Blocks.Contains(box));
    }
}

TEST_F(TrolleyTest, TheLastTrolleyGoneReadsAsEmptyAndTakesNoBoxes) {
    Level({1000});
    TTrolleyPtr t = gCurrentTrolley;
    for (int i = 0; i < 2000 && !gTrolleyList.IsEmpty(); ++i) Frame();
    ASSERT_TRUE(gTrolleyList.IsEmpty());
    EXPECT_EQ(TTrolley::Set(2), 0);
    EXPECT_EQ(gCurrentTrolley, t) << "the gone trolley is still the current one";
    EXPECT_EQ(TTrolley::CurrentBlockCount(), 0);
    TBlockPtr box = TBlock::Create(400, 300, 0, 0);
    gCurrentTrolley->AddBlock(box);  // a release after it left
    EXPECT_EQ(TTrolley::CurrentBlockCount(), 0);
    EXPECT_EQ(TTrolley::TrolleyBlock(box), 0);
    TTrolley::RemoveCurrentBlock(box);
    Frames(3);
    t->del();
    TTrolley::Clear();
    EXPECT_FALSE(gCurrentTrolley);
    EXPECT_EQ(TTrolley::CurrentBlockCount(), 0);
}

TEST_F(TrolleyTest, ParkedTrolleysAndTheirBoxesAreOutOfTheEngine) {
    const size_t base = gWorld->Physics->Statics.Count();
    TTrolley::LoadTrolley(TextStream(TrolleyFile({1000, 2000})));
    TBlockPtr waiting = TBlock::Create(300, 400, 0, 0);
    TTrolley::AddTrolleyBlock(2, waiting);
    TTrolley::AddTrolleyBlock(9, TBlock::Create(300, 400, 0, 0));  // no such trolley
    EXPECT_EQ(TTrolley::TrolleyBlock(waiting), 2);
    const size_t groups = gWorld->Physics->Groups.Count();
    TTrolley::Reset();
    // Three trolleys (the second copied once); only the first in the engine.
    EXPECT_EQ(gTrolleyList.Count(), 3u);
    EXPECT_EQ(gWorld->Physics->Statics.Count(), base + 3);
    EXPECT_EQ(waiting->hided, 1);
    // The waiting box and its copy are out of the engine.
    EXPECT_EQ(gWorld->Physics->Groups.Count(), groups - 1);
    TTrolleyPtr second = gTrolleyList.ValueAtIndex(1);
    EXPECT_EQ(second->hided, 1);
    TTrolley::Set(2);
    EXPECT_EQ(second->hided, 0);
    EXPECT_EQ(second->state, TTrolley::ARRIVING);
    EXPECT_EQ(waiting->hided, 0);
    EXPECT_EQ(gWorld->Physics->Statics.Count(), base + 6);
    EXPECT_EQ(gWorld->Physics->Groups.Count(), groups);
}

TEST_F(TrolleyTest, ClearingTwiceIsHarmless) {
    Level({1000, 2000});
    TBlockPtr box = TBlock::Create(400, 300, 0, 0);
    gCurrentTrolley->AddBlock(box);
    Frames(30);
    // The round's clear deletes every box, empties the engine, then the
    // world clears the trolleys, deleting their boxes again.
    TBlock::ClearBlocks();
    gWorld->Physics->ClearWorld();
    TTrolley::Clear();
    TTrolley::Clear();
    EXPECT_TRUE(gTrolleyList.IsEmpty());
    EXPECT_FALSE(gCurrentTrolley);
    EXPECT_EQ(gWorld->Physics->Groups.Count(), 0u);
    gWorld->Physics->Update();
    TTrolley::UpdateTrolley(1);
}

}  // namespace
