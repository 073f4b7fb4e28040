/*
 * Checks the timed screen effects by creating one, stepping it by hand and reading its fields, the
 * lists of live effects or the pixels it draws. Effects in gVisualsList move on with each
 * TVisuals::UpdateVisuals(1) and leave the list when they end, so many tests count updates until
 * the effect is gone. Counters and chase lights also measure gTime, which the tests advance
 * themselves, so no result hangs on the real clock. The lists, gTime, the widget offsets and the
 * shared images are globals, which is why the fixture resets and seeds them before each test.
 * Tests that read pixels need a display and leave that part out when there is none.
 */
#include "shell/visuals/shared_effects.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "platform/random.h"
#include "shell/app/resource_binding.h"
#include "app/app_reset.h"
#include "support/game_village.h"
#include "support/test_screen.h"
#include "village/screen/village_screen.h"

namespace {

class SharedEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, since the seed and the clock set after it are global state too.
        // The fixed seed makes random parts, such as a cloud's starting place, the same on each
        // run.
        ResetAllGlobals();
        SeedRnd(7);
        // The clock starts at a known value that is not 0. CounterWaitsUntilStartedAndItsInterval
        // winds it back to this same 1000 to measure from the counter's creation.
        gTime = 1000;
    }
    // One frame of the game clock at 55 Hz, then the effects.
    void Frame() {
        // 1000 / 55 is about 18.2, cut to whole milliseconds. The clock moves before the update,
        // so the effects already see the new time in this frame.
        gTime += 18;
        TVisuals::UpdateVisuals(1);
    }
};

// ---- Shake and impulse ----

TEST_F(SharedEffectsTest, ShakeStartsAtFullAmountAndSettlesAfter21Updates) {
    auto shake = TScreenShake::CreateScreenShake(6, 0.5f);
    TVisuals::UpdateVisuals(1);
    // Only the size of the offset is checked, because the shake may start to either side.
    EXPECT_EQ(std::abs(gWidgetOffsetX), 6);
    EXPECT_EQ(std::abs(gWidgetOffsetY), 6);
    // The count starts at 1 for the update already made above. The limit of 100 ends the loop if
    // the shake stays in the list, and the count of 21 then fails.
    int updates = 1;
    while (gVisualsList.Contains(shake) && updates < 100) {
        TVisuals::UpdateVisuals(1);
        ++updates;
    }
    EXPECT_EQ(updates, 21);
    EXPECT_EQ(gWidgetOffsetX, 0);
    EXPECT_EQ(gWidgetOffsetY, 0);
}

TEST_F(SharedEffectsTest, NewShakeEndsTheRunningOneAndStartsFromRest) {
    auto first = TScreenShake::CreateScreenShake(8, 0.1f);
    for (int i = 0; i < 3; ++i) TVisuals::UpdateVisuals(1);
    auto second = TScreenShake::CreateScreenShake(4, 0.5f);
    // Creating the second shake marks the first as dead and puts the offsets back to 0 straight
    // away. By the next update the first must be out of the list, and the offset must be the new
    // amount 4, not what is left of the old 8.
    EXPECT_EQ(first->Death, 1);
    EXPECT_EQ(gWidgetOffsetX, 0);
    EXPECT_EQ(gWidgetOffsetY, 0);
    TVisuals::UpdateVisuals(1);
    EXPECT_FALSE(gVisualsList.Contains(first));
    EXPECT_EQ(std::abs(gWidgetOffsetX), 4);  // the new one wrote last
}

TEST_F(SharedEffectsTest, ImpulseSwingsDampedAndEndsPastPi) {
    auto impulse = TImpulse::CreateImpulse(0.03f, 0.1f, 0.12f, 1);
    std::vector<float> strength;
    // The time moves 0.12 an update: 26 steps give 3.12, still under pi, and the 27th gives 3.24,
    // which ends the impulse. So 27 strengths are collected.
    while (gVisualsList.Contains(impulse) && strength.size() < 100) {
        TVisuals::UpdateVisuals(1);
        strength.push_back(impulse->impulse_strength);
    }
    EXPECT_EQ(strength.size(), 27u);  // the pop-in's bounce: about pi / 0.12 updates
}

