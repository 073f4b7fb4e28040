// The head-up display, the critical line, the fill gauge and the playfield
// frame: their rules on the fake clock, without the game screen.
#include <cmath>
#include <memory>
#include <string>

#include "app/app.h"
#include "framework/core/main_loop.h"
#include "framework/effects/anim_image.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/count.h"
#include "shell/visuals/visuals.h"
#include "support/test_env.h"
#include "support/test_screen.h"
#include "village/screen/village_screen.h"

namespace {

// Records the pauses the interface asks of the game screen.
class TPauseCountingGame : public TGame {
public:
    // lastPause starts at -1 so that a test can tell "not called yet" from a call with 0, which
    // the critical line makes once it is fully open.
    int pauses = 0, lastPause = -1;
    // Records the call without passing it on to TGame, so PauseState keeps the value a test gave
    // it unless the code under test writes the field itself.
    int Pause(int on) override {
        ++pauses;
        lastPause = on;
        return 0;
    }
};

// A resource manager whose images are made on the spot, one per id.
TImagePtr AddImage(const std::string& id, int frames = 1) {
    auto rec = std::make_shared<TResImage>();
    TImagePtr img = CreateImage(4, 4, frames);
    // The record and the caller share one image, so a test can compare pointers to see which
    // resource was picked.
    rec->Data = img;
    gResManager->ResAddData(id + ".png", id, rec, "test");
    return img;
}

// Registers a template under the id a salute particle carries. The manager gets the caller's own
// pointer, which lets a test look at changes made to the shared template afterwards.
void AddEffect(const std::string& id, const TEffectPtr& effect) {
    auto rec = std::make_shared<TResEffect>();
    rec->Data = effect;
    gResManager->ResAddData(id + ".xml", id, rec, "test");
}

// A small effect: `rate` particles a second living `life` ms, generating
// for `timeout` ms (0: for ever).
TEffectPtr Effect(float rate, int life, int timeout) {
    auto e = std::make_shared<TEffect>();
    e->GenSpeed = rate;
    // Equal ends of the lifetime range take the chance out of a particle's life, so the tests can
    // work out in which frame it dies.
    e->Lifetime[0] = e->Lifetime[1] = life;
    e->TimeOut = timeout;
    return e;
}

// Gives each test fresh game globals and a fake clock. The display is not made here, because some
// tests need to run before or without it; those that want it call MakeInterface.
class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        BindHooks();  // the game's wiring: these read the village and the profile
        // A fixed seed keeps the random parts, such as the burst colours and the number of first
        // clouds, the same from run to run.
        SeedTestRandom(3);
        // The clock moves only when a test moves it. Starting well above zero leaves room for
        // times in the past, such as the gTime - 1000 of the machine test.
        gTime = 1000000;
        savedRes_ = gResManager;
        // An empty manager means that a resource exists only if the test has added it, which the
        // missing salute effect relies on.
        gResManager = std::make_shared<TResManager>();
        game = std::make_shared<TPauseCountingGame>();
        gGame = game;
        gPlayer = std::make_shared<TPlayer>();
        gWorld = std::make_shared<TWorld>();
        gRedLine = std::make_shared<TRedLine>();
        gThermometer = std::make_shared<TThermometer>();
        saved_[0] = gEffectBubble;
        saved_[1] = gEffectDust;
        // The display takes its bubbles and dust from these globals. Bubbles generate without end,
        // while a dust puff generates for 100 ms and its particles live 300 ms.
        gEffectBubble = Effect(20, 500, 0);
        gEffectDust = Effect(50, 300, 100);
        ResetVisualsGlobals();
    }
    // Puts back the globals that outlive a test, the manager and the two effects, and drops the
    // objects made in SetUp so that the next test cannot see them.
    void TearDown() override {
        ResetVisualsGlobals();
        gEffectBubble = saved_[0];
        gEffectDust = saved_[1];
        gGameInterface = nullptr;
        gInGameInterface = nullptr;
        gRedLine = nullptr;
        gThermometer = nullptr;
        gWorld = nullptr;
        gPlayer = nullptr;
        gGame = nullptr;
        gResManager = savedRes_;
    }
    // The display as the game screen makes it.
    TGameInterfacePtr MakeInterface() {
        // The global is set before AddedToManager runs, so code reached from that call already
        // finds the display.
        gGameInterface = std::make_shared<TGameInterface>();
        gGameInterface->AddedToManager();
        return gGameInterface;
    }
    // One frame of the puzzle screen: the effects list, then the display.
    void Frame(int ms = 18) {
        gTime += ms;
        TVisuals::UpdateVisuals(1.0f);
        gGameInterface->Update(1.0f);
    }

    std::shared_ptr<TPauseCountingGame> game;
    TResManagerPtr savedRes_;
    TEffectPtr saved_[2];
};

