// The village's camp fire in the real game: the first visit's night, where
// Ello lights it and it burns on the village picture; the day cycle, which
// lets it smoulder, burn and go out with its flames, smoke and sparks; the
// centre, whose completion puts it out, and the stage's save, which brings
// the fire back when leaving the level undoes the centre; and the zeppelin's
// landing, which gives the snow village its own. The first visit's fire is pictured as
// build/artefacts/player_view/village_camp_fire.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/village_chain.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/message_box.h"
#include "support/frame_steps.h"
#include "support/game_screens_fixture.h"
#include "support/test_env.h"
#include "village/buildings/upgrades.h"
#include "village/effects/camp_fire.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"

namespace {

class camp_fire : public GameScreensTest {
protected:
    // One drawn pass of the main loop; its finished picture.
    static TPixmapPtr DrawnFrame() {
        RunLoopHooks();
        const uint32_t start = BeginFrame(true);
        TPixmapPtr shot = GrabScreen();
        FinishFrame(start, true);
        return shot;
    }
};

TCampFirePtr Fire() { return gVillage ? gVillage->State.CampFire : nullptr; }

bool InVillageList(const std::shared_ptr<TEmitter>& e) {
    return e && gVillage->State.Emitters.Contains(e);
}

// Which of the fire's emitters run: the flames, smoke and sparks of a
// burning fire, the low smoke alone of a smouldering one, none of one out.
void ExpectEmittersOf(const TCampFire& f, int state) {
    SCOPED_TRACE("fire state " + std::to_string(state));
    for (const auto* e : {&f.Body, &f.Body2, &f.Smoke, &f.Smoke2, &f.Sparks, &f.Sparks2}) {
        ASSERT_TRUE(*e) << "every emitter of the fire is made";
        EXPECT_TRUE(InVillageList(*e)) << "the village updates and draws the fire's emitters";
    }
    const bool burning = state == 1, smouldering = state == 2;
    for (const auto* e : {&f.Body, &f.Body2, &f.Smoke, &f.Sparks, &f.Sparks2}) EXPECT_EQ((*e)->Pause, burning ? 0 : 1);
    EXPECT_EQ(f.Smoke2->Pause, smouldering ? 0 : 1);
}

// Bright warm pixels (flames, embers, the glow) in the box above the
// fireplace at village point (x, y) on a picture of the village.
int FirePixels(const TPixmapPtr& pic, float x, float y) {
    const int cx = static_cast<int>(x + gVillage->Scroll_x), cy = static_cast<int>(y);
    int n = 0;
    for (int py = cy - 70; py < cy + 10; ++py)
        for (int px = cx - 30; px < cx + 30; ++px) {
            if (px < 0 || py < 0 || px >= pic->Width() || py >= pic->Height()) continue;
            const uint32_t c = pic->ReadPixel(px, py);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            n += r >= 200 && g >= 90 && b + 60 <= r;
        }
    return n;
}

// The first visit is a frozen night: the fire stands out until Ello reaches
// his place beside it, then burns on the picture with its flames.
TEST_F(camp_fire, EllosFireBurnsThroughTheFirstNight) {
    TVillageChain chain;
    ASSERT_TRUE(chain.Begin());
    const TCampFirePtr fire = Fire();
    ASSERT_TRUE(fire) << "the stage set-up makes the fire while the centre is not built";
    EXPECT_EQ(fire->state, 0);
    ASSERT_TRUE(fire->Image);
    ExpectEmittersOf(*fire, 0);

    TPixmapPtr dark, lit;
    bool sawOut = false;
    {
        TChainVisitStep step(chain, 1, true);
        for (int i = 0; i < 20000 && !step.Done() && !lit; ++i) {
            const bool still = !gVillage->State.Showing;
            // The view has settled and Ello has not yet arrived: the fire is out.
            if (still && fire->state == 0 && !dark) dark = DrawnFrame();
            else LoopFrames(1, false);
            sawOut = sawOut || (still && fire->state == 0);
            // The village has settled before PLAY: the fire burns.
            if (step.PictureNext() && step.PictureNext()->empty()) {
                lit = DrawnFrame();
                CreateDir(ArtefactPath("player_view"), true);
                EXPECT_TRUE(SavePixmapPNG(lit, ArtefactPath("player_view/village_camp_fire.png")));
            }
            if (!lit) step.Step();
        }
    }
    ASSERT_TRUE(sawOut);
    ASSERT_TRUE(dark);
    ASSERT_TRUE(lit) << "the first visit came to PLAY";
    EXPECT_EQ(gVillage->State.Data.DayTime, TVillageMode::NIGHT);
    ASSERT_EQ(Fire(), fire);
    EXPECT_EQ(fire->state, 1) << "Ello lit it";
    ExpectEmittersOf(*fire, 1);
    EXPECT_GT(fire->Body->Particles.Count(), 0) << "the flames burn";
    const int before = FirePixels(dark, fire->x, fire->y), after = FirePixels(lit, fire->x, fire->y);
    std::printf("bright fire pixels: %d out, %d burning\n", before, after);
    EXPECT_GT(after, 150) << "the flames show on the village at night";
    EXPECT_GT(after, 10 * before) << "the fire out shows no flames";
}

// A later stage's day cycle: the fire smoulders in the late morning, is out
// by day and in the early evening, and burns from the late evening through
// the night to the first morning. The village's centre puts it out for good.
TEST_F(camp_fire, TheDayCycleTendsTheFireUntilTheCentreIsBuilt) {
    TVillageStart start;
    start.stage = 13;  // a desert stage without a dialog, the centre not built
    OpenVillageStage(start);
    LoopFrames(2, false);
    const TCampFirePtr fire = Fire();
    ASSERT_TRUE(fire);
    // Ends the phase now running: it runs out while no frame is drawn, and
    // the next drawn frame enters the following one.
    auto endPhase = [&] {
        const int phase = gVillage->State.Data.DayTime, unit = gVillage->DayLength / 12;
        (*clock_)->Advance(static_cast<uint32_t>(unit * (phase == 3 ? 5 : phase == 6 ? 3 : 1)));
        LoopFrames(1, true);
        EXPECT_EQ(gVillage->State.Data.DayTime, phase % 6 + 1);
    };
    // A new stage's fire is made out; the phases set it from the next change on.
    endPhase();
    const int expected[7] = {-1, 1, 2, 0, 0, 1, 1};  // the fire's state in phase n
    for (int step = 0; step < 6; ++step) {
        const int phase = gVillage->State.Data.DayTime;
        ASSERT_GE(phase, 1);
        ASSERT_LE(phase, 6);
        SCOPED_TRACE("phase " + std::to_string(phase));
        EXPECT_EQ(fire->state, expected[phase]);
        LoopFrames(3, false);
        ExpectEmittersOf(*fire, expected[phase]);
        endPhase();
    }

    TUpgradePtr centre;
    for (const TUpgradePtr& u : gUpgradeList)
        if (u->Class == "center") centre = u;
    ASSERT_TRUE(centre);
    centre->BuildFinish();
    EXPECT_FALSE(Fire());
    EXPECT_EQ(fire->Death, 1);
    LoopFrames(200, false);
    for (const auto* e : {&fire->Body, &fire->Body2, &fire->Smoke, &fire->Smoke2, &fire->Sparks, &fire->Sparks2})
        EXPECT_FALSE(*e) << "a dead fire lets its emitters go";
    for (const auto& e : gVillage->State.Emitters) EXPECT_FALSE(e->Death) << "the village drops the dead emitters";
}

// The village square bought at visit 6 replaces the fire ring; leaving the
// level it was bought before (the in-game menu's way to the village, YES)
// undoes it, and the village comes back as saved: the coins, no square, and
// the ring with its fire, tended by the day cycle again.
TEST_F(camp_fire, LeavingTheLevelUndoesTheCentreAndBringsBackTheFire) {
    TVillageChain chain;
    ASSERT_TRUE(chain.BeginAt(6));
    LoopFrames(2, false);
    ASSERT_TRUE(Fire()) << "the stage begins with the ring";
    const int coins = gPlayer->money;
    const TChainVisit visit = chain.PlayVisit(6);
    ASSERT_TRUE(visit.reachedPlay) << visit.stuck;
    ASSERT_FALSE(visit.bought.empty());
    ASSERT_EQ(visit.bought.front(), "square");
    ASSERT_EQ(gVillage->State.Data.Buildings[TVillageMode::CENTER], 1);
    ASSERT_LT(gPlayer->money, coins);

    LoopFrames(200, false);  // the level opens
    gGame->DePress(TGameMenu::Button_TOISLAND_ID);
    LoopFrames(60, false);
    std::shared_ptr<TMessageBox> box;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto b = std::dynamic_pointer_cast<TMessageBox>(w)) box = b;
    ASSERT_TRUE(box) << "the level asks before it is left";
    box->DePress(TMessageBox::Button_1_ID);
    for (int i = 0; i < 600 && !(gVillage->Visible && !gGame->Visible); ++i) LoopFrames(1, false);
    ASSERT_TRUE(gVillage->Visible);
    LoopFrames(2, false);

