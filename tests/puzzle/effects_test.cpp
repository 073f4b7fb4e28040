// The puzzle's effects: flying letters, the time freeze, the alarm, box
// pieces, creatures, resizing, smoke and the arcs between boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/fps.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/effects/particles.h"
#include "puzzle/effects/flying_letters.h"
#include "puzzle/effects/removal_effects.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/world/trolleys.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/visuals.h"
#include "support/box_world.h"
#include "support/data_set.h"
#include "support/test_screen.h"

namespace {

// Runs the puzzle's effects one frame at a time over the box world harness, on a clock the tests
// move by hand. An effect a test creates lands in gVisualsList; Frame moves gTime and updates that
// list, and All picks the effects of one type back out of it. The program folder's resources are
// loaded once for the suite and their handles fetched again before each test. Tests that need real
// pictures or fonts skip when HaveData is false; the others run without them.
class EffectsTest : public TBoxWorldTest {
protected:
    // The program folder's effects, pictures and fonts, loaded once.
    static void SetUpTestSuite() {
        // Without the program folder data_ stays null, which HaveData reports as false; nothing
        // fails here.
        if (!TDataSetScope::Available(LUMO_GAME_DIR)) return;
        data_ = std::make_unique<TDataSetScope>(LUMO_GAME_DIR);
        // The loaders go in before the descriptions are read and the Init scope is loaded, and the
        // global handles are fetched last, once there is something to fetch.
        InstallBMFontLoader();
        InstallEffectLoader();
        LoadResourceDescriptions("res.xml");
        gResManager->LoadScope("Init");
        GetInitResources();
    }
    static void TearDownTestSuite() { data_.reset(); }
    static bool HaveData() { return data_ && data_->Entered(); }