// ---- The critical line ----

TEST_F(Hud, RedLineOpensAfterItsDelayIn103FramesAndStartsPlay) {
    TRedLine& line = *gRedLine;
    line.state = 3;  // open from the previous level
    // Start arms the delay at the current clock, 1000000, while the line still counts as open.
    // Setting state to 0 afterwards must not disarm it.
    line.Start(1800);
    line.state = 0;  // the level was cleared before the delay ran out
    game->PauseState = 1;
    // The last pass has exactly 1800 ms on the clock and the line is still closed: the delay has
    // to be exceeded, not just reached, so it opens at 1801.
    for (int t = 0; t <= 1800; t += 100) {
        gTime = 1000000 + t;
        line.Update(1.0f);
        ASSERT_EQ(line.state, 0) << t;
        ASSERT_EQ(line.Length, 23);
    }
    gTime = 1000000 + 1801;
    line.Update(1.0f);  // state 1 for this one update: the sound, then stretching
    EXPECT_EQ(line.state, 2);
    EXPECT_EQ(line.starting, 0);
    EXPECT_EQ(line.Length, 23);
    // These are 102 updates in the stretching state. The one after the loop is the 103rd and takes
    // the line from 23 to its full length of 361.
    for (int i = 1; i < 103; ++i) {
        line.Update(1.0f);
        ASSERT_EQ(line.state, 2) << i;
    }
    EXPECT_EQ(game->pauses, 0);
    line.Update(1.0f);
    EXPECT_EQ(line.state, 3);
    EXPECT_EQ(line.Length, 361);
    // The counting Pause leaves PauseState alone, so this 0 was written by the line itself, in
    // addition to its call of Pause(0).
    EXPECT_EQ(game->PauseState, 0);
    EXPECT_EQ(game->pauses, 1);
    EXPECT_EQ(game->lastPause, 0);
    // One more update of an open line must neither lengthen it nor ask for play a second time.
    line.Update(1.0f);
    EXPECT_EQ(line.Length, 361);
    EXPECT_EQ(game->pauses, 1);
}

// Time alone does not open the line: 300 updates of 18 ms are 5.4 seconds, three times the delay
// used above, yet without Start nothing is armed.
TEST_F(Hud, RedLineWithoutStartStaysShort) {
    for (int i = 0; i < 300; ++i) {
        gTime += 18;
        gRedLine->Update(1.0f);
    }
    EXPECT_EQ(gRedLine->state, 0);
    EXPECT_EQ(gRedLine->Length, 23);
}

