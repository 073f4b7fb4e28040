// The playfield frame drawn from the generated data set, headless: every
// picture it asks for is there, and a screenshot of the frame alone (sky,
// background, panels, rope machine, seesaw, clock, gauge, critical line and
// counters) is saved as build/artefacts/hud_frame.png. The player's view of
// the score plate, the clock, the critical line and the gauge is measured
// and saved under build/artefacts/player_view/.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/effects/sector_image.h"
#include "framework/effects/anim_image.h"
#include "framework/text/bmfont.h"
#include "framework/resources/res_index.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"
#include "support/puzzle_harness.h"
#include "support/test_env.h"
#include "support/test_screen.h"
#include "village/screen/village_screen.h"

namespace {

// The part (x, y, w, h) of a screenshot.
TPixmapPtr Crop(const TPixmapPtr& shot, int x, int y, int w, int h) {
    TPixmapPtr out = CreatePixmap(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out->WritePixel(i, j, shot->ReadPixel(x + i, y + j));
    return out;
}

void SaveView(const TPixmapPtr& pic, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(ArtefactPath("player_view"), ec);
    EXPECT_TRUE(SavePixmapPNG(pic, ArtefactPath("player_view/" + name)));
}

// The rectangle holding every pixel that differs from black; w 0 when none.
struct TBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < 0; }
};
TBox LitBox(const TPixmapPtr& px, int x, int y, int w, int h) {
    TBox b;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (Rgb(px, i, j) != 0) {
                b.x0 = std::min(b.x0, i);
                b.y0 = std::min(b.y0, j);
                b.x1 = std::max(b.x1, i);
                b.y1 = std::max(b.y1, j);
            }
    return b;
}

class HudFrame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
        if (!OpenTestScreen(40, 40, 40)) GTEST_SKIP() << "no display";
        scope_ = std::make_unique<TDataSetScope>(LUMO_GAME_DIR);
        ASSERT_TRUE(scope_->Entered());
        SeedTestRandom(5);
        gTime = 2000000;
        OpenPuzzleHud();
    }
    void TearDown() override {
        ClosePuzzleHud();
        scope_.reset();
    }
    // Everything the puzzle screen draws around the playfield, in its order.
    void DrawFrame() {
        SetClsColor(0, 0, 0);
        Cls();
        for (int layer : {-2, -1, 0, 1, 2}) gInGameInterface->Draw(layer);
        gThermometer->Draw();
        gInGameInterface->Draw(3);
        gGameInterface->Draw();
    }
    // A level under way with the interface's counters in place.
    void StartRound(int stage, int scores, int money) {
        SetClsColor(0, 0, 0);
        gInGameInterface->Load();
        gGame->Level = stage;
        gGame->Stage = stage;
        gInGameInterface->SetVillage();
        gPlayer->scores = scores;
        gPlayer->money = money;
        gWorld->CriticalLine = 150;
        gWorld->CreaturesToRelease = 20;
        gGameInterface = std::make_shared<TGameInterface>();
        gGameInterface->AddedToManager();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            gTime += 18;
            TVisuals::UpdateVisuals(1.0f);
            gInGameInterface->Update(1.0f);
            gThermometer->Update(1.0f);
            gGameInterface->Update(1.0f);
        }
    }
    std::unique_ptr<TDataSetScope> scope_;
};

// The clock's centre and the outer edge of its dial's rim.
constexpr int kClockX = 91, kClockY = 216;
constexpr double kDialRadius = 38;
// The plate behind the three numbers, as drawn.
constexpr int kPlateX0 = 25, kPlateY0 = 76, kPlateX1 = 185, kPlateY1 = 178;

