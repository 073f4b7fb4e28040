// The puzzle screen of a level with clouds, drawn from the generated data
// set frame after frame: with the scenery, the level's back pictures and the
// frame's back layer kept composed, every frame matches the same frame drawn
// directly (within two steps per channel, as kept stretched clouds bake
// their alpha in), and the canvas is redrawn only where something moved, the
// waving palm on the back layer included, and a shaking screen moves the
// canvas along instead of drawing it anew.
// The last composed frame is saved as build/artefacts/scenery_level.png.
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/main_loop.h"
#include "framework/effects/poly_anim.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/text/bmfont.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/backdrop.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/level/world_image.h"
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

class SceneryLevel : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated data set";
        if (!OpenTestScreen(0, 0, 0)) GTEST_SKIP() << "no display";
        if (!DrawsOnWholePixels()) GTEST_SKIP() << "not the software renderer";
        scope_ = std::make_unique<TDataSetScope>(LUMO_GAME_DIR);
        ASSERT_TRUE(scope_->Entered());
        SeedTestRandom(11);
        gTime = 2000000;
        OpenPuzzleHud();
        gInGameInterface->Load();
        gGame->Level = 25;  // the evil background: a window of sky with clouds
        gGame->Stage = 25;
        gInGameInterface->SetVillage();
        gGameInterface = std::make_shared<TGameInterface>();
        gGameInterface->AddedToManager();
        // The waving palm on the back layer and the grass in front.
        TPolyAnim::Load("data/img/levels/desert/polyanim_ingame.xml");
    }
    void TearDown() override {
        SetComposedScenery(true);
        SetScaledCopies(true);
        ResetPuzzleScenery();
        ResetWorldImageGlobals();
        TPolyAnim::ClearPoly();
        ClosePuzzleHud();
        scope_.reset();
    }
    // A level picture on the back layer.
    TWorldImagePtr BackPicture(const char* id, float x, float y, float alpha) {
        auto img = std::make_shared<TWorldImage>();
        img->Image = gResManager->GetImage(id);
        img->x = x;
        img->y = y;
        img->scale = 1;
        img->alpha = alpha;
        gWorldImageList.AddLast(img);
        return img;
    }
    // The puzzle screen without the boxes: the world, then what lies over it.
    TPixmapPtr Shot(bool composed) {
        SetComposedScenery(composed);
        SetScaledCopies(composed);
        SetClsColor(0, 0, 0);
        Cls();
        gWorld->Draw();
        gWorld->DrawOver();
        return GrabScreen();
    }
    std::unique_ptr<TDataSetScope> scope_;
};

TEST_F(SceneryLevel, ComposedFramesMatchDirectOnesWithCloudsAndBackPictures) {
    BackPicture("IMAGE_STONE", 300, 420, 0.7f);
    TWorldImagePtr drifting = BackPicture("IMAGE_STONE", 200, 300, 1);
    // The screen shakes by whole pixels for a while, as when a heavy box lands.
    const int shake[][2] = {{0, 0}, {3, -3}, {-2, 2}, {5, -4}, {-5, 5}, {1, -1}, {1, -1}, {0, 2}};
    int64_t redrawn = 0;
    int composedFrames = 0, wholeWhileShaking = 0;
    for (int frame = 0; frame < 80; ++frame) {
        SCOPED_TRACE(frame);
        gTime += 18;
        TVisuals::UpdateVisuals(1.0f);
        gInGameInterface->Update(1.0f);
        // The picture drifts by fractions of a pixel; for a while it is hidden.
        drifting->x += 0.37f;
        drifting->hided = frame >= 30 && frame < 40;
        const bool shaking = frame >= 50 && frame < 58;
        if (shaking) SetOrigin(static_cast<float>(shake[frame - 50][0]), static_cast<float>(shake[frame - 50][1]));
        TPixmapPtr direct = Shot(false);
        TPixmapPtr composed = Shot(true);
        SetOrigin(0, 0);
        if (PuzzleScenery().LastComposed()) ++composedFrames;
        for (const TScreenBox& b : PuzzleScenery().LastRedrawn())
            if (shaking && b.w == 800 && b.h == 600) ++wholeWhileShaking;
        ASSERT_LE(MaxChannelDiff(direct, composed), 2);
        if (frame > 0) {
            for (const TScreenBox& b : PuzzleScenery().LastRedrawn()) redrawn += static_cast<int64_t>(b.w) * b.h;
        }
        if (frame == 79) {
            EXPECT_TRUE(SaveScreenPNG(ArtefactPath("scenery_level.png")));
        }
        Flip();
    }
    // The back pictures and the frame's back layer are recorded like the
    // clouds: every frame is composed, and only what moved is redrawn (the
    // clouds crossing pixels and the palm take about a quarter of the screen
    // a frame).
    EXPECT_EQ(composedFrames, 80);
    EXPECT_EQ(wholeWhileShaking, 0);  // the canvas moved along with the shake
    EXPECT_LT(redrawn / 79, 800 * 600 / 3);
}

}  // namespace