TEST_F(Hud, RedLineWobbleAndFlickerStayInRange) {
    TRedLine& line = *gRedLine;
    bool faded_in = false;
    for (int i = 0; i < 5000; ++i) {
        // Alternates the step factor of a 60 and a 55 frames-a-second game, so the bounds must
        // hold for uneven steps as well.
        line.Update(i % 2 ? 1.0f : 60.0f / 55.0f);
        ASSERT_GE(line.angle, 0);
        ASSERT_LE(line.angle, 360);
        // The line rests at x 365, y 0 and may stray 3 pixels from there; the extra 0.0001 absorbs
        // float rounding.
        ASSERT_LE(std::fabs(line.currentX - 365), 3.0001f);
        ASSERT_LE(std::fabs(line.currentY), 3.0001f);
        ASSERT_LE(line.alpha, 1.0f);
        // Alpha has to reach exactly 1 within the first 40 updates. From then on it flickers
        // between 0.75 and 1, so the lower bound is checked only after the fade-in.
        if (i < 40 && line.alpha == 1.0f) faded_in = true;
        if (i >= 40) { ASSERT_GE(line.alpha, 0.75f); }
    }
    EXPECT_TRUE(faded_in);
}

// ---- The fill gauge ----

TEST_F(Hud, GaugeHeightByReleasedCreatures) {
    struct Case {
        float released, toRelease, percent;
    } cases[] = {
        {0, 0, 0},  {1, 0, 309},       {0.05f, 0, 309}, {0, 10, 0},    {5, 10, 154.5f},
        {10, 10, 309}, {25, 10, 309},  {-1, 10, 0},     {1, -4, 0},
    };
    // A full gauge is 309 high, so 5 of 10 gives 154.5. More than the target stays at 309 and a
    // negative count gives 0. With nothing to release, any positive count fills the gauge, while 0
    // of 0 leaves it empty.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ThermometerPercent(c.released, c.toRelease), c.percent) << c.released << "/" << c.toRelease;
}

TEST_F(Hud, GaugeEasesTowardTheReleasedCountAndWakesItsBubbles) {
    MakeInterface();
    TThermometer& gauge = *gThermometer;
    ASSERT_TRUE(gauge.Effect);
    // The bubbles exist as soon as the display does, but stay paused while the gauge is empty.
    EXPECT_EQ(gauge.Effect->Pause, 1);
    gWorld->CreaturesToRelease = 10;
    gPlayer->ReleasedCreatures = 1;
    gauge.Update(1.0f);
    EXPECT_FLOAT_EQ(gauge.CurValue, 0.1f);
    // CurValue counts creatures and moves 0.1 an update. The height follows the eased value, not
    // the real count: 0.1 of 10 creatures gives 309 * 0.01 = 3.09.
    EXPECT_NEAR(gauge.percent, 3.09f, 1e-4);
    EXPECT_EQ(gauge.Effect->Config->Lifetime[0], 50);
    EXPECT_EQ(gauge.Effect->Config->Lifetime[1], 52);
    gauge.Update(1.0f);
    EXPECT_EQ(gauge.Effect->Pause, 0);
    // Eleven updates in all, one more than ten steps of 0.1 need, so the value must stop at 1
    // instead of running past it.
    for (int i = 0; i < 9; ++i) gauge.Update(1.0f);
    EXPECT_FLOAT_EQ(gauge.CurValue, 1.0f);  // the last step lands on the target
    // The gauge eases down at the same pace: ten steps bring it back to an empty 0.
    gPlayer->ReleasedCreatures = 0;
    for (int i = 0; i < 10; ++i) gauge.Update(1.0f);
    EXPECT_FLOAT_EQ(gauge.CurValue, 0);
    EXPECT_FLOAT_EQ(gauge.percent, 0);
}

