// A picture of a water level: the surface with fish under it and a trolley
// standing at its stop.
#include <gtest/gtest.h>

#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "platform/stream.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/thermometer.h"
#include "puzzle/puzzle_globals.h"
#include "puzzle/world/fish.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/water.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"
#include "support/test_env.h"
#include "support/test_screen.h"

// Builds a small water level by hand, runs it until fish exist and the trolley has stopped, then
// draws it and saves a screenshot. The two loops advance gTime themselves, because spawning and
// movement are stepped by the test and not by a main loop. The world, game and thermometer are
// created before the trolley and water that run among them, and are dropped again before the
// globals are reset.
TEST(WaterLevelPicture, FishUnderTheSurfaceAndATrolleyAtItsStop) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TDataSetScope data(LUMO_GAME_DIR);
    ASSERT_TRUE(OpenTestScreen(120, 170, 210));
    InstallBMFontLoader();
    InstallEffectLoader();
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    GetInitResources();
    ResetPuzzleGlobals();
    ResetVisualsGlobals();
    SeedTestRandom();
    gTime = 100000;
    gGame = std::make_shared<TGame>();
    gWorld = std::make_shared<TWorld>();
    gThermometer = std::make_shared<TThermometer>();

    const std::string trolleys = "<trolleys>\n  <trolley id=\"1\" time=\"60000\"/>\n</trolleys>\n";
    TTrolley::LoadTrolley(CreateMemoryStream(std::vector<uint8_t>(trolleys.begin(), trolleys.end())));
    TTrolley::Reset();
    TBlockPtr riding = TBlock::Create(400, 300, 0, 0);
    gCurrentTrolley->AddBlock(riding);

    // Sixteen steps of 29 from x 156 give 17 surface points, the last at 156 + 16 * 29 = 620.
    TWaterPtr water = TWater::Create(TWater::WaterArray(156, 29, 16), 430);
    gWorld->Water = water;
    int fish = 0;
    // The condition itself adds up the fish made. A call may yield none, so the clock moves 100 ms
    // per failed try, and the loop ends at four fish or after 400 tries.
    for (int i = 0; i < 400 && (fish += water->MakeFish(1)) < 4; ++i) gTime += 100;
    ASSERT_GT(fish, 0);
    // The bound of 400 frames at 18 ms keeps a trolley that never arrives from hanging the test;
    // the assertion after the loop reports it.
    for (int i = 0; i < 400 && gCurrentTrolley->state != TTrolley::STANDING; ++i) {
        TVisuals::UpdateVisuals(1);
        TTrolley::UpdateTrolley(1);
        water->Update(1);
        gTime += 18;
    }
    ASSERT_EQ(gCurrentTrolley->state, TTrolley::STANDING);

    Cls();
    // The order matters: the water is painted over the trolley's back and under its front.
    TTrolley::DrawTrolleyBack();
    water->Draw();
    TTrolley::DrawTrolleyFront();
    TPixmapPtr screen = GrabScreen();
    ASSERT_TRUE(screen);
    SaveScreenPNG(ArtefactPath("water_level.png"));
    // 0x78AAD2 is the 120, 170, 210 the screen was opened with, so another colour at a fish's
    // position means something was drawn there. Fish outside the screen's width are passed over
    // before the pixel is read.
    int fishSeen = 0;
    for (const TVisualsPtr& v : gVisualsList)
        if (auto f = std::dynamic_pointer_cast<TFish>(v))
            if (f->x > 0 && f->x < kScreenW && Rgb(screen, static_cast<int>(f->x), static_cast<int>(f->y)) != 0x78AAD2u)
                ++fishSeen;
    EXPECT_GT(fishSeen, 0);

    gThermometer = nullptr;
    gWorld = nullptr;
    gGame = nullptr;
    ResetPuzzleGlobals();
    ResetVisualsGlobals();
}