    void SetUp() override {
        TBoxWorldTest::SetUp();
        // The harness's reset after each test lets the handles go; the
        // resources stay loaded.
        if (HaveData()) GetInitResources();
        // Starts each test with no effects and a new interface, so counts of effects and emitters
        // begin at zero; the arc test relies on that.
        ResetVisualsGlobals();
        gGameInterface = std::make_shared<TGameInterface>();
    }
    // One frame of the effects list at dt 1, the clock moving by ms.
    static void Frame(int ms = 16, float dt = 1.0f) {
        // The clock moves before the update, so effects see the new time. The two arguments are
        // independent: Frame(0) updates at an unchanged time, and a large ms with dt 1 skips
        // waiting without speeding up motion.
        gTime += ms;
        TVisuals::UpdateVisuals(dt);
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> All() {
        // The result shares ownership, so a test can still read an effect's Death or alpha after
        // the list has dropped it.
        std::vector<std::shared_ptr<T>> out;
        for (const TVisualsPtr& v : gVisualsList)
            if (auto e = std::dynamic_pointer_cast<T>(v)) out.push_back(e);
        return out;
    }
    static std::shared_ptr<TBlock> Box(int kind, float x = 300, float y = 300) {
        auto b = TBlock::Create(x, y, 0, 0);
        b->class_ = kind;
        // Frame updates only the effects and not the boxes, so the drawn position is set by hand
        // for effects that start from it.
        b->RenderX = x;
        b->RenderY = y;
        return b;
    }

    static std::unique_ptr<TDataSetScope> data_;
};

std::unique_ptr<TDataSetScope> EffectsTest::data_;

}  // namespace

// ---- flying letters ----

TEST_F(EffectsTest, LetterFliesToItsPlaceBouncesHoversThenSparkles) {
    if (!HaveData()) GTEST_SKIP() << "no program folder";
    TFlyingChar::CreateFlyingChar("A", 300, 200, 0.02f, 500, nullptr, 0, 0);
    auto letter = All<TFlyingChar>().at(0);
    int frames = 0;
    while (!letter->impulsed && frames < 60) {
        Frame();
        ++frames;
    }
    // The flight advances by 0.02 a frame at dt 1, so it takes 1 / 0.02 = 50 frames; the tolerance
    // of one allows for float rounding.
    EXPECT_NEAR(frames, 50, 1);
    EXPECT_EQ(letter->x, 300);
    EXPECT_EQ(letter->y, 200);
    // The bounce swings about the resting place, then the letter hovers close to it.
    while (letter->phase == 0) Frame();
    EXPECT_NEAR(letter->x, 300, 2.5);
    EXPECT_NEAR(letter->y, 200, 2.5);
    const int hovering = gTime;
    const size_t emitters = gGameInterface->Emitters.Count();
    while (!letter->Death) {
        EXPECT_NEAR(letter->x, 300, 2.5);
        Frame();
    }
    EXPECT_GT(gTime - hovering, 500);
    EXPECT_EQ(gGameInterface->Emitters.Count(), emitters + 1);  // the sparkle
}

TEST_F(EffectsTest, LetterWithADelayWaitsUnmovedThenFlies) {
    TFlyingChar::CreateFlyingChar("B", 100, 100, 0.02f, 500, nullptr, 0, 1000);
    auto letter = All<TFlyingChar>().at(0);
    const float x = letter->x, y = letter->y;
    // 50 frames of 16 ms make 800 ms, still inside the 1000 ms delay. The single 300 ms frame
    // below brings it to 1100 ms, and the letter starts.
    for (int i = 0; i < 50; ++i) Frame(16);
    EXPECT_EQ(letter->t, 0);
    EXPECT_EQ(letter->x, x);
    EXPECT_EQ(letter->y, y);
    Frame(300);
    EXPECT_GT(letter->t, 0);
}

TEST_F(EffectsTest, BurstingLetterLeavesAFallingCopyThatFadesOffTheScreen) {
    TFlyingChar::CreateFlyingChar("C", 400, 300, 0.02f, 100, nullptr, 1, 0);
    auto letter = All<TFlyingChar>().at(0);
    while (!letter->Death) Frame();
    // The burst letter has already left the list by now, so the one letter found is the copy it
    // left behind.
    auto copies = All<TFlyingChar>();
    ASSERT_EQ(copies.size(), 1u);
    auto copy = copies[0];
    EXPECT_EQ(copy->xPlode, 2);
    // The copy may be thrown to either side, so only the size of its sideways speed is checked.
    EXPECT_GE(std::fabs(copy->_dx), 3);
    EXPECT_LE(std::fabs(copy->_dx), 5);
    int frames = 0;
    while (!copy->Death && frames < 500) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(copy->Death);
    EXPECT_GT(copy->y, 650);
    EXPECT_LT(copy->alpha, 1);
}

TEST_F(EffectsTest, TextLaysOutOneLetterPerCharacterAtItsWidth) {
    auto font = gFont02;
    TFlyingChar::CreateFlyingText("Ab\xC3\xA9", 100, 50, 800, 0.02f, font, 0, 0, 1);
    auto letters = All<TFlyingChar>();
    // The text is four bytes but three letters, as é takes two bytes in UTF-8.
    ASSERT_EQ(letters.size(), 3u);  // "é" flies as one letter
    EXPECT_EQ(letters[2]->Char, "\xC3\xA9");
    SetBMFont(font);
    for (size_t i = 0; i < letters.size(); ++i) {
        // substr counts bytes, which works here because the prefixes are "", "A" and "Ab" and
        // never cut the é in two. The width is measured in the current font, hence SetBMFont
        // before the loop.
        const int expected = 100 + BMTextWidth(std::string("Ab\xC3\xA9").substr(0, i));
        EXPECT_NEAR(letters[i]->Coords[6], expected, 2) << i;
        EXPECT_NEAR(letters[i]->Coords[7], 50, 2) << i;
        EXPECT_NEAR(letters[i]->HangTime, 800, 300) << i;
    }
    TFlyingChar::CreateFlyingText("", 0, 0, 800, 0.02f, font, 0, 0, 1);
    // Still the three letters of the first text: an empty one adds none.
    EXPECT_EQ(All<TFlyingChar>().size(), 3u);
}

// ---- time freeze ----

TEST_F(EffectsTest, TimeFreezeHoldsTheClockThenCreditsItsTime) {
    // The starting values are all different from zero, so the checks at the end can tell time
    // added to a counter from a counter overwritten.
    gGame->PausedTime = 5000;
    gGame->Timer = 100;
    gTrolleyTimeShift = 7;
    auto freeze = TTimeFreeze::Create();
    EXPECT_EQ(gGame->TimeFreeze, 1);
    // Paused: nothing moves.
    gGame->Paused = 1;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(freeze->alpha, 0);
    gGame->Paused = 0;
    while (freeze->state == 0) Frame();
    EXPECT_EQ(freeze->state, 1);
    // It lasts its 40 s plus the level's earlier pauses.
    gTime = freeze->BirthTime + 40000 + 5000;
    // At exactly 45000 ms after its birth the freeze still holds, and one millisecond later it
    // ends: the limit itself belongs to the freeze.
    Frame(0);
    EXPECT_EQ(freeze->state, 1);
    Frame(1);
    EXPECT_EQ(freeze->state, 3);
    while (!freeze->Death) Frame();
    EXPECT_EQ(gGame->TimeFreeze, 0);
    // Only the 40 s of the freeze are credited, not the 45 s it lasted here: the 5 s of earlier
    // pauses are already in PausedTime and would count twice.
    EXPECT_EQ(gGame->Timer, 100 + 40000);
    EXPECT_EQ(gGame->PausedTime, 5000 + 40000);
    EXPECT_EQ(gTrolleyTimeShift, 7 + 40000);
}

// ---- alarm ----

TEST_F(EffectsTest, AlarmPulsesUpHoldsDownAndDark) {
    auto a = TAlarm::Create(1, 0.01f);
    EXPECT_EQ(a->off, 1);
    // An alarm is created switched off; Pause(0) is what starts its first pulse.
    a->Pause(0);
    int frames = 0;
    while (a->state == 1 && frames < 100) {
        Frame();
        ++frames;
    }
    // Alpha climbs by 0.01 a frame to its peak of 0.4, which takes 40 frames; the fade down takes
    // as many.
    EXPECT_NEAR(frames, 40, 1);
    EXPECT_FLOAT_EQ(a->alpha, 0.4f);
    const int bright = gTime;
    while (a->state == 2) Frame(10);
    // The clock moves in steps of 10 ms here, so a hold that ends once 130 ms have passed is seen
    // to end at 140.
    EXPECT_GT(gTime - bright, 130);
    EXPECT_LE(gTime - bright, 140);
    frames = 0;
    while (a->state == 3 && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 40, 1);
    EXPECT_EQ(a->state, 4);
    // Dark between pulses is not switched off: state 4 keeps off at 0.
    EXPECT_EQ(a->off, 0);
}

TEST_F(EffectsTest, AlarmToldToPauseWhileFadingInFadesOutThenSwitchesOff) {
    auto a = TAlarm::Create(1, 0.01f);
    a->Pause(0);
    for (int i = 0; i < 20; ++i) Frame();
    const float reached = a->alpha;
    a->Pause(1);
    EXPECT_EQ(a->state, 3);
    EXPECT_FLOAT_EQ(a->alpha, reached);
    // 20 frames up reached about 0.2, so the way down takes about 20 as well. The cap of 30 would
    // be too short if the fade started from the full 0.4, which needs 40.
    for (int i = 0; i < 30 && !a->off; ++i) Frame();
    EXPECT_EQ(a->off, 1);
    EXPECT_EQ(a->alpha, 0);
}

TEST_F(EffectsTest, AlarmSwitchesOffWhenTheLevelIsLost) {
    auto a = TAlarm::Create(1, 0.01f);
    a->Pause(0);
    Frame();
    gGame->Over = 1;
    // No call to Pause is made: the alarm reads Over in its own update.
    Frame();
    EXPECT_EQ(a->off, 1);
}

// ---- box pieces, creatures, resizing ----

TEST_F(EffectsTest, BoxBreaksIntoPiecesOfItsArmourThatExpire) {
    if (!HaveData()) GTEST_SKIP() << "no program folder";
    TBoxExplode::Init();
    struct Case {
        int armor;
        const char* prefix;
    } cases[] = {{0, "IMAGE_BOXPART_"}, {1, "IMAGE_BOXPARTSTEEL_"}, {2, "IMAGE_BOXPARTGOLD_"}, {5, "IMAGE_BOXPART_"}};
    // Armour 5 has no pictures of its own in this table and is expected to break into the same
    // pieces as an unarmoured box.
    for (const Case& c : cases) {
        auto box = Box(TBlock::RED);
        box->armor = c.armor;
        auto e = TBoxExplode::Create(box);
        ASSERT_TRUE(e->List);
        EXPECT_GE(e->List->Count(), 3u);
        EXPECT_LE(e->List->Count(), 4u);
        for (const TParticlePtr& p : *e->List) {
            bool found = false;
            // A piece may show any of the four corners of its armour's set, such as
            // IMAGE_BOXPARTSTEEL_UL for armour 1, so it passes if one of them matches.
            for (const char* corner : {"UL", "UR", "DL", "DR"})
                if (gResManager && p->Image == gResManager->GetImage(std::string(c.prefix) + corner)) found = true;
            EXPECT_TRUE(found) << c.armor;
        }
    }
    int frames = 0;
    // The explosions of all four cases run down together; the cap keeps a piece that never expires
    // from hanging the test.
    while (!All<TBoxExplode>().empty() && frames < 2000) {
        Frame(16);
        ++frames;
    }
    EXPECT_TRUE(All<TBoxExplode>().empty());
}

TEST_F(EffectsTest, BoxPiecesVanishAtOnceWhenTheFrameRateIsLow) {
    if (!HaveData()) GTEST_SKIP() << "no program folder";
    // Both counters are globals and are put back at the end. The checks in between are EXPECTs,
    // which do not leave the test, so the restore is reached even when one fails.
    auto savedCounter = gFPSCounter;
    auto savedSync = gFrameSync;
    gFPSCounter = std::make_shared<TFPSCounter>();
    gFrameSync = std::make_shared<TFrameSync>();
    gFPSCounter->averageFPS = 41;
    gFrameSync->TargetFPS = 60;
    auto e = TBoxExplode::Create(Box(TBlock::GREEN));
    Frame();
    EXPECT_TRUE(e->Death);
    EXPECT_FALSE(e->List);
    gFPSCounter = savedCounter;
    gFrameSync = savedSync;
}

TEST_F(EffectsTest, CreaturePictureFollowsTheBoxKindAndItsDirection) {
    struct Case {
        int kind, boss;
        TImagePtr* right;
        TImagePtr* left;
    } cases[] = {
        {TBlock::RED, 0, &gImageCreature5, &gImageCreature5Back},
        {TBlock::GREEN, 0, &gImageCreature4, &gImageCreature4Back},
        {TBlock::BLUE, 0, &gImageCreature, &gImageCreatureBack},
        {TBlock::ORANGE, 0, &gImageCreature3, &gImageCreature3Back},
        {TBlock::PURPLE, 0, &gImageCreature2, &gImageCreature2Back},
        {TBlock::BROWN, 0, &gImageCreature7Back, &gImageCreature7},
        {TBlock::SKY, 0, &gImageCreature6Back, &gImageCreature6},
    };
    // Distinct stand-in pictures, so that the table is told apart headless.
    TImagePtr* all[] = {&gImageCreature,  &gImageCreatureBack,  &gImageCreature2, &gImageCreature2Back,
                        &gImageCreature3, &gImageCreature3Back, &gImageCreature4, &gImageCreature4Back,
                        &gImageCreature5, &gImageCreature5Back, &gImageCreature6, &gImageCreature6Back,
                        &gImageCreature7, &gImageCreature7Back, &gImageCreature8};
    std::vector<TImagePtr> saved;
    for (TImagePtr* h : all) saved.push_back(*h);
    for (TImagePtr* h : all) *h = std::make_shared<TImage>();
    for (const Case& c : cases) {
        // Create picks the direction itself, so several creatures are made to make it likely that
        // both pictures of a kind are checked.
        for (int i = 0; i < 8; ++i) {
            auto creature = TCreature::Create(10, 10, Box(c.kind));
            EXPECT_EQ(creature->image, creature->dx > 0 ? *c.right : *c.left) << c.kind;
        }
    }
    auto yeti = Box(TBlock::BOSS);
    yeti->boss_class = TBlock::YETI;
    for (int i = 0; i < 4; ++i) {
        auto creature = TCreature::Create(10, 10, yeti);
        EXPECT_EQ(creature->image, gImageCreature8);
        EXPECT_EQ(creature->dx, 5.0f);
        EXPECT_EQ(creature->scale, 1.0f);
    }
    for (size_t i = 0; i < saved.size(); ++i) *all[i] = saved[i];
    auto creature = TCreature::Create(10, 10, Box(TBlock::RED));
    int frames = 0;
    while (!creature->Death && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_GT(creature->y, 850);
}

TEST_F(EffectsTest, ResizerShrinksTheBoxToItsEndScaleThenEnds) {
    auto box = Box(TBlock::BLUE);
    ASSERT_TRUE(box->Center);
    const float before = box->Center->radius;
    auto r = TResizer::Create(box, 0.004f, 0.2f);
    int frames = 0;
    while (!r->Death && frames < 200) {
        Frame(16, 60.0f / 55.0f);
        ++frames;
    }
    // Each frame shrinks by 0.004 * 60 / 55 = 0.00436, and 0.2 / 0.00436 = 45.8, so the 46th frame
    // ends it.
    EXPECT_NEAR(frames, 46, 1);
    // The result is 0.82 and not 0.8, in line with steps that compound: 0.99564 to the 46th power
    // is about 0.818.
    EXPECT_NEAR(box->Center->radius / before, 0.82, 0.01);
    // A removed box is still safe to hold.
    box->Del();
    auto late = TResizer::Create(box, 0.004f, 0.2f);
    Frame();
}

// ---- smoke, arcs ----

TEST_F(EffectsTest, SmokeFollowsTheGamePause) {
    auto box = Box(TBlock::RED);
    // The pause is set before the smoke is made, so the smoke has to pick it up at creation.
    gGame->Paused = 1;
    auto smoke = TEvilSmoke::Create(box);
    EXPECT_EQ(smoke->Paused, 1);
    smoke->Pause(0);  // ignored during the game pause
    EXPECT_EQ(smoke->Paused, 1);
    gGame->Paused = 0;
    TEvilSmoke::GamePause();
    EXPECT_EQ(smoke->Paused, 1);  // resumed only by the box code
    smoke->Pause(0);
    EXPECT_EQ(smoke->Paused, 0);
    smoke->Kill();
    EXPECT_TRUE(smoke->Death);
    // The emitter may be absent, so it is checked only when there is one.
    if (smoke->Emitter) { EXPECT_TRUE(smoke->Emitter->Death); }
}

// A box keeps its smoke, its vapour and its pulser, which point back at it
// weakly: a box taken out of the game is freed, and its effects with it.
TEST_F(EffectsTest, ABoxAndTheEffectsItKeepsAreFreedTogether) {
    // Weak pointers watch the two objects without keeping them alive; a shared one here would make
    // the checks at the end fail.
    std::weak_ptr<TBlock> box;
    std::weak_ptr<TEvilSmoke> smoke;
    {
        auto b = Box(TBlock::RED);
        b->EvilSmoke = TEvilSmoke::Create(b);
        b->FreezeEffect = TFreezeEffect::Create(b);
        b->Pulser = TPulser::Create(b, 0.01f, 0.1f);
        box = b;
        smoke = b->EvilSmoke;
        Frame();
        // Three owners must let go before the box can be freed: the block list here, the local b
        // at the end of the scope, and the effects list at the reset below. A strong pointer from
        // an effect back to its box would form a cycle that outlives all three.
        TBlock::ClearBlocks();
    }
    ResetVisualsGlobals();
    EXPECT_TRUE(box.expired());
    EXPECT_TRUE(smoke.expired());
}

TEST_F(EffectsTest, ArcSparksFlyOutwardWhenABoxGoesAndNotWhenATicketIsGivenBack) {
    if (!HaveData()) GTEST_SKIP() << "no program folder";
    auto a = Box(TBlock::RED, 200, 300), b = Box(TBlock::RED, 240, 300), c = Box(TBlock::RED, 280, 300);
    auto arc1 = TBlockElectro::Create(a, b, 0);
    auto arc2 = TBlockElectro::Create(b, c, 0);
    EXPECT_EQ(gBlockElectroSoundTime, gTime);  // one sound for both
    // Takes away the arc between b and c at once, without a frame, and the emitter count below
    // shows that it gave no sparks.
    TBlockElectro::Destroy(c);
    EXPECT_EQ(All<TBlockElectro>().size(), 1u);
    const size_t before = gGameInterface->Emitters.Count();
    EXPECT_EQ(before, 0u);
    // The arc notices a lost box by its empty Light at the next update, then dies and leaves two
    // spark emitters.
    a->Light = nullptr;  // removed
    Frame();
    EXPECT_TRUE(arc1->Death);
    ASSERT_EQ(gGameInterface->Emitters.Count(), 2u);
    const TEmitterPtr first = gGameInterface->Emitters.ValueAtIndex(0);
    const TEmitterPtr second = gGameInterface->Emitters.ValueAtIndex(1);
    EXPECT_EQ(first->x, 200);
    // A lowest speed above zero sends every spark of the first emitter to the right; a highest
    // speed below zero sends those of the second to the left.
    EXPECT_GT(first->SpeedXRange[0], 0);
    EXPECT_LT(second->SpeedXRange[1], 0);
}

// ---- pictures ----

// Three moments side by side: boxes bursting with creatures jumping out, the
// ice over the level clock, and a title flying in and settling.
TEST_F(EffectsTest, StripOfABurstAFreezeAndAFlyingTitle) {
    if (!HaveData()) GTEST_SKIP() << "no program folder";
    ASSERT_TRUE(OpenTestScreen(40, 52, 84));
    TBoxExplode::Init();
    TPixmapPtr strip = CreatePixmap(3 * kScreenW, kScreenH);
    // Draws the current effects on a cleared screen and copies it into the given third of the
    // strip. The ASSERT inside leaves only the lambda, so a failed grab leaves that panel unfilled
    // and the test goes on.
    auto shoot = [&](int panel) {
        Cls();
        TVisuals::DrawVisuals();
        TPixmapPtr screen = GrabScreen();
        ASSERT_TRUE(screen);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) strip->WritePixel(panel * kScreenW + x, y, screen->ReadPixel(x, y));
    };

    for (int i = 0; i < 5; ++i) {
        auto box = Box(1 + i % 7, 250.0f + 70 * i, 380);
        box->armor = i % 3;
        TBoxExplode::Create(box);
        TCreature::Create(static_cast<int>(box->RenderX), static_cast<int>(box->RenderY), box);
    }
    for (int i = 0; i < 12; ++i) Frame();
    shoot(0);
    // Clears the effects between panels, or the boxes' pieces would show up in the next picture.
    ResetVisualsGlobals();

    auto freeze = TTimeFreeze::Create();
    while (freeze->state == 0) Frame();
    shoot(1);
    // 0x283454 is the background 40, 52, 84 the screen was opened with, so any other colour at
    // this point of the middle panel shows that the ice was drawn there.
    EXPECT_NE(Rgb(strip, kScreenW + 91, 228), 0x283454u);
    ResetVisualsGlobals();

    const std::string title = "STAGE 1";
    SetBMFont(gFont02);
    // Half the title's width is taken off to centre it on x 380, so its font must be current
    // before it is measured.
    TFlyingChar::CreateFlyingText(title, 380 - BMTextWidth(title) / 2, 230, 5000, 0.02f, gFont02, 0, 0, 0);
    // The letters land after about 50 frames, and 70 leave time for the bounce; at 16 ms each that
    // is 1120 ms, well within the 5000 ms they hang.
    for (int i = 0; i < 70; ++i) Frame();
    shoot(2);
    ASSERT_TRUE(SavePixmapPNG(strip, ArtefactPath("puzzle_effects.png")));
}