TEST_F(Hud, GaugeDrawsOnlyItsFilledRowsAndTheMeniscusInside) {
    if (!OpenTestScreen()) GTEST_SKIP() << "no display";
    TImagePtr savedFull = gImageProgressbarFull, savedTop = gImageProgressbarTop;
    // Plain red for the fill and green for the meniscus let a single pixel tell which of the two
    // was drawn there.
    gImageProgressbarFull = SolidImage(40, 305, 0xFFFF0000);
    gImageProgressbarTop = SolidImage(40, 2, 0xFF00FF00);
    struct Case {
        float percent;
        bool filled, meniscus;
    } cases[] = {{0, false, false}, {0.5f, false, false}, {30, true, false}, {31, true, true},
                 {289, true, true}, {290, true, false},   {309, true, false}};
    // The foot of the gauge is row 552, exclusive. At 31 the fill covers rows 521 to 551, row 520
    // stays black and the meniscus shows at row 518. At 30 and at 290 the fill is drawn without
    // it.
    for (const auto& c : cases) {
        Cls();
        gThermometer->percent = c.percent;
        gThermometer->Draw();
        TPixmapPtr px = GrabScreen();
        ASSERT_TRUE(px);
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(Rgb(px, 680, 551), c.filled ? 0xFF0000u : 0u);
        EXPECT_EQ(Rgb(px, 680, 552), 0u);  // nothing below the foot
        EXPECT_EQ(Rgb(px, 680, 552 - static_cast<int>(c.percent) - 1), 0u);
        int top = 552 - static_cast<int>(c.percent) - 3;
        EXPECT_EQ(Rgb(px, 680, top) == 0x00FF00u, c.meniscus);
    }
    // The fixture does not save these two images, so the test puts them back itself.
    gImageProgressbarFull = savedFull;
    gImageProgressbarTop = savedTop;
}

// ---- Score and coin counters ----

TEST_F(Hud, CountersStartAtThePlayersValuesAndSnapWhenShown) {
    gPlayer->scores = 1200;
    gPlayer->money = 35;
    TGameInterfacePtr hud = MakeInterface();
    ASSERT_TRUE(hud->Points && hud->Money);
    EXPECT_FLOAT_EQ(hud->Points->Ammount, 1200);
    EXPECT_FLOAT_EQ(hud->Money->Ammount, 35);
    // The score counter runs from the start; the coin counter waits until something sets started.
    EXPECT_EQ(hud->Points->started, 1);
    EXPECT_EQ(hud->Money->started, 0);
    hud->Money->started = 1;
    gPlayer->scores = 5000;
    gPlayer->money = 80;
    // One frame is far too short to roll to the new totals, so the exact values below must come
    // from showing the display again.
    Frame();
    hud->SetHided(1);
    EXPECT_TRUE(gVisualsList.Contains(hud->Points));  // the counters survive the clear
    EXPECT_TRUE(gVisualsList.Contains(hud->Money));
    hud->SetHided(0);
    for (const auto& c : {hud->Points, hud->Money}) {
        int want = c == hud->Points ? 5000 : 80;
        // Start, target and shown amount must agree, otherwise the counter would go on rolling
        // after the display reappears.
        EXPECT_FLOAT_EQ(c->Ammount, want);
        EXPECT_EQ(c->StartAmmount, want);
        EXPECT_EQ(c->TargetAmmount, want);
    }
}

TEST_F(Hud, ScoreRollsToEveryNewTotal) {
    struct Case {
        int money, from, to;
    } cases[] = {
        {0, 0, 1000},    // coins far below: a brisk roll
        {1000, 0, 1000},  // coins equal to the new score: the step would be 0
        {999, 0, 1000},   // a gap of one: a crawl of 0.1 a step
        {50, 700, 650},   // scores may fall too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        gPlayer->scores = c.from;
        gPlayer->money = c.money;
        // Clears the counters of the previous case from the visuals list before a new display adds
        // its own.
        ResetVisualsGlobals();
        TGameInterfacePtr hud = MakeInterface();
        Frame();
        gPlayer->scores = c.to;
        int frames = 0;
        // Compares whole numbers, because the shown amount is a float that moves in fractions. The
        // cap of 3000 frames turns a counter that is stuck into a failure instead of an endless
        // loop.
        while (static_cast<int>(hud->Points->Ammount) != c.to && frames < 3000) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(static_cast<int>(hud->Points->Ammount), c.to);
        EXPECT_LT(frames, 3000);
    }
}