TEST_F(HudFrame, ScorePlateHoldsItsNumbersClearOfGearsAndClock) {
    for (int stage : {1, 31}) {
        SCOPED_TRACE(stage);
        StartRound(stage, stage == 1 ? 0 : 48350, stage == 1 ? 0 : 1275);
        Run(2);
        DrawFrame();
        TPixmapPtr shot = GrabScreen();
        ASSERT_TRUE(shot);
        SaveView(Crop(shot, 0, 40, 220, 200), stage == 1 ? "score_plate_stage01.png" : "score_plate_stage31.png");

        // The numbers alone: their ink lies on the plate's face.
        Cls();
        gGameInterface->Draw();
        TPixmapPtr digits = GrabScreen();
        TBox ink = LitBox(digits, 0, 0, 300, 300);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.x0, kPlateX0 + 40);  // right of the icons
        EXPECT_LE(ink.x1, kPlateX1 - 6);
        EXPECT_GE(ink.y0, kPlateY0 + 6);
        EXPECT_LE(ink.y1, kPlateY1 - 6);
    }
    // The gear strip drawn above the plate keeps out of it, in every frame.
    TAnimImagePtr gears = gInGameInterface->Gears;
    for (int f = 0; f < gears->Frames; ++f) {
        Cls();
        DrawImage(gears->Image, 42, 0, f);
        TBox b = LitBox(GrabScreen(), 0, 0, 300, 300);
        EXPECT_LT(b.y1, kPlateY0) << "frame " << f;
    }
    // The plate ends above the clock's dial.
    Cls();
    DrawImage(gInGameInterface->LevelScore, kPlateX0, 91);
    TBox plate = LitBox(GrabScreen(), 0, 0, 300, 300);
    EXPECT_EQ(plate.y0, kPlateY0);
    EXPECT_LE(plate.y1, kClockY - kDialRadius);
}