TEST_F(SharedEffectsTest, ImpulseAlternatesWithDampedPeaks) {
    auto impulse = TImpulse::CreateImpulse(2, 0.5f, 0.25f, 1);
    std::vector<float> strength;
    // With a step of 0.25 the strength at index 4 belongs to t 1 and the one at index 8 to t 2,
    // because the first update still shows t 0. The peaks change sign and shrink by e^(-0.5 t): 2,
    // then about -1.213, then about 0.736.
    for (int i = 0; i < 9; ++i) {
        TVisuals::UpdateVisuals(1);
        strength.push_back(impulse->impulse_strength);
    }
    EXPECT_FLOAT_EQ(strength[0], 2);                            // t 0
    EXPECT_NEAR(strength[4], -2 * std::exp(-0.5f), 1e-5);       // t 1
    EXPECT_NEAR(strength[8], 2 * std::exp(-1.0f), 1e-5);        // t 2
}

TEST_F(SharedEffectsTest, HeldImpulseWaitsUntilStarted) {
    auto impulse = TImpulse::CreateImpulse(2, 0.8f, 0.15f, 0);
    // The last argument 0 creates the impulse held. Its time must stand still through these 50
    // updates, so that the first update after the start shows the full strength 2 and not a point
    // somewhere along the swing.
    for (int i = 0; i < 50; ++i) TVisuals::UpdateVisuals(1);
    EXPECT_EQ(impulse->impulse_t, 0);
    EXPECT_EQ(impulse->Death, 0);
    impulse->started = 1;
    TVisuals::UpdateVisuals(1);
    EXPECT_FLOAT_EQ(impulse->impulse_strength, 2);
}

// ---- Flashes ----

TEST_F(SharedEffectsTest, FlashLivesUntilItsAlphaOrScaleRunsOut) {
    struct Case {
        float scale, alpha, speed;
        int updates;
    };
    // The first two cases differ only in speed: 50 updates at speed 1 against 5 at speed 12, since
    // 50 / 12 is about 4.2 and the part left over takes one more whole update.
    const Case cases[] = {
        {1, 0.45f, 1, 50},   // alpha runs out first
        {1, 0.45f, 12, 5},
        {0.1f, 1, 1, 25},    // scale runs out first
    };
    for (const Case& c : cases) {
        auto flash = TFlash::CreateFlash(10, 10, c.scale, c.alpha, gColorWhite, c.speed, 0);
        int n = 0;
        while (gVisualsList.Contains(flash) && n < 1000) {
            TVisuals::UpdateVisuals(1);
            ++n;
        }
        EXPECT_EQ(n, c.updates) << c.scale << " " << c.alpha << " " << c.speed;
        // Whatever ended the flash, and however soon, it stops on 5, the last index of a six-frame
        // picture, and does not run past it.
        EXPECT_EQ(flash->frame, 5);
    }
}

// A flash doubles its colour; a help text passes alpha up to 1.5. Both must
// reach the screen held at the top of their range, not wrapped round.
TEST_F(SharedEffectsTest, DoubledFlashColourIsHeldAtFull) {
    if (!OpenTestScreen(0, 0, 0)) GTEST_SKIP() << "no display";
    gImageFlash = CreateImage(16, 16, 6);
    // All six frames are filled with plain white, so the pixel read back shows the flash's own
    // colour whichever frame is drawn.
    for (int f = 0; f < 6; ++f) {
        TPixmapPtr pix = LockImage(gImageFlash, f);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) pix->WritePixel(x, y, 0xFFFFFFFF);
        UnlockImage(gImageFlash, f);
    }
    // The speed of 0.001 keeps the single update from dimming the flash noticeably. Green 100 and
    // blue 40 double to 200 and 80 within range, and the tolerance of 2 below covers the little
    // that has faded.
    auto flash = TFlash::CreateFlash(100, 100, 1, 1, MakeColor(200, 100, 40), 0.001f, 0);
    flash->Update(1);
    flash->Draw();
    // Four pixels in from the flash's position lies inside a 16 pixel picture whether it is placed
    // by its corner or by its centre. The screen was opened black, so nothing else adds to the
    // colour.
    uint32_t p = GrabScreen()->ReadPixel(104, 104);
    EXPECT_EQ((p >> 16) & 0xFF, 255u);  // 400 held at 255, not 144
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 200, 2);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 80, 2);
    gImageFlash = nullptr;
}

