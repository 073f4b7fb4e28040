// The village screen with the game's own wiring (src/app's BindHooks and the
// slots the screen fills when it is made), not slots a test fills itself:
// the building hover test, the building list's Clear, the camp fire at the
// centre's completion and BUILD on a visit's first frame.
#include <algorithm>
#include <iterator>

#include "app/app.h"
#include "framework/widgets/button_widget.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/world/player.h"
#include "shell/shell_hooks.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/effects/camp_fire.h"
#include "village/story/story_hooks.h"
#include "village_fixture.h"

namespace {

class village_wiring : public VillageScreenTest {
protected:
    void SetUp() override {
        VillageScreenTest::SetUp();
        BindHooks();
    }
    void TearDown() override {
        VillageScreenTest::TearDown();
        ResetShellHooks();
        ResetPuzzleHooks();
        ResetStoryHooks();
    }
};

// A fully opaque picture of w x h, kept on the CPU.
TImagePtr Opaque(int w, int h) {
    auto pix = std::make_shared<TPixmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pix->WritePixel(x, y, 0xFFFFFFFF);
    auto img = std::make_shared<TImage>();
    img->width = w;
    img->height = h;
    img->frames.push_back(pix);
    return img;
}

TEST_F(village_wiring, NoBuildingIsHoveredWhileTheVillageSaysNo) {
    Show(5);
    // A shown hut of its own, away from the village's buildings.
    auto hut = std::make_shared<TUpgrade>();
    hut->Class = "hut";
    hut->built = 1;
    hut->Hide = 0;
    hut->x = hut->y = -1000;
    hut->w = hut->h = 10;
    hut->Image = Opaque(10, 10);
    gUpgradeList.AddLast(hut);
    auto villager = gCreatureList && !gCreatureList->IsEmpty() ? gCreatureList->First() : nullptr;
    ASSERT_TRUE(villager);
    auto calm = [] {
        gVillage->State.ParaziteMode = 0;
        gHoveredCreature = nullptr;
        gVillage->State.UserInputEnable = 1;
        gVillage->Scroll_dx = 0;
        if (gVillage->State.UpgradeDialog) gVillage->State.UpgradeDialog->Visible = 0;
    };
    struct {
        const char* why;
        std::function<void()> set;
    } const cases[] = {
        {"a raid runs", [] { gVillage->State.ParaziteMode = 1; }},
        {"a villager is hovered", [&] { gHoveredCreature = villager; }},
        {"the build dialog shows", [] { gVillage->State.UpgradeDialog->Visible = 1; }},
        {"input is off", [] { gVillage->State.UserInputEnable = 0; }},
        {"the view scrolls", [] { gVillage->Scroll_dx = 0.5f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        calm();
        gHoveredUpgrade = nullptr;
        TUpgrade::HoverUpgrade(-995, -995);
        ASSERT_EQ(gHoveredUpgrade, hut) << "hovered when nothing says no";
        gHoveredUpgrade = nullptr;
        c.set();
        TUpgrade::HoverUpgrade(-995, -995);
        EXPECT_EQ(gHoverActive, 0);
        EXPECT_EQ(gHoveredUpgrade, nullptr);
    }
    calm();
}

TEST_F(village_wiring, ClearingTheBuildingListClearsTheVillagesFlags) {
    Show(5);
    std::fill(std::begin(gVillage->State.Data.Buildings), std::end(gVillage->State.Data.Buildings), 1);
    TUpgrade::Clear();
    for (int f = 0; f < UPGRADE_FLAG_COUNT; ++f) EXPECT_EQ(gVillage->State.Data.Buildings[f], 0) << "flag " << f;
}

TEST_F(village_wiring, TheFinishedCentrePutsOutTheScreensCampFire) {
    Show(5);
    const TCampFirePtr fire = gVillage->State.CampFire;
    ASSERT_TRUE(fire) << "the stage set-up lights one while the centre is not built";
    TUpgradePtr centre;
    for (const TUpgradePtr& u : gUpgradeList)
        if (u->Class == "center") centre = u;
    ASSERT_TRUE(centre);
    centre->BuildFinish();
    EXPECT_EQ(fire->Death, 1);
    EXPECT_FALSE(gVillage->State.CampFire);
    Frames(3);
    EXPECT_FALSE(gVillage->State.CampFire) << "the screen keeps no dead fire";
}

// On a visit's first frame BUILD is unlocked and blinks exactly when an
// offer can be paid: one coin short of the cheapest offer it is locked.
TEST_F(village_wiring, BuildOnTheFirstFrameFollowsWhatTheCoinsPay) {
    Show(5);
    int cheapest = 1 << 30;
    for (const TUpgradePtr& u : gVillage->State.UpgradeDialog->AvailUpgrades)
        if (!u->locked) cheapest = std::min(cheapest, u->cost);
    ASSERT_LT(cheapest, 1 << 30) << "stage 5 offers something";
    for (const int coins : {cheapest - 1, cheapest, cheapest - 1}) {
        SCOPED_TRACE(coins);
        gVillage->SetHided(1);
        gPlayer->money = coins;
        Show(5);
        Frames(1);
        const TButtonWidgetPtr build = gVillage->Panel->Button_BUILD;
        ASSERT_TRUE(build);
        EXPECT_EQ(VillageState().Button_BUILD, build);
        const bool affordable = coins >= cheapest;
        EXPECT_EQ(build->locked, affordable ? 0 : 1);
        EXPECT_EQ(build->blink, affordable ? 1 : 0);
    }
}

}  // namespace