TEST_F(HudFrame, ClockShadowStaysInsideTheDialAtEveryFraction) {
    StartRound(1, 0, 0);
    Run(2);
    struct Case {
        int degrees;
        const char* picture;
    } cases[] = {{0, "clock_000.png"}, {180, "clock_050.png"}, {360, "clock_100.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        TSectorImagePtr shadow = gInGameInterface->ClockShadow;
        shadow->SetDrawSector(c.degrees, 0);
        Cls();
        shadow->Draw();
        TPixmapPtr px = GrabScreen();
        int outside = 0, inside = 0;
        for (int y = kClockY - 70; y <= kClockY + 70; ++y)
            for (int x = kClockX - 70; x <= kClockX + 70; ++x) {
                if (Rgb(px, x, y) == 0) continue;
                const double d = std::hypot(x + 0.5 - kClockX, y + 0.5 - kClockY);
                (d > kDialRadius ? outside : inside)++;
            }
        EXPECT_EQ(outside, 0);
        if (c.degrees == 0) EXPECT_EQ(inside, 0);
        else EXPECT_GT(inside, c.degrees * 6);
        DrawFrame();
        SaveView(Crop(GrabScreen(), kClockX - 80, kClockY - 80, 160, 160), c.picture);
    }
}

TEST_F(HudFrame, CriticalLineIsRedAndEndsInsideThePit) {
    StartRound(1, 0, 0);
    gRedLine->Start(0);
    Run(160);
    ASSERT_EQ(gRedLine->state, 3);
    DrawFrame();
    TPixmapPtr shot = GrabScreen();
    SaveView(Crop(shot, 150, 100, 480, 120), "critical_line.png");
    const int y = gWorld->CriticalLine - static_cast<int>(gRedLine->currentY) + 9 + 8;
    const int half = gRedLine->Length / 2;
    const int left = static_cast<int>(gRedLine->currentX) + 9 - half, right = left + gRedLine->Length;
    EXPECT_GE(left, 176);  // the left panel's edge
    EXPECT_LE(right, 592);  // the right panel's edge
    for (int x = left + 40; x < right - 40; x += 37) {
        const uint32_t c = shot->ReadPixel(x, y);
        const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        EXPECT_GT(r, 180) << x;
        EXPECT_LT(g, r / 2) << x;
        EXPECT_LT(b, r / 2) << x;
    }
}

TEST_F(HudFrame, GaugeFillsItsTubeAndReachesTheTopOnlyWithTheLastBox) {
    StartRound(1, 0, 0);
    gThermometer->Effect = nullptr;  // the bubbles are not the fill
    const int tubeX0 = gThermometer->x + 9, tubeX1 = gThermometer->x + 31;
    const int topRow = gThermometer->lowy - 309;
    for (int released : {19, 20}) {
        SCOPED_TRACE(released);
        gPlayer->ReleasedCreatures = static_cast<float>(released);
        gThermometer->CurValue = static_cast<float>(released);
        Run(1);
        gThermometer->Effect = nullptr;
        Cls();
        gThermometer->Draw();
        TPixmapPtr px = GrabScreen();
        TBox fill = LitBox(px, 560, 0, 240, 600);
        ASSERT_FALSE(fill.Empty());
        EXPECT_GE(fill.x0, tubeX0);
        EXPECT_LE(fill.x1, tubeX1);
        EXPECT_GE(fill.y0, topRow);
        EXPECT_LE(fill.y1, gThermometer->lowy - 1);
        // The top row of the tube: lit only when the last box is cleared.
        const int midX = (tubeX0 + tubeX1) / 2;
        EXPECT_EQ(Rgb(px, midX, topRow + 1) != 0, released == 20);
        EXPECT_EQ(Rgb(px, midX, topRow + 12) != 0, released == 20);
        if (released == 20) {
            DrawFrame();
            SaveView(Crop(GrabScreen(), 620, 200, 140, 400), "gauge_full.png");
        }
    }
}

TEST_F(HudFrame, EveryPictureIsThereAndTheFrameDraws) {
    TInGameInterface& frame = *gInGameInterface;
    frame.Load();
    gGame->Level = 3;
    gGame->Stage = 2;
    frame.SetVillage();
    for (const TImagePtr& img : {frame.LeftPanel, frame.RightPanel, frame.RightPanelBack, frame.LevelScore,
                                 frame.Body, frame.Platform, frame.BigWheel, frame.Wheel, frame.ClockPip,
                                 frame.ClockArrow, frame.ClockCap, frame.Back, frame.Sky, frame.SwingTop->Top,
                                 frame.SwingTop->c1, frame.SwingTop->c1b, frame.SwingTop->c2, frame.SwingTop->c2b,
                                 gRedLine->Ray, gImageTruba, gImageStone, gImageProgressbarFull,
                                 gImageProgressbarTop, gImageProgressbarHolders})
        EXPECT_TRUE(img);
    ASSERT_TRUE(frame.ClockShadow && frame.ClockShadow->image);
    ASSERT_TRUE(frame.Gears && frame.RightGears && frame.Rope && gRedLine->Pimpo);
    EXPECT_GE(frame.RightGears->Frames, frame.Gears->Frames);  // drawn with the left strip's frame
    EXPECT_GT(frame.Rope->Frames, 1);
    EXPECT_GT(gRedLine->Pimpo->Frames, 0);
    ASSERT_TRUE(gFontScores && gFontHelp && gEffectBubble && gEffectDust);

    // A level under way: the claw moving, a few creatures released, the
    // line open, a third of the clock gone.
    gPlayer->scores = 12450;
    gPlayer->money = 320;
    gWorld->CriticalLine = 150;
    gWorld->CreaturesToRelease = 20;
    gPlayer->ReleasedCreatures = 9;
    gGameInterface = std::make_shared<TGameInterface>();
    gGameInterface->AddedToManager();
    gRedLine->Start(0);
    gPlayer->speed = 6;
    for (int i = 0; i < 160; ++i) {
        gTime += 18;
        TVisuals::UpdateVisuals(1.0f);
        frame.Update(1.0f);
        gThermometer->Update(1.0f);
        gGameInterface->Update(1.0f);
    }
    EXPECT_EQ(gRedLine->state, 3);
    frame.ClockShadow->SetDrawSector(0, 120);

    Cls();
    for (int layer : {-2, -1, 0, 1, 2}) frame.Draw(layer);
    gThermometer->Draw();
    frame.Draw(3);
    gGameInterface->Draw();
    TPixmapPtr shot = GrabScreen();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(SaveScreenPNG(ArtefactPath("hud_frame.png")));
    // The sky and background cover the screen; the panels sit on both sides.
    EXPECT_NE(Rgb(shot, 400, 300), 0x282828u);
    EXPECT_NE(Rgb(shot, 20, 20), 0x282828u);
    EXPECT_NE(Rgb(shot, 780, 580), 0x282828u);

    // The Relaxed mode caps the clock.
    gGame->GameMode = TGame::RELAXED;
    frame.Draw(2);
}

}  // namespace