TEST_F(Hud, CoinCounterHoldsUntilStarted) {
    TGameInterfacePtr hud = MakeInterface();
    gPlayer->money = 40;
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_FLOAT_EQ(hud->Money->Ammount, 0);
    // A waiting counter still takes in the new target, so once started it rolls straight to 40.
    EXPECT_EQ(hud->Money->TargetAmmount, 40);
    hud->Money->started = 1;
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FLOAT_EQ(hud->Money->Ammount, 40);
}

// ---- Emitters ----

TEST_F(Hud, EmittersRunUntilTheyDieAndGoWithTheScreen) {
    TGameInterfacePtr hud = MakeInterface();
    // Generates for 50 ms and its particles live 60 ms, so it is finished well within the 440 ms
    // the frames below add up to. The other one has no time-out and stays.
    TEmitterPtr once = TEmitter::Create(100, 100, Effect(100, 60, 50));
    TEmitterPtr always = TEmitter::Create(200, 100, Effect(100, 60, 0));
    hud->AddEmitter(once);
    hud->AddEmitter(always);
    hud->AddEmitter(nullptr);
    // The null emitter was ignored, and the gauge's bubbles are not in this list.
    EXPECT_EQ(hud->Emitters.Count(), 2u);
    Frame(20);
    Frame(20);
    EXPECT_FALSE(once->Particles.IsEmpty());  // updated by the display
    for (int i = 0; i < 20; ++i) Frame(20);
    EXPECT_EQ(once->Death, 1);
    EXPECT_EQ(hud->Emitters.Count(), 1u);
    EXPECT_EQ(hud->Emitters.First(), always);
    hud->Pause(1);
    Frame(20);
    EXPECT_EQ(hud->Emitters.Count(), 1u);  // a pause leaves them running
    // Hiding drops them and the gauge's bubbles; showing makes new bubbles.
    TEmitterPtr bubbles = gThermometer->Effect;
    // The emitter is marked dead as well as released, so another holder of the pointer, like this
    // test, can see that it is finished.
    hud->SetHided(1);
    EXPECT_TRUE(hud->Emitters.IsEmpty());
    EXPECT_EQ(bubbles->Death, 1);
    EXPECT_FALSE(gThermometer->Effect);
    hud->SetHided(0);
    ASSERT_TRUE(gThermometer->Effect);
    // The new bubbles run at once, unlike the paused ones of a newly made display.
    EXPECT_EQ(gThermometer->Effect->Pause, 0);
    EXPECT_FLOAT_EQ(gThermometer->Effect->x, 688);
    EXPECT_FLOAT_EQ(gThermometer->Effect->y, 547);
    hud->RemovedFromManager();
    EXPECT_FALSE(hud->Points);
}

TEST_F(Hud, ExpiredSaluteParticleBurstsInColourWithAFlash) {
    TGameInterfacePtr hud = MakeInterface();
    TEffectPtr burst = Effect(10, 100, 100);
    AddEffect("EFFECT_TEST_BURST", burst);
    // A rate of 0 makes no particles of its own and a time-out of 0 keeps the emitter alive, so
    // the two shells added by hand are all it holds.
    TEmitterPtr rocket = TEmitter::Create(0, 0, Effect(0, 0, 0));
    auto shell = std::make_shared<TParticle>();
    shell->Salute = 1;
    shell->SaluteEmitter = "EFFECT_TEST_BURST";
    shell->x = 321;
    shell->y = 123;
    shell->TimeStart = gTime;
    shell->Lifetime = 10;
    rocket->Particles.AddLast(shell);
    // Copied after the fields are filled in, so the two shells differ in nothing but Hidden.
    auto hidden = std::make_shared<TParticle>(*shell);
    hidden->Hidden = 1;
    rocket->Particles.AddLast(hidden);
    hud->AddEmitter(rocket);
    // Counted beforehand because the score and coin counters are already in the list.
    size_t visuals = gVisualsList.Count();
    Frame(5);  // still alive: nothing yet
    EXPECT_EQ(hud->Emitters.Count(), 1u);
    // The clock is now 15 ms past TimeStart, beyond the lifetime of 10.
    Frame(10);
    ASSERT_EQ(hud->Emitters.Count(), 2u);  // one burst: the hidden shell makes none
    TEmitterPtr made = hud->Emitters.Last();
    // The burst shares the registered template instead of copying it, which is why the colour can
    // be read from burst below.
    EXPECT_EQ(made->Config, burst);
    EXPECT_FLOAT_EQ(made->x, 321);
    EXPECT_FLOAT_EQ(made->y, 123);
    EXPECT_EQ(made->DrawUnder, 0);
    EXPECT_EQ(gVisualsList.Count(), visuals + 1);  // the flash
    // The colour goes on the shared template, start and end alike.
    const TColor& c = *burst->Color;
    for (int v : {c.r0, c.g0, c.b0}) {
        EXPECT_GE(v, 80);
        EXPECT_LE(v, 220);
    }
    EXPECT_EQ(c.r1, c.r0);
    EXPECT_EQ(c.g1, c.g0);
    EXPECT_EQ(c.b1, c.b0);
    Frame(10);
    // The burst itself, with its time-out of 100 ms, is still there beside the rocket. A third
    // emitter would mean that a shell had burst twice.
    EXPECT_EQ(hud->Emitters.Count(), 2u);  // the spent shells are gone
}

