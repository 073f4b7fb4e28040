// A wall level as the player sees it: the brick wall with burst and damaged
// bricks, a worn obstacle, boxes, and the claw's ray firing down onto the
// pile. Saved as build/artefacts/wall_ray.png.
#include <string>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/text/bmfont.h"
#include "platform/files.h"
#include "puzzle/blocks/block.h"
#include "puzzle/level/world_image.h"
#include "puzzle/puzzle_globals.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/player.h"
#include "puzzle/world/ray.h"
#include "puzzle/world/world.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"
#include "support/test_claw.h"
#include "support/test_env.h"
#include "support/test_screen.h"
#include "village/screen/village_screen.h"

namespace {

// Pixels of the column x, rows y0..y1, bright enough to be the beam.
int BrightPixels(const TPixmapPtr& shot, int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        uint32_t p = shot->ReadPixel(x, y);
        if (((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200) ++n;
    }
    return n;
}

TEST(WallPicture, TheRayFiresOverTheBrickWall) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    if (!OpenTestScreen()) GTEST_SKIP() << "no display";
    CreateDir(LUMO_ARTEFACTS, true);
    TDataSetScope scope(LUMO_GAME_DIR);
    InstallBMFontLoader();
    InstallEffectLoader();
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    SeedTestRandom(7);
    ResetPuzzleGlobals();
    gTime = 2000000;
    gVillageType = 1;

    gWorld = std::make_shared<TWorld>();
    gWorld->Physics = std::make_shared<TPhysEngine>();
    TPhysEngine* e = gWorld->Physics.get();
    gPlayer = std::make_shared<TPlayer>();
    auto claw = MakeBareClaw(e, 400, 40);
    gPlayer->Handle = claw;

    // The wall with a burst brick, a falling one and a few worn ones.
    std::string text = "<bricks>\n <node x=\"2\" y=\"7\" hp=\"40\" empty=\"1\"/>\n"
                       " <node x=\"5\" y=\"6\" hp=\"20\" empty=\"0\"/>\n"
                       " <node x=\"6\" y=\"7\" hp=\"10\" empty=\"0\"/>\n</bricks>\n";
    TBrick::Load(CreateMemoryStream(std::vector<uint8_t>(text.begin(), text.end())));
    TBrick::Hit(185 + 4 * 48 + 24, 210 + 5 * 48 + 24, 40);
    TBrick::UpdateBricks(1);

    // A slab obstacle the beam has worn down, on the left.
    TPhysStaticPtr slab = TPhysEngine_Static::Create(110, 330, 270, 330, 0.1f, 1, 1, e);
    slab->obstacle = 1;
    auto pic = TWorldImage::Create("data/img/levels/desert/obstacle_slab.png", 110, 306);
    ASSERT_TRUE(pic);
    pic->obstacle = 1;
    pic->layer = 1;
    TObstacle::Load();
    TObstaclePtr o = TObstacle::Search(1);
    ASSERT_TRUE(o && o->Anim);
    o->hp = 5;
    pic->hided = 1;

    // A little pile under the claw.
    TBlock::Init();
    const float pile[][2] = {{400, 560}, {336, 560}, {464, 560}, {368, 500}, {432, 500}, {400, 440}};
    for (const auto& p : pile) {
        TBlockPtr b = TBlock::Create(p[0], p[1], 0, 0);
        b->Group->Position(p[0], p[1], 1);
        b->Released = 1;
    }

    claw->Ray = TRay::Create();
    TRayPtr ray = claw->Ray;
    ray->state = 1;
    for (int i = 0; i < 120 && ray->state != 2; ++i) {
        gTime += 18;
        ray->Update(1);
    }
    ASSERT_EQ(ray->state, 2);
    for (int i = 0; i < 12; ++i) {
        gTime += 18;
        ray->Update(1);
        TVisuals::UpdateVisuals(1);
    }

    Cls();
    if (TImagePtr back = gResManager->GetImage("IMAGE_BACK")) DrawImage(back, 0, 0, 0);
    TBrick::DrawBricks();
    TWorldImage::Draw(1);
    TBlock::DrawBlocks();
    TElectro::DrawElectro();
    TVisuals::DrawVisuals();
    // The claw body as it hangs while it holds the ray, then the emitter.
    if (TImagePtr hover = gResManager->GetImage("IMAGE_HOVER")) DrawImage(hover, 400, 40 - 15, 0);
    ray->Draw();
    TPixmapPtr shot = GrabScreen();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(SaveScreenPNG(ArtefactPath("wall_ray.png")));
    // The beam runs down from the emitter to the top box; the burst cell
    // shows the background.
    EXPECT_GT(BrightPixels(shot, 400, 160, 400), 40);

    TElectro::Clear();
    ResetPuzzleGlobals();
    gPlayer = std::make_shared<TPlayer>();
    gWorld = std::make_shared<TWorld>();
}

}  // namespace
