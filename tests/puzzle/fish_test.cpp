// Fish: facing and tilt by direction, the speed-up, the bob phase, the
// band they live in, and that only the water draws them.
#include <cmath>

#include "framework/core/main_loop.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "puzzle/world/fish.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

class FishTest : public ::testing::Test {
protected:
    void SetUp() override {
        SeedTestRandom();
        ResetVisualsGlobals();
    }
    void TearDown() override { ResetVisualsGlobals(); }
};

TEST_F(FishTest, DirectionSetsSpeedFacingAndALevelTilt) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    FrameworkInit();
    TDataSetScope data(LUMO_GAME_DIR);
    ASSERT_TRUE(data.Entered());
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    for (int dir : {1, -1}) {
        auto f = TFish::Create(400, 450, dir);
        EXPECT_EQ(f->Drawable, 0);
        EXPECT_GT(f->dx * static_cast<float>(dir), 0) << dir;
        EXPECT_GE(std::fabs(f->dx), 2.0f);
        EXPECT_LE(std::fabs(f->dx), 3.0f);
        ASSERT_TRUE(f->image);
        EXPECT_EQ(f->image->Mirrored, dir < 0 ? 1 : 0) << dir;
        // Swimming level: the tilt is near 0 both ways (a left swimmer's
        // heading of about 180 turned by 180 more, kept within one turn).
        f->radius = 0;
        f->Update(1);
        const float tilt = std::fmod(f->fall_angle + 360.0f, 360.0f);
        EXPECT_TRUE(tilt < 0.01f || tilt > 359.99f) << dir << " " << f->fall_angle;
    }
}

TEST_F(FishTest, SpeedGrowsOnePixelPerHundredFramesAndThePhaseStaysInATurn) {
    auto f = TFish::Create(-40, 450, 1);
    const float start = f->dx;
    for (int i = 0; i < 100; ++i) {
        f->Update(1);
        EXPECT_GE(f->_angle, 0);
        EXPECT_LE(f->_angle, 360);
        EXPECT_LE(std::fabs(f->dy), f->radius + 1e-6f);
    }
    EXPECT_NEAR(f->dx - start, 1.0f, 1e-3f);
    auto g = TFish::Create(840, 450, -1);
    g->_angle_speed = -7;  // a backwards bob wraps the other way
    for (int i = 0; i < 200; ++i) {
        g->Update(1.5f);
        EXPECT_GE(g->_angle, 0);
        EXPECT_LE(g->_angle, 360);
    }
}

TEST_F(FishTest, DiesOutsideItsBand) {
    struct Case {
        float x, y;
        int dead;
    } cases[] = {{400, 649, 0}, {400, 651, 1}, {851, 400, 1}, {849, 400, 0}, {-51, 400, 1}, {-49, 400, 0}};
    for (const auto& c : cases) {
        auto f = std::make_shared<TFish>();
        f->Init(0, 0, 1);
        f->dx = 0.0f;
        f->radius = 0;
        f->x = c.x;
        f->y = c.y;
        f->dx = 1e-7f;  // hardly moves
        f->Update(1e-6f);
        EXPECT_EQ(f->Death, c.dead) << c.x << "," << c.y;
    }
}

TEST_F(FishTest, OnlyDrawFishesDrawsThem) {
    if (!OpenTestScreen(0, 0, 0)) GTEST_SKIP() << "no display";
    // A fish picture standing in for the strip: a solid white square.
    auto f = TFish::Create(400, 300, 1);
    f->image = std::make_shared<TAnimImage>();
    f->image->Image = SolidImage(40, 40, 0xFFFFFFFFu);
    MidHandleImage(f->image->Image);
    f->image->Frames = 1;
    f->image->FrameWidth = f->image->FrameHeight = 40;
    f->scale = 1;
    f->fall_angle = 0;
    auto lit = [] {
        TPixmapPtr px = GrabScreen();
        return px && Rgb(px, 400, 300) != 0;
    };
    TVisuals::DrawVisuals_Under();
    TVisuals::DrawVisuals();
    TVisuals::DrawVisuals_Over();
    EXPECT_FALSE(lit());
    TFish::DrawFishes();
    EXPECT_TRUE(lit());
}

}  // namespace