// ---- Counters ----

TEST_F(SharedEffectsTest, CounterRollsFrom0To500ExactlyWithoutOvershooting) {
    auto count = TCount::CreateCount(0, 0, 0, 500, nullptr, 20, 0, 0, 1);
    count->started = 1;
    int steps = 0;
    float last = 0;
    // Only frames that change the amount count as steps, because the interval of 20 ms is longer
    // than one 18 ms frame and some frames leave the number as it was. The limit of 1000 frames
    // ends the loop if 500 is not reached exactly.
    for (int frame = 0; frame < 1000 && count->Ammount != 500; ++frame) {
        Frame();
        EXPECT_LE(count->Ammount, 500);
        if (count->Ammount != last) ++steps;
        last = count->Ammount;
    }
    EXPECT_EQ(count->Ammount, 500.0f);
    EXPECT_EQ(steps, 174);  // 173 steps of about 2.89, then the snap onto 500
}

TEST_F(SharedEffectsTest, CounterWithNoDistanceOnlySnapsFromWithinOne) {
    struct Case {
        float shown, after;
    };
    // Start and target are both 100, so there is no distance to derive a step from. 99.5 and 100.9
    // lie less than 1 away and jump to 100, while 97 and 250 stay where they were put.
    const Case cases[] = {{99.5f, 100}, {100.9f, 100}, {97, 97}, {250, 250}};
    for (const Case& c : cases) {
        auto count = TCount::CreateCount(0, 0, 100, 100, nullptr, 0, 0, 0, 1);
        count->started = 1;
        count->Ammount = c.shown;
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_EQ(count->Ammount, c.after) << c.shown;
    }
}

TEST_F(SharedEffectsTest, CounterWaitsUntilStartedAndItsInterval) {
    auto count = TCount::CreateCount(0, 0, 0, 1000, nullptr, 100, 0, 0, 1);
    // Eight frames make 144 ms, more than the interval of 100, so only the missing start holds the
    // number at 0.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(count->Ammount, 0);
    count->started = 1;
    // Back to the time of creation, so that the interval can be watched from its beginning: five
    // frames make 90 ms, the sixth makes 108.
    gTime = 1000;
    for (int i = 0; i < 5; ++i) Frame();  // 90 ms after its creation: not yet past 100
    EXPECT_EQ(count->Ammount, 0);
    Frame();
    EXPECT_GT(count->Ammount, 0);
}

// ---- Arcs ----