TEST_F(Hud, MissingSaluteEffectIsSkipped) {
    TGameInterfacePtr hud = MakeInterface();
    TEmitterPtr rocket = TEmitter::Create(0, 0, Effect(0, 0, 0));
    auto shell = std::make_shared<TParticle>();
    shell->Salute = 1;
    // No resource has this id, so the rocket must remain the single emitter.
    shell->SaluteEmitter = "EFFECT_NOT_THERE";
    shell->TimeStart = gTime;
    rocket->Particles.AddLast(shell);
    hud->AddEmitter(rocket);
    Frame(5);
    EXPECT_EQ(hud->Emitters.Count(), 1u);
}

TEST_F(Hud, DustPuffsAreCutableAndNeedTheDisplay) {
    EmitDust(10, 20, 1);  // no display yet: nothing, no crash
    TGameInterfacePtr hud = MakeInterface();
    EmitDust(10, 20, 1);
    ASSERT_EQ(hud->Emitters.Count(), 1u);
    TEmitterPtr puff = hud->Emitters.First();
    EXPECT_EQ(puff->cutable, 1);
    EXPECT_EQ(puff->DrawUnder, 1);
    EXPECT_EQ(puff->Config, gEffectDust);
    EXPECT_FLOAT_EQ(puff->x, 10);
    // Without a dust template the call adds nothing. TearDown restores the global from its saved
    // copy.
    gEffectDust = nullptr;
    EmitDust(10, 20, 0);
    EXPECT_EQ(hud->Emitters.Count(), 1u);
}

// Statics crowding the field raise dust at every touch: past the cap the
// puffs are dropped, and the frame keeps its pace.
TEST_F(Hud, DustPastTheCapIsDropped) {
    TGameInterfacePtr hud = MakeInterface();
    // Ten more than the cap of 512. No frame runs in between, so no puff can die and make room.
    for (int i = 0; i < 522; ++i) EmitDust(10, 20, 0);
    EXPECT_EQ(hud->Emitters.Count(), 512u);
    // The limit depends on the emitters present now, not on how many were ever added: an emptied
    // list takes dust again.
    hud->Emitters.Clear();
    EmitDust(10, 20, 0);
    EXPECT_EQ(hud->Emitters.Count(), 1u);
}

