/*
 * Drives the boxes' animation clocks by hand, checks the geometry behind the drawing, then draws
 * whole scenes and reads pixels back. The timing tests write gTime themselves and call the update
 * methods, so results depend on the test's clock and not on real time. The geometry tests call the
 * quad, bar and rope helpers without a screen. The two picture tests need the generated data set:
 * they enter it, open the test screen, place boxes, draw once and grab the screen before closing
 * it. Boxes reach DrawBlocks through the global list that Create adds them to, so a test need not
 * pass them on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "platform/graphics.h"
#include "puzzle/blocks/block.h"
#include "puzzle/blocks/block_draw.h"
#include "puzzle/blocks/rope.h"
#include "puzzle/game/game.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "support/data_set.h"
#include "support/box_world.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

using BlockDrawTest = TBoxWorldTest;

// Steps the clock one millisecond at a time, so the recorded change times are exact. The pattern
// 1, 2, 3, 0 means three glint frames and then the resting frame, which stays much longer than the
// others.
TEST_F(BlockDrawTest, ArmourGlintShowsThreeFramesThenRests) {
    auto b = TBlock::Create(100, 100, 0, 0);
    b->armor = 1;
    b->BoxBlinkTime = gTime;
    std::vector<int> frames;
    std::vector<int> changes;  // times the frame changed
    int last = b->BoxBlinkFrame;
    // 11000 ms is enough for the eight changes checked below: a first rest of about 5100 ms, one
    // full cycle of 5404 ms and three more steps of 101 ms come to roughly 10800.
    for (int t = 0; t <= 11000; ++t) {
        gTime = 1000000 + t;
        b->UpdateBoxBlink();
        if (b->BoxBlinkFrame != last) {
            frames.push_back(b->BoxBlinkFrame);
            changes.push_back(t);
            last = b->BoxBlinkFrame;
        }
    }
    ASSERT_GE(frames.size(), 8u);
    EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + 8), (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(changes[1] - changes[0], 101);  // strictly after 100 ms
    // With three steps of 101 ms from frame 1 round to frame 0, the rest takes the other 5101 ms:
    // 303 + 5101 = 5404. Both waits end one millisecond after their limit, because the comparison
    // is strict.
    EXPECT_EQ(changes[4] - changes[0], 5404);  // a glint every 5.4 s

    // A box without armour must stay on frame 0. The 20 seconds cover more than three glint
    // cycles, so a glint would have had time to show.
    auto plain = TBlock::Create(100, 100, 0, 0);
    for (int t = 0; t < 20000; t += 50) {
        gTime = 1000000 + t;
        plain->UpdateBoxBlink();
        EXPECT_EQ(plain->BoxBlinkFrame, 0);
    }
}

// Each row gives the last frame and the step length for a bonus kind; kind 0 stands for a box with
// no bonus. Frames run from 0 to last and then start again at 0.
TEST_F(BlockDrawTest, BonusFramesWrapByKind) {
    struct Case {
        int bonus, last, step;
    } cases[] = {{TBlock::PARABOMB, 8, 100}, {TBlock::TIME_FREEZE, 3, 200}, {TBlock::EXPLOSION, 7, 100},
                 {TBlock::RAY, 7, 100},      {0, 7, 100}};
    for (const Case& c : cases) {
        auto b = TBlock::Create(100, 100, 0, 0);
        b->bonus_class = c.bonus;
        // The stamp and the clock start equal, so the first round measures one whole step and not
        // whatever was left from Create.
        b->BonusAnimTime = gTime = 1000000;
        int highest = 0, wraps = 0, prev = 0;
        // Three times the frame count gives exactly three wraps. With last = 8 there are 27
        // rounds: frames 1 to 8 and back to 0, three times over.
        for (int i = 1; i <= 3 * (c.last + 1); ++i) {
            gTime += c.step;  // not yet past the step
            b->BlinkUpdate();
            EXPECT_EQ(b->BonusAnimFrame, prev) << c.bonus;
            // One more millisecond takes the clock past the step, and only then may the frame
            // move. The pair of updates in each round pins the limit from both sides.
            gTime += 1;
            b->BlinkUpdate();
            if (b->BonusAnimFrame < prev) ++wraps;
            prev = b->BonusAnimFrame;
            highest = std::max(highest, prev);
        }
        EXPECT_EQ(highest, c.last) << c.bonus;
        EXPECT_EQ(wraps, 3) << c.bonus;
    }
}

// Blink times and looks are random, so this test checks bounds over a simulated minute instead of
// exact moments.
TEST_F(BlockDrawTest, EyesBlinkBrieflyAndChangeDirection) {
    auto b = TBlock::Create(100, 100, 0, 0);
    int blinks = 0, shutMs = 0, states = 0, lastStateTime = b->StateTime;
    for (int t = 0; t < 60000; t += 10) {
        gTime = 1000000 + t;
        const int was = b->Blink;
        b->BlinkUpdate();
        b->StateUpdate();
        // Counts only the change from open to shut, so a blink that lasts many samples counts
        // once.
        blinks += (b->Blink == 1 && was == 0);
        // Every sample that finds the eyes shut adds its 10 ms. The limit below allows 21 such
        // samples per blink.
        shutMs += b->Blink * 10;
        // A new StateTime marks a new choice of look. Comparing State itself would miss a draw
        // that happens to give the same look again.
        if (b->StateTime != lastStateTime) ++states;
        lastStateTime = b->StateTime;
        EXPECT_GE(b->State, 0);
        EXPECT_LE(b->State, 4);
    }
    EXPECT_GE(blinks, 5);
    EXPECT_LE(shutMs, blinks * 210);  // never shut much past the blink length
    EXPECT_GE(states, 8);  // every 3 to 8 s
    // One change every 3 s gives 20 in a minute; the bound leaves room for one more at the start.
    EXPECT_LE(states, 21);
}

// The rows sit on and just above each limit. A ratio of 0.61 is green but 0.6 is already yellow,
// and 0.3 is already red, so each colour needs a ratio strictly above its limit. The width is the
// ratio times the full width, as in 0.61 * 80 = 48.8, and a ratio below zero gives width 0 instead
// of a negative one.
TEST_F(BlockDrawTest, HealthBarColourAndWidth) {
    struct Case {
        float ratio;
        int r, g, b;
        float width;
    } cases[] = {{1.0f, 20, 150, 20, 80},      {0.61f, 20, 150, 20, 48.8f}, {0.6f, 222, 201, 24, 48},
                 {0.31f, 222, 201, 24, 24.8f}, {0.3f, 182, 19, 34, 24},     {0.01f, 182, 19, 34, 0.8f},
                 {0.0f, 20, 20, 20, 0},        {-0.5f, 20, 20, 20, 0}};
    for (const Case& c : cases) {
        const TBarFill f = BossBarFill(c.ratio, 80);
        EXPECT_EQ(f.r, c.r) << c.ratio;
        EXPECT_EQ(f.g, c.g) << c.ratio;
        EXPECT_EQ(f.b, c.b) << c.ratio;
        EXPECT_NEAR(f.width, c.width, 1e-4) << c.ratio;
    }
    struct Bar {
        int boss;
        bool has;
        TBossBar bar;
    } bars[] = {{TBlock::PARAZ, true, {-40, -50, 80, 6}},   {TBlock::YETI, true, {-45, -50, 80, 6}},
                {TBlock::EVIL_YETI, true, {-45, -50, 80, 6}}, {TBlock::BROWNIE, true, {-40, -50, 80, 6}},
                {TBlock::SMALL_ELITE, true, {-12, -20, 30, 3}}, {0, false, {}}, {8, false, {}}};
    for (const Bar& c : bars) {
        // The return value says whether this boss class has a bar at all. Rows without one stop
        // there, since their rectangle has no meaning.
        TBossBar got{};
        EXPECT_EQ(BossBarRect(c.boss, got), c.has) << c.boss;
        if (!c.has) continue;
        EXPECT_EQ(got.x, c.bar.x);
        EXPECT_EQ(got.y, c.bar.y);
        EXPECT_EQ(got.width, c.bar.width);
        EXPECT_EQ(got.height, c.bar.height);
    }
}

TEST_F(BlockDrawTest, QuadIsTheCornersScaledAboutTheCentre) {
    auto b = TBlock::Create(400, 300, 0, 0);
    std::vector<float> q;
    ASSERT_TRUE(BlockQuad(*b, 1.5f, 0, q));
    // Four numbers per corner: x, y, then the texture's u and v, in the order top right, top left,
    // bottom left, bottom right. The corners lie 32 from the centre, so at scale 1.5 they move to
    // 48 away: 400 + 48 = 448 and 300 - 48 = 252.
    const std::vector<float> want = {448, 252, 1, 0, 352, 252, 0, 0, 352, 348, 0, 1, 448, 348, 1, 1};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(q[i], want[i]) << i;
    ASSERT_TRUE(BlockQuad(*b, 1.6f, 5, q));  // the shadow
    // The offset is added after scaling, to x and y alike: 400 + 51.2 + 5 = 456.2 and 300 - 51.2 +
    // 5 = 253.8.
    EXPECT_FLOAT_EQ(q[0], 400 + 1.6f * 32 + 5);
    EXPECT_FLOAT_EQ(q[1], 300 - 1.6f * 32 + 5);
    b->Del();
    // Del lets go of the corner particles, so there is nothing to build a quad from and the call
    // must report false.
    EXPECT_FALSE(BlockQuad(*b, 1.5f, 0, q));
}

TEST_F(BlockDrawTest, MotionBlurFadesInTwelveSteps) {
    auto b = TBlock::Create(400, 300, 0, 0);
    b->Blur = 1;
    b->BlurAlpha = 0.7f;
    b->Blurtime = gTime;
    int steps = 0;
    // The limit of 40 only keeps a blur that never fades from looping for good; such a blur then
    // fails the count below.
    for (int i = 0; i < 40 && b->BlurAlpha > 0; ++i) {
        gTime += 21;
        b->Draw();  // no display: only the fading runs
        ++steps;
    }
    EXPECT_EQ(steps, 12);
}

// The rope's strip: corners beside each particle, joints cut at the mean angle.
TPhysGroupPtr Chain(TPhysEngine& e, const std::vector<std::pair<float, float>>& points) {
    // Links each point to the one before it, so n points give n - 1 links. The order of the points
    // sets the direction of each link, and with it the angles the tests expect.
    TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
    g->Rename("rope");
    TPhysParticlePtr prev;
    for (const auto& pt : points) {
        TPhysParticlePtr p = TPhysEngine_Particle::Create(g, pt.first, pt.second, &e);
        if (prev) TPhysEngine_Constraint::Create(g, prev, p, &e);
        prev = p;
    }
    return g;
}

TEST_F(BlockDrawTest, RopeCorners) {
    TPhysEngine e;
    // Hanging straight down: a strip 8 wide centred on the particles.
    auto v = RopeSegments(*Chain(e, {{100, 0}, {100, 50}, {100, 100}}));
    // Three particles, two links. Angles are in degrees with y growing downwards, so straight down
    // is 90. The a and b corners lie on one side of the strip and c and d on the other, 4 from the
    // particles: 104 and 96 around x = 100.
    ASSERT_EQ(v.size(), 2u);
    for (const TRopeSegment& s : v) {
        EXPECT_FLOAT_EQ(s.start, 90);
        EXPECT_FLOAT_EQ(s.end, 90);
        EXPECT_FLOAT_EQ(s.ax, 104);
        EXPECT_FLOAT_EQ(s.cx, 96);
        EXPECT_NEAR(s.ay, s.cy, 1e-4);
    }
    EXPECT_NEAR(v[0].by, 50, 1e-4);
    // Segments at 80 and 100 degrees share the edge cut at 90.
    const float r = 50, d = 3.14159265f / 180;
    auto bend = RopeSegments(*Chain(
        e, {{0, 0}, {r * std::cos(80 * d), r * std::sin(80 * d)},
            {r * std::cos(80 * d) + r * std::cos(100 * d), r * std::sin(80 * d) + r * std::sin(100 * d)}}));
    // The middle particle is at about (8.68, 49.24) and the last at (0, 98.48). The joint angle is
    // (80 + 100) / 2 = 90, and both segments must use it: the b and d corners of the first are the
    // a and c corners of the second, or the strip would show a gap at the bend.
    ASSERT_EQ(bend.size(), 2u);
    EXPECT_NEAR(bend[0].start, 80, 1e-3);
    EXPECT_NEAR(bend[0].end, 90, 1e-3);
    EXPECT_NEAR(bend[1].start, 90, 1e-3);
    EXPECT_NEAR(bend[1].end, 100, 1e-3);
    EXPECT_FLOAT_EQ(bend[0].bx, bend[1].ax);
    EXPECT_FLOAT_EQ(bend[0].dy, bend[1].cy);
    // One link: both ends at its own angle.
    auto one = RopeSegments(*Chain(e, {{0, 0}, {10, 10}}));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].start, 45, 1e-4);
    EXPECT_NEAR(one[0].end, 45, 1e-4);
    // Across the +-180 line the joint stays on the short side.
    auto wrap = RopeSegments(*Chain(e, {{0, 0}, {-50, 2}, {-100, 0}}));
    // The links point at about 177.7 and -177.7 degrees. A plain mean would give 0 and turn the
    // joint backwards; the right answer is 180 or -180, so the check takes the absolute value.
    ASSERT_EQ(wrap.size(), 2u);
    EXPECT_NEAR(std::fabs(wrap[0].end), 180, 0.1);
    // A group without links draws nothing.
    EXPECT_TRUE(RopeSegments(*TPhysEngine_Group::Create(&e)).empty());
}

}  // namespace

namespace {

// A box standing upright at (x, y), its corners h from the centre.
TBlockPtr PlaceBox(float x, float y, int kind, int bonus = 0, int boss = 0, int armour = 0) {
    // Create chooses a kind by itself, so the wanted fields are written afterwards. The corners go
    // to 20 from the centre instead of 32, which keeps neighbours 80 apart from touching even when
    // the picture is drawn larger than the body. RenderX and RenderY are set too, because the
    // picture test samples the screen there.
    auto b = TBlock::Create(x, y, 0, 0);
    b->class_ = kind;
    b->bonus_class = bonus;
    b->boss_class = boss;
    b->armor = armour;
    const float h = 20;
    b->UpLeft->Position(x - h, y - h);
    b->UpRight->Position(x + h, y - h);
    b->DownLeft->Position(x - h, y + h);
    b->DownRight->Position(x + h, y + h);
    b->Center->Position(x, y);
    b->RenderX = x;
    b->RenderY = y;
    return b;
}

// The test screen with the generated box pictures loaded (inside the
// program folder the caller has entered).
void OpenBoxPictures() {
    // The three numbers are the background colour: 34, 44, 70 is 0x222C46, which the picture tests
    // compare with. A failed ASSERT here only leaves this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(OpenTestScreen(34, 44, 70));
    InstallBMFontLoader();
    InstallEffectLoader();
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    GetInitResources();
    TBlock::Init();
}

TEST_F(BlockDrawTest, EveryKindArmourAndBossOnScreen) {
    const std::string game = LUMO_GAME_DIR;
    if (!TDataSetScope::Available(game)) GTEST_SKIP() << "no generated data set";
    TDataSetScope dataSet(game);
    ASSERT_TRUE(dataSet.Entered());
    ASSERT_NO_FATAL_FAILURE(OpenBoxPictures());

    std::vector<TBlockPtr> shown;
    for (int k = 1; k <= 7; ++k) {
        auto b = PlaceBox(50.0f + 80 * (k - 1), 60, k);
        b->State = k - 1;  // neutral, the four looks, ouch, shut
        shown.push_back(b);
    }
    shown.push_back(PlaceBox(610, 60, TBlock::PARAZITE));
    auto blinking = PlaceBox(690, 60, TBlock::PARAZITE);
    blinking->Blink = 1;
    shown.push_back(blinking);

    const int armoured[][2] = {{TBlock::BLUE, 1}, {TBlock::RED, 2}, {TBlock::GREEN, 3}, {TBlock::PARAZITE, 1}};
    // Each box takes a different glint frame, 0 to 3, so one picture covers the whole cycle.
    for (int i = 0; i < 4; ++i) {
        auto b = PlaceBox(50.0f + 80 * i, 165, armoured[i][0], 0, 0, armoured[i][1]);
        b->BoxBlinkFrame = i;
        shown.push_back(b);
    }
    const int animated[] = {TBlock::EXPLOSION, TBlock::PARABOMB, TBlock::TIME_FREEZE, TBlock::RESIZE, TBlock::RAY};
    for (int i = 0; i < 5; ++i) {
        auto b = PlaceBox(370.0f + 80 * i, 165, TBlock::BONUS, animated[i]);
        b->BonusAnimFrame = 2;
        shown.push_back(b);
    }
    // Pairs of bonus class and armour, to show these kinds at each armour stage.
    const int chests[][2] = {{TBlock::CHEST_01, 0}, {TBlock::CHEST_01, 1}, {TBlock::CHEST_02, 0}, {TBlock::CHEST_02, 1},
                             {TBlock::CHEST_02, 2}, {TBlock::ICE, 0},      {TBlock::ICE, 1},      {TBlock::ICE, 2}};
    for (int i = 0; i < 8; ++i)
        shown.push_back(PlaceBox(50.0f + 80 * i, 270, TBlock::BONUS, chests[i][0], 0, chests[i][1]));

    // Share of armour left for each boss class from 1 to 7. Multiplied by the full 20 it becomes
    // whole armour points, for example 0.5 gives 10 and 0.2 gives 4.
    const float health[] = {1.0f, 0.7f, 0.5f, 0.2f, 0.05f, 0.0f, 0.5f};
    std::vector<TBlockPtr> bosses;
    for (int k = 1; k <= 7; ++k) {
        const int full = 20;
        auto b = PlaceBox(60.0f + 100 * (k - 1), k == TBlock::SMALL_ELITE ? 420.0f : 430.0f, TBlock::BOSS, 0, k,
                          static_cast<int>(health[k - 1] * full));
        // PlaceBox sets only the current armour; the bar's ratio also needs the maximum.
        b->max_armor = full;
        b->Blink = k == TBlock::ELITE;
        bosses.push_back(b);
        shown.push_back(b);
    }
    // A boss copied onto a trolley has no maximum armour: no bar, no crash.
    auto copied = PlaceBox(400, 540, TBlock::BOSS, 0, TBlock::PARAZ, 5);
    shown.push_back(copied);
    // Kept out of the shown list on purpose: its place must still have the background colour.
    auto hidden = PlaceBox(500, 540, TBlock::RED);
    hidden->hided = 1;

    // A rope hanging from the top right, swinging out a little at the bottom.
    TPhysGroupPtr rope = TPhysEngine_Group::Create(gWorld->Physics.get());
    TPhysParticlePtr prev;
    for (int i = 0; i <= 8; ++i) {
        // t runs from 0 to 1 down the rope. Halfway, at t = 0.5, the particle is at x = 760 - 10 =
        // 750 and y = 10 + 280 = 290, which is the pixel checked further down.
        const float t = static_cast<float>(i) / 8;
        TPhysParticlePtr p =
            TPhysEngine_Particle::Create(rope, 760 - 40 * t * t, 10 + 560 * t, gWorld->Physics.get());
        if (prev) TPhysEngine_Constraint::Create(rope, prev, p, gWorld->Physics.get());
        prev = p;
    }

    SetColor(255, 255, 255);
    TBlock::DrawBlockLights();
    TBlock::DrawBlocks();
    DrawRope(rope, gImageRopeTex, nullptr);
    TPixmapPtr screen = GrabScreen();
    ASSERT_TRUE(screen);
    SaveScreenPNG(ArtefactPath("boxes.png"));

    const uint32_t background = 0x222C46;
    for (const TBlockPtr& b : shown)
        EXPECT_NE(Rgb(screen, static_cast<int>(b->RenderX), static_cast<int>(b->RenderY)), background)
            << "kind " << b->class_ << " bonus " << b->bonus_class << " boss " << b->boss_class;
    EXPECT_EQ(Rgb(screen, 500, 540), background) << "a hidden box draws nothing";
    EXPECT_NE(Rgb(screen, 750, 290), background) << "the rope";
    // Health bars: green at full armour, yellow, red, dark when empty.
    struct BarPixel {
        int boss;
        uint32_t colour;
    } bars[] = {{0, 0x149614}, {1, 0x149614}, {2, 0xDEC918}, {3, 0xB61322}, {4, 0xB61322}, {5, 0x141414}};
    // The index into bosses is the boss class minus one. The pixel is one to the right of the
    // bar's left edge, so it still hits the fill when little armour is left: at 0.05 an 80 wide
    // bar is filled for only 4 pixels.
    for (const BarPixel& p : bars) {
        const TBlockPtr& b = bosses[static_cast<size_t>(p.boss)];
        TBossBar bar{};
        ASSERT_TRUE(BossBarRect(b->boss_class, bar));
        EXPECT_EQ(Rgb(screen, static_cast<int>(b->RenderX + bar.x + 1), static_cast<int>(b->RenderY + bar.y + 2)),
                  p.colour)
            << "boss " << b->boss_class;
    }
    CloseGraphics();
}

// The blur of a dropped box trails behind its centre along its path; it
// never shows as a second box beside it.
TEST_F(BlockDrawTest, MotionBlurTrailsBehindTheBoxCentre) {
    const std::string game = LUMO_GAME_DIR;
    if (!TDataSetScope::Available(game)) GTEST_SKIP() << "no generated data set";
    TDataSetScope dataSet(game);
    ASSERT_TRUE(dataSet.Entered());
    ASSERT_NO_FATAL_FAILURE(OpenBoxPictures());

    const struct {
        float x, fall;  // fall: the box's speed down, per step
    } boxes[] = {{200, 0}, {500, 20}};
    for (const auto& c : boxes) {
        auto b = PlaceBox(c.x, 300, TBlock::RED);
        // The engine reads speed from the difference between a particle's position and its old
        // one, so setting oy to y - 20 makes the box fall 20 per step. With fall 0 the old and new
        // heights are equal and the box has no vertical speed.
        for (TPhysEngine_Particle* p = b->Group->frstp.get(); p; p = p->nxt.get()) p->oy = p->y - c.fall;
        b->Blur = 1;
        b->BlurAlpha = 0.7f;
        b->Blurtime = gTime;
    }
    SetColor(255, 255, 255);
    TBlock::DrawBlocks();
    TPixmapPtr screen = GrabScreen();
    ASSERT_TRUE(screen);
    SaveScreenPNG(ArtefactPath("box_blur.png"));

    const uint32_t background = 0x222C46;
    for (const auto& c : boxes) {
        SCOPED_TRACE(testing::Message() << "falling " << c.fall);
        // The corners are 20 from the centre, which the 1.5 picture scale makes 30. A sample 32 to
        // the side is just outside the box, where a second copy beside it would show.
        const int x = static_cast<int>(c.x);
        EXPECT_EQ(Rgb(screen, x + 32, 332), background) << "nothing beside the box";
        EXPECT_EQ(Rgb(screen, x + 32, 268), background);
    }
    EXPECT_NE(Rgb(screen, 500, 260), background) << "the trail above the falling box";
    EXPECT_EQ(Rgb(screen, 200, 260), background) << "no trail above the box at rest";
    CloseGraphics();
}

}  // namespace