TEST_F(SharedEffectsTest, ArcHasEvenVerticesAndStaticEnds) {
    auto arc = TElectro::Create(100, 50, 200, 50, 4);
    std::vector<int> xs, statics;
    for (const auto& v : arc->Vertices) {
        xs.push_back(v->x);
        statics.push_back(v->Static);
        EXPECT_EQ(v->y, 50);
    }
    // Four segments over 100 pixels give steps of 25 and five vertices. The fixed end is added as
    // a sixth, so 200 appears twice: once for a vertex that can move and once for the one that
    // cannot.
    EXPECT_EQ(xs, (std::vector<int>{100, 125, 150, 175, 200, 200}));
    EXPECT_EQ(statics, (std::vector<int>{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(gElectroList.Count(), 1u);

    // Laid out again over the vertex count: the last stops a step short.
    arc->Position(0, 0, 0, 120);
    std::vector<int> ys;
    for (const auto& v : arc->Vertices) ys.push_back(v->y);
    // Position divides by the number of vertices, not of segments: 120 / 6 is 20 each, which puts
    // the last vertex at 100 instead of 120.
    EXPECT_EQ(ys, (std::vector<int>{0, 20, 40, 60, 80, 100}));
}

TEST_F(SharedEffectsTest, ArcWithNoSegmentsIsJustItsEnds) {
    for (int segments : {0, -3}) {
        auto arc = TElectro::Create(10, 10, 90, 10, segments);
        ASSERT_EQ(arc->Vertices.Count(), 2u) << segments;
        EXPECT_EQ(arc->Vertices.Last()->x, 90);
    }
}

TEST_F(SharedEffectsTest, EmptiedArcNeitherDividesNorDraws) {
    auto arc = TElectro::Create(0, 0, 100, 0, 4);
    // Clear empties the arc's own vertices along with the list, yet the arc object lives on here.
    // Position, which divides by the vertex count, must therefore cope with a count of 0.
    TElectro::Clear();  // the owner still holds the arc
    ASSERT_TRUE(arc->Vertices.IsEmpty());
    arc->Position(0, 0, 50, 50);
    arc->Move(3, 3);
    arc->Update();
    EXPECT_TRUE(arc->Vertices.IsEmpty());
    // A plain return and not a skip, because the checks above have already passed without a
    // display.
    if (!OpenTestScreen(0, 0, 0)) return;
    SetBlend(LIGHTBLEND);
    arc->Draw();
    arc->EvilDraw();
    arc->PortalDraw();
    EXPECT_EQ(GrabScreen()->ReadPixel(0, 0) & 0xFFFFFF, 0u);
}

TEST_F(SharedEffectsTest, HiddenArcKeepsStillAndUndrawn) {
    auto arc = TElectro::Create(0, 100, 400, 100, 8);
    arc->hide();
    for (int i = 0; i < 30; ++i) TVisuals::UpdateVisuals(1);
    // The two offsets joined by | are 0 only if both are 0, so one comparison covers both
    // directions.
    for (const auto& v : arc->Vertices) EXPECT_EQ(v->_x | v->_y, 0);
    arc->unhide();
    for (int i = 0; i < 30; ++i) TVisuals::UpdateVisuals(1);
    int moved = 0;
    for (const auto& v : arc->Vertices) {
        EXPECT_LE(std::abs(v->_x), 7);
        // Moved vertices are counted rather than each being required to move, as a random offset
        // may well be 0 for one of them. The fixed ends must stay at 0.
        moved += (v->_x | v->_y) != 0;
        if (v->Static) {
            EXPECT_EQ(v->_x | v->_y, 0);
        }
    }
    EXPECT_GT(moved, 0);
}

// ---- Chase lights ----

TEST_F(SharedEffectsTest, ChainsOfThePlayfieldMakeSeventeenLampsOnOneCycle) {
    EXPECT_EQ(TChainLights::CreateChain(0, 0, 100, 0, 0, 5), 0);
    EXPECT_TRUE(gChainLightsList.IsEmpty());

    EXPECT_EQ(TChainLights::CreateChain(715, 17, 715, 200, 10, 5), 1);
    EXPECT_EQ(TChainLights::CreateChain(691, 218, 602, 235, 5, 10), 1);
    // A chain has one lamp more than the segments asked for: 10 gives 11 and 5 gives 6, together
    // 17. The IDs run on from one chain to the next, and the lamps of both chains share one cycle
    // time.
    ASSERT_EQ(gChainLightsList.Count(), 17u);
    int id = 1;
    for (const auto& lamp : gChainLightsList) {
        EXPECT_EQ(lamp->ID, id++);
        EXPECT_EQ(lamp->cycleTime, 1120);
    }
    EXPECT_EQ(gChainLightsList.First()->x, 715);
    EXPECT_EQ(gChainLightsList.First()->y, 17);
    EXPECT_EQ(gChainLightsList.First()->angle, 180);

    TChainLights::Clear();
    TChainLights::CreateChain(0, 0, 100, 0, 2, 0);
    EXPECT_EQ(gChainLightsList.First()->ID, 1);
}

// Frames of gTime at which each lamp starts to light up.
std::vector<std::vector<int>> FlashTimes(int frames) {
    std::vector<std::vector<int>> times(gChainLightsList.Count());
    // Holds the state of the frame before, so only the change from off to on is noted. It starts
    // afresh at each call, so a lamp already lit when the function is called is noted at its first
    // frame.
    std::vector<unsigned char> wasOn(times.size(), 0);
    for (int f = 0; f < frames; ++f) {
        // gTime moves in steps of 10 ms, so a noted time can be up to 10 ms after the true one.
        // The callers' upper bounds allow for this.
        gTime += 10;
        TChainLights::UpdateLights();
        int k = 0;
        for (const auto& lamp : gChainLightsList) {
            if (lamp->ON && !wasOn[k]) times[k].push_back(gTime);
            wasOn[k] = lamp->ON;
            ++k;
        }
    }
    return times;
}

TEST_F(SharedEffectsTest, LampsChaseInTurnAndRepeatEveryTwoCycles) {
    TChainLights::CreateChain(715, 17, 715, 200, 10, 5);
    TChainLights::CreateChain(691, 218, 602, 235, 5, 10);
    gTime = 5000;
    TChainLights::Go();
    auto times = FlashTimes(600);
    for (int k = 0; k < 17; ++k) {
        ASSERT_GE(times[k].size(), 2u) << k;
        // The first lamp lights one cycle of 1120 ms after Go and each further lamp 80 ms later:
        // lamp 3 is due at 5000 + 1120 + 240 = 6360. It lights again after two cycles, 2240 ms.
        int first = 5000 + 1120 + k * 80;
        EXPECT_GT(times[k][0], first);
        EXPECT_LE(times[k][0], first + 10);
        EXPECT_GT(times[k][1] - times[k][0], 2240) << k;
        EXPECT_LE(times[k][1] - times[k][0], 2250) << k;
    }
}

TEST_F(SharedEffectsTest, StoppedChaseEndsASecondLaterEvenIfRestarted) {
    TChainLights::CreateChain(0, 0, 0, 100, 2, 1);  // 3 lamps, cycle 160 ms
    TChainLights::Go();
    FlashTimes(50);
    TChainLights::Stop();
    const int stop = gTime;
    FlashTimes(50);  // 500 ms: still running
    EXPECT_EQ(gChainLightsRunning, 1);
    // Go during the last second must not lengthen it. The 100 frames that follow reach 1500 ms
    // after Stop, well past the end, and the extra 10 ms allowed below is one frame.
    TChainLights::Go();
    auto times = FlashTimes(100);
    EXPECT_EQ(gChainLightsRunning, 0);
    for (const auto& lamp : times)
        for (int t : lamp) EXPECT_LE(t, stop + 1010);
}

// ---- Clouds ----

TEST_F(SharedEffectsTest, NearCloudGrowsItsShadowOnlyInsideTheBand) {
    gCloudStartX = 0;
    auto cloud = TCloud::Create(-100, 100, 1, 1);
    EXPECT_EQ(cloud->Drawable, 0);
    EXPECT_EQ(cloud->Over, 1);
    EXPECT_GE(cloud->x, -125);
    EXPECT_LE(cloud->x, -75);
    // With no speed of its own, the cloud is inside or outside the band only by the x the test
    // gives it.
    cloud->dx = 0;
    for (int i = 0; i < 10; ++i) TVisuals::UpdateVisuals(1);
    EXPECT_EQ(cloud->shadow_alpha, 0);  // left of the band

    cloud->x = 300;
    int n = 0;
    while (cloud->shadow_alpha < 0.2f && n < 100) {
        TVisuals::UpdateVisuals(1);
        ++n;
    }
    // 0.2 in 40 updates is 0.005 each; the tolerance of 1 covers the rounding of the float sum.
    // The ten updates after it show that the shadow stops at 0.2.
    EXPECT_NEAR(n, 40, 1);
    for (int i = 0; i < 10; ++i) TVisuals::UpdateVisuals(1);
    EXPECT_FLOAT_EQ(cloud->shadow_alpha, 0.2f);

    auto far = TCloud::Create(300, 100, 0, 1);
    for (int i = 0; i < 10; ++i) TVisuals::UpdateVisuals(1);
    EXPECT_EQ(far->shadow_alpha, 0);  // far clouds never have one
}

TEST_F(SharedEffectsTest, CloudDiesPastTheEndOfItsBand) {
    auto cloud = TCloud::Create(0, 100, 0, 0);
    // 0.05 before the end with a step of 0.1, so a single update carries the cloud past it.
    cloud->x = gCloudEndX - 0.05f;
    cloud->dx = 0.1f;
    TVisuals::UpdateVisuals(1);
    EXPECT_FALSE(gVisualsList.Contains(cloud));
}

// ---- Lights ----

TEST_F(SharedEffectsTest, LightBreathesBetweenTwoThirdsAndFullScale) {
    TLight light;
    light.Init2(10, 10, nullptr, 3, 1);
    light.Speed = 0.1f;
    // The lowest value starts at the top of the range and the highest at 0, so both must be found
    // by the updates. Two thirds of the scale 3 is the 2 expected below.
    float lo = 3, hi = 0;
    light.Update(1);
    EXPECT_LT(light.CurrentScale, 3);  // starts by shrinking
    for (int i = 0; i < 200; ++i) {
        light.Update(1);
        lo = std::min(lo, light.CurrentScale);
        hi = std::max(hi, light.CurrentScale);
    }
    EXPECT_NEAR(lo, 2, 0.1f);
    EXPECT_NEAR(hi, 3, 0.1f);
}

TEST_F(SharedEffectsTest, LightFollowsItsBoxAndStaysPutOnceRemoved) {
    auto box = std::make_shared<TLightAnchor>();
    box->RenderX = 120;
    box->RenderY = 80;
    TLight light;
    light.Init(box, gColorCream, 3, 1);
    light.Draw(1);
    EXPECT_EQ(light.x, 120);
    light.Remove();
    // The box still exists and moves on, so the light's x staying at 120 shows that Remove has cut
    // the link. While the link holds, it is Draw that takes over the box's position.
    box->RenderX = 500;
    light.Draw(1);  // no box any more: drawn where it was
    EXPECT_EQ(light.x, 120);
    EXPECT_EQ(light.Color, nullptr);
}

// Over the zooming village, lights are placed and sized by its zoom.
TEST_F(SharedEffectsTest, LightFollowsTheVillageZoom) {
    if (!OpenTestScreen(0, 0, 0)) GTEST_SKIP() << "no display";
    gImageLight = CreateImage(8, 8);
    TPixmapPtr pix = LockImage(gImageLight);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pix->WritePixel(x, y, 0xFFFFFFFF);
    UnlockImage(gImageLight);
    MidHandleImage(gImageLight);
    TGameVillageScope village;
    // Zoom 2 takes the position 100 to 200 and the 8 pixel picture to 16. Centred on its handle,
    // it covers 192 to 207, so 207 is lit, 210 is dark and nothing is left at the unzoomed 100.
    gVillage->Closing_scale = 2;
    TLight light;
    light.Init2(100, 100, nullptr, 1, 0);
    light.Draw(1);
    TPixmapPtr screen = GrabScreen();
    EXPECT_EQ(screen->ReadPixel(100, 100) & 0xFFFFFF, 0u);
    EXPECT_EQ(screen->ReadPixel(200, 200) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(screen->ReadPixel(207, 207) & 0xFFFFFF, 0xFFFFFFu);  // 16 pixels wide at zoom 2
    EXPECT_EQ(screen->ReadPixel(210, 210) & 0xFFFFFF, 0u);
    gImageLight = nullptr;
}

}  // namespace