// Few emitters with many particles each are held by the particles alive:
// an effect is taken while fewer than 4,096 play and dropped once 4,096
// do, until some of them have died.
TEST_F(Hud, EffectsPastFourThousandAndNinetySixParticlesAreDropped) {
    TGameInterfacePtr hud = MakeInterface();
    auto alive = [&] {
        size_t n = 0;
        for (const auto& e : hud->Emitters) n += e->Particles.Count();
        return n;
    };
    // A particle a millisecond: a time-out of n ms makes n - 1 of them.
    auto burst = [](int particles, int life) { return TEmitter::Create(100, 100, Effect(1000, life, particles + 1)); };
    // Generates for 4096 ms, so one frame of 5000 ms yields all 4095 particles. Their life of 60
    // seconds outlasts the 35.1 seconds this test covers.
    hud->AddEmitter(burst(4095, 60000));
    Frame(5000);
    ASSERT_EQ(alive(), 4095u);
    hud->AddEmitter(burst(1, 20000));
    ASSERT_EQ(hud->Emitters.Count(), 2u) << "taken while 4,095 particles play";
    Frame(100);
    ASSERT_EQ(alive(), 4096u);
    hud->AddEmitter(burst(1, 20000));
    EXPECT_EQ(hud->Emitters.Count(), 2u) << "dropped while 4,096 particles play";
    // The one particle has died: 4,095 play again.
    Frame(30000);
    ASSERT_EQ(alive(), 4095u);
    hud->AddEmitter(burst(1, 20000));
    EXPECT_EQ(hud->Emitters.Count(), 2u) << "the spent one is gone and a new one is taken";
}

// ---- The playfield frame ----

TEST_F(Hud, BackgroundByLevel) {
    struct Case {
        int level;
        const char* id;
    } cases[] = {{1, "IMAGE_BACK"},       {20, "IMAGE_BACK"},          {21, "IMAGE_BACK_EVIL"},
                 {31, "IMAGE_BACK_EVIL"}, {32, "IMAGE_SNOW_BACK"},     {46, "IMAGE_SNOW_BACK"},
                 {47, "IMAGE_SNOW_BACK2"}, {65, "IMAGE_SNOW_BACK2"},   {66, "IMAGE_SNOW_BACK_EVIL"},
                 {200, "IMAGE_SNOW_BACK_EVIL"}, {0, "IMAGE_BACK"}};
    // The levels sit on both sides of each change: 20 and 21, 31 and 32, 46 and 47, 65 and 66.
    // Level 0 falls back to the first background.
    for (const auto& c : cases) EXPECT_STREQ(TInGameInterface::BackgroundId(c.level), c.id) << c.level;
}

TEST_F(Hud, SetVillagePicksBackgroundAndPanels) {
    TImagePtr evil = AddImage("IMAGE_BACK_EVIL");
    TImagePtr left = AddImage("IMAGE_LEFT_PANEL"), right = AddImage("IMAGE_RIGHT_PANEL");
    TImagePtr snowLeft = AddImage("IMAGE_SNOW_LEFT_PANEL"), snowRight = AddImage("IMAGE_SNOW_RIGHT_PANEL");
    uint8_t savedType = gVillageType;
    struct Case {
        int type;
        TImagePtr left, right;
    } cases[] = {{1, left, right}, {2, snowLeft, snowRight}, {0, snowLeft, snowRight}, {7, snowLeft, snowRight}};
    TInGameInterface frame;
    // Level 25 lies between 21 and 31, which selects the evil background whatever the village
    // type.
    game->Level = 25;
    // One frame serves all cases, so their order matters: types 0 and 7 show the snow panels only
    // because type 2 has just set them.
    for (const auto& c : cases) {
        gVillageType = static_cast<uint8_t>(c.type);
        frame.SetVillage();
        EXPECT_EQ(frame.Back, evil);
        EXPECT_EQ(frame.LeftPanel, c.left) << c.type;  // other types keep the panels
        EXPECT_EQ(frame.RightPanel, c.right) << c.type;
    }
    gVillageType = savedType;
}

