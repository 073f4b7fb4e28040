// The playfield frame drawn from the generated data set, headless: every
// picture it asks for is there, and a screenshot of the frame alone (sky,
// background, panels, rope machine, seesaw, clock, gauge, critical line and
// counters) is saved as build/artefacts/hud_frame.png.
#include <memory>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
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
#include "support/test_env.h"
#include "support/test_screen.h"
#include "village/village_mode.h"

namespace {

class HudFrame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
        if (!OpenTestScreen(40, 40, 40)) GTEST_SKIP() << "no display";
        scope_ = std::make_unique<TDataSetScope>(LUMO_GAME_DIR);
        ASSERT_TRUE(scope_->Entered());
        SeedTestRandom(5);
        gTime = 2000000;
        InstallEffectLoader();
        InstallBMFontLoader();
        LoadResourceDescriptions("res.xml");
        gResManager->LoadScope("Init");
        GetInitResources();
        gParticleImage = gResManager->GetImage("IMAGE_FLASH");
        ResetVisualsGlobals();
        gGame = std::make_shared<TGame>();
        gPlayer = std::make_shared<TPlayer>();
        gWorld = std::make_shared<TWorld>();
        gRedLine = std::make_shared<TRedLine>();
        gThermometer = std::make_shared<TThermometer>();
        gInGameInterface = std::make_shared<TInGameInterface>();
        gVillageType = 1;
    }
    void TearDown() override {
        ResetVisualsGlobals();
        gParticleImage = nullptr;
        gGameInterface = nullptr;
        gInGameInterface = nullptr;
        gRedLine = nullptr;
        gThermometer = nullptr;
        gWorld = nullptr;
        gPlayer = nullptr;
        gGame = nullptr;
        gVillageType = 0;
        ResetResourceBinding();
        scope_.reset();
    }
    std::unique_ptr<TDataSetScope> scope_;
};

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