    EXPECT_EQ(gPlayer->money, coins) << "the coins come back";
    EXPECT_EQ(gVillage->State.Data.Buildings[TVillageMode::CENTER], 0);
    const TUpgradePtr square = TUpgrade::FindUpgrade("square");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->built, 0) << "the square is gone";
    const TCampFirePtr fire = Fire();
    ASSERT_TRUE(fire) << "the ring is back with the square gone";
    EXPECT_TRUE(fire->Image) << "the ring is drawn";
    const int phase = gVillage->State.Data.DayTime;
    ASSERT_GE(phase, 1);
    ASSERT_LE(phase, 6);
    const int expected[7] = {-1, 1, 2, 0, 0, 1, 1};  // the fire's state in phase n
    EXPECT_EQ(fire->state, expected[phase]) << "the day cycle tends it, phase " << phase;
    ExpectEmittersOf(*fire, fire->state);
}

// The zeppelin lands the story in the snow village, whose own fireplace
// glows in the village's frames, the fire out by day.
TEST_F(camp_fire, TheZeppelinLandsBesideTheSnowVillagesFire) {
    TVillageChain chain;
    ASSERT_TRUE(chain.BeginAt(17));
    TCampFirePtr snowFire;
    bool snowPictures = false;
    float glow = -1;
    bool glowMoved = false;
    {
        TChainVisitStep step(chain, 17, false);
        for (int i = 0; i < 40000 && !step.Done(); ++i) {
            LoopFrames(1, i % 50 == 0);
            if (gVillageType == VILLAGE_SNOW && Fire()) {
                if (!snowFire) {
                    snowFire = Fire();
                    snowPictures = snowFire->Image && snowFire->Image3 && !snowFire->Image2;
                }
                if (glow >= 0 && snowFire->alpha != glow) glowMoved = true;
                glow = snowFire->alpha;
            }
            step.Step();
        }
        ASSERT_TRUE(step.Done());
        EXPECT_TRUE(step.Result().stuck.empty()) << step.Result().stuck;
    }
    ASSERT_TRUE(snowFire) << "the landing makes the snow village's fire";
    EXPECT_EQ(snowFire->x, 509);
    EXPECT_EQ(snowFire->y, 373);
    EXPECT_TRUE(snowPictures) << "the snow fireplace with its glow";
    EXPECT_TRUE(glowMoved) << "the village's frames pulse the fireplace's glow";
}

}  // namespace