// The rope machine and the gears turn with the claw and stand with it.
TEST_F(Hud, MachineTurnsWithTheClaw) {
    struct Case {
        float speed;
        int ropeSpeed, gearSpeed, gearFrame, ropeFrame;
        float bw, w;
        int swing;
    } cases[] = {
        {0, 50, 10, 0, 0, 0, 0, TSwing::STOPPING},
        {5, 50, 20, 1, 1, 1.5f, 2.5f, TSwing::ROCKING},
        {-5, 50, 20, 7, 1, 1.5f, 2.5f, TSwing::ROCKING},
        {40, 50, 10, 1, 1, 10, 10, TSwing::ROCKING},
        {1, 200, 100, 1, 1, 0.3f, 0.5f, TSwing::ROCKING},
        {0.000001f, 200000000, 100000000, 0, 0, 0, 0, TSwing::STOPPING},
        {1e-30f, 2147483647, 2147483647, 0, 0, 0, 0, TSwing::STOPPING},
    };
    // The delays fit 200 / |speed| for the rope, not under 50, and 100 / |speed| for the gears,
    // not under 10: speed 5 gives 50 and 20. For 1e-30 the quotient does not fit an int and stops
    // at 2147483647. The wheels turn 0.3 and 0.5 degrees per unit of speed, at most 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        TInGameInterface frame;
        frame.SwingTop = std::make_shared<TSwing>();
        frame.SwingTop->Init();
        frame.Gears = std::make_shared<TAnimImage>();
        frame.Gears->Frames = 8;
        frame.Gears->AnimSpeed = 10;
        frame.Rope = std::make_shared<TAnimImage>();
        frame.Rope->Frames = 4;
        frame.Rope->AnimSpeed = 50;
        // The last change was 1000 ms ago, so a frame is due for delays up to 200. It is a single
        // frame even if several delays have passed. Backwards, the gears go from 0 to 7 of their 8
        // frames, while the rope still goes to 1.
        frame.Gears->UpdTime = frame.Rope->UpdTime = gTime - 1000;
        gPlayer->speed = c.speed;
        frame.UpdateSwing(1.0f);
        frame.UpdateGears();
        EXPECT_EQ(frame.Rope->AnimSpeed, c.ropeSpeed);
        EXPECT_EQ(frame.Gears->AnimSpeed, c.gearSpeed);
        EXPECT_EQ(frame.Gears->Frame, c.gearFrame);
        EXPECT_EQ(frame.Rope->Frame, c.ropeFrame);
        EXPECT_FLOAT_EQ(frame.bw_angle, c.bw);
        EXPECT_FLOAT_EQ(frame.w_angle, c.w);
        EXPECT_EQ(frame.SwingTop->state, c.swing);
    }
}

TEST_F(Hud, WheelsWrapAtFullTurn) {
    TInGameInterface frame;
    gPlayer->speed = 40;
    // Speed 40 is capped at 10 degrees an update, so both wheels turn 1000 degrees, and 1000 - 2 *
    // 360 = 280.
    for (int i = 0; i < 100; ++i) frame.UpdateSwing(1.0f);
    EXPECT_NEAR(frame.bw_angle, 280, 1e-3);  // 1000 degrees
    EXPECT_NEAR(frame.w_angle, 280, 1e-3);
}

TEST_F(Hud, FirstCloudsOfALevelThenOneRollEvery3s) {
    TInGameInterface frame;
    frame.CloudGenSpeed = 3000;
    // Sets the last roll to now, so the clouds of the first update come from the level's opening
    // and not from a timed roll.
    frame.CloudGenTime = gTime;
    frame.Update(1.0f);
    size_t first = gVisualsList.Count() - 1;  // less the fade
    EXPECT_GE(first, 9u);
    EXPECT_LE(first, 13u);
    EXPECT_EQ(frame.CloudInit, 1);
    // The clock has not moved and CloudInit is set, so a second update adds nothing.
    frame.Update(1.0f);
    EXPECT_EQ(gVisualsList.Count() - 1, first);
    gTime += 3001;
    frame.Update(1.0f);
    EXPECT_EQ(frame.CloudGenTime, gTime);
    // The roll may or may not produce a cloud, hence at most one more; its time is renewed in
    // either case.
    EXPECT_LE(gVisualsList.Count() - 1, first + 1);
}

}  // namespace
