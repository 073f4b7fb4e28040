// The trophy pop-up over the village: the picture waits for the story
// dialog, flies to the panel and moves the portal on at its end, once; the
// pop-ups are cleared with the village. And the room's hover by the pixel
// collision layers at the drawn scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../village/village_fixture.h"
#include "framework/core/mouse.h"
#include "frontend/trophies/trophy.h"
#include "frontend/trophies/trophy_popup.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/visuals/effects_widget.h"
#include "shell/visuals/visuals.h"
#include "support/frontend_screens.h"
#include "support/test_screen.h"
#include "village/scenes/portal_effect.h"

namespace {

class trophy_popup : public VillageScreenTest {
protected:
    void SetUp() override {
        VillageScreenTest::SetUp();
        LoadResourcesStartingWith({"trophy_", "dialog_frame_04", "dialog_glow"});
        TTrophy::LoadTrophies();
        // A stage without story at its entry; each case then sets its own.
        Show(13);
        gDialogVillageRequests.clear();
    }
    void TearDown() override {
        ResetTrophyGlobals();
        VillageScreenTest::TearDown();
    }
    // Frames of 18 ms through the widget manager (village, panel, pop-ups).
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            gTime += 18;
            gWidgetManager->Update(1.0f);
        }
    }
    static bool Listed(const TWidgetPtr& w) {
        for (const TWidgetPtr& x : gWidgetManager->WidgetsList)
            if (x == w) return true;
        return false;
    }
    // Frames until the picture has left the widget manager (at most `limit`).
    static bool FlyOut(const TTrophyImagePtr& picture, int limit = 1000) {
        for (int i = 0; i < limit && Listed(picture); ++i) Step();
        return !Listed(picture);
    }
    static int Count1015() {
        int n = 0;
        for (const auto& r : gDialogVillageRequests) n += r.id == 1015 && r.delay == 3000 && r.locked == 0;
        return n;
    }
};

TEST_F(trophy_popup, ThePictureWaitsForTheDialogThenItsFlightMovesTheVillageOnOnce) {
    struct {
        const char* image;
        int stage;
        int portal;        // Portal_state after the flight (it starts at 0)
        bool scene;        // the portal scene starts
        bool panelOut;     // the panel slides out
        bool dialog1015;   // the story's dialog 1015 after the rise
    } const cases[] = {
        {"TROPHY_KEY", 4, 0, false, false, true},
        {"TROPHY_STONE_01", 9, 1, false, false, false},
        {"TROPHY_STONE_02_2", 10, 2, false, false, false},
        {"TROPHY_STONE_03_2", 11, 3, true, true, false},
        {"TROPHY_ENGINE_STONE", 17, 0, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        gGame->Stage = c.stage;
        gVillage->State.Data.Portal_state = 0;
        gVillage->State.UserInputEnable = 1;
        gVillage->Panel->Updater = nullptr;
        gDialogVillageRequests.clear();
        const TTrophyWidgetPtr popup = ShowTrophyWidget(c.image);
        const TTrophyImagePtr picture = popup->Trophy;
        ASSERT_TRUE(picture && picture->image);
        EXPECT_EQ(popup->_x, TTrophyWidget::HIDDEN_X);
        EXPECT_EQ(gTrophyImageShowing, 1);
        Step(500);
        EXPECT_EQ(picture->state, TTrophyImage::SHOWN) << "without skip it waits";
        EXPECT_EQ(popup->_x, TTrophyWidget::SHOWN_X);
        EXPECT_EQ(h.Played("SOUND_BRICK_FALL"), 1);
        EXPECT_EQ(gVillage->State.Data.Portal_state, 0) << "nothing moves on before the flight ends";
        gVillage->Panel->Button_TROPHY->blink = 0;
        ReleaseTrophyWidget(popup);
        ASSERT_TRUE(FlyOut(picture));
        EXPECT_FALSE(Listed(popup)) << "the frame slid out";
        EXPECT_EQ(gTrophyImageShowing, 0);
        EXPECT_EQ(gVillage->State.Data.Portal_state, c.portal);
        EXPECT_EQ(FindListed<TPortalEffect>() != nullptr, c.scene);
        EXPECT_EQ(gVillage->Panel->Updater && gVillage->Panel->Updater->IsHiding(), c.panelOut);
        if (c.stage == 17) { EXPECT_EQ(gVillage->State.UserInputEnable, 0); }
        EXPECT_EQ(Count1015(), c.dialog1015 ? 1 : 0);
        EXPECT_NE(gVillage->Panel->Button_TROPHY->blink, 0) << "TROPHY blinks from the fall on";
        // The portal scene lists a particle layer of its own; the picture's is gone.
        const auto scene = FindListed<TPortalEffect>();
        int strayLayers = 0;
        for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
            if (auto layer = std::dynamic_pointer_cast<TEffectsWidget>(w); layer && !(scene && layer == scene->Effects))
                ++strayLayers;
        EXPECT_EQ(strayLayers, 0) << "the stars' layer went with the picture";
        // A stray update of the ended picture changes nothing more.
        gVillage->State.Data.Portal_state = 0;
        picture->Update(1.0f);
        EXPECT_EQ(gVillage->State.Data.Portal_state, 0);
        TTrophyWidget::Clear();
        if (auto scene = FindListed<TPortalEffect>()) gWidgetManager->RemoveWidget(scene);
        h.ClearRecords();
    }
}

// Hiding the village clears the pop-ups: a picture in mid-flight never
// reaches its end, so the stone it carries does not move the portal later.
TEST_F(trophy_popup, HidingTheVillageClearsAPictureInFlight) {
    gGame->Stage = 10;
    const TTrophyWidgetPtr popup = ShowTrophyWidget("TROPHY_STONE_02_2");
    const TTrophyImagePtr picture = popup->Trophy;
    Step(300);
    ReleaseTrophyWidget(popup);
    for (int i = 0; i < 400 && picture->state != TTrophyImage::FALL; ++i) Step();
    ASSERT_EQ(picture->state, TTrophyImage::FALL);
    gVillage->SetHided(1);
    EXPECT_FALSE(Listed(popup));
    EXPECT_FALSE(Listed(picture));
    EXPECT_FALSE(FindListed<TEffectsWidget>());
    EXPECT_EQ(gTrophyImageShowing, 0);
    for (int i = 0; i < 400; ++i) picture->Update(1.0f);
    EXPECT_EQ(gVillage->State.Data.Portal_state, 0);
}

// The rise asks the frame to slide out on every frame: the one slide starts
// over each time, and nothing piles up meanwhile.
TEST_F(trophy_popup, TheRiseRestartsOneSlideWithoutPilingUp) {
    const TTrophyWidgetPtr popup = ShowTrophyWidget("TROPHY_STONE_01");
    const TTrophyImagePtr picture = popup->Trophy;
    Step(300);
    ReleaseTrophyWidget(popup);
    for (int i = 0; i < 200 && !(picture->state == TTrophyImage::RISE && picture->scale >= 1.1f); ++i) Step();
    ASSERT_EQ(picture->state, TTrophyImage::RISE);
    Step();
    const auto slide = popup->Updater;
    const size_t visuals = gVisualsList.Count();
    const float x0 = popup->_x;
    Step(20);
    ASSERT_EQ(picture->state, TTrophyImage::RISE);
    EXPECT_EQ(popup->Updater, slide);
    EXPECT_TRUE(slide->IsHiding());
    EXPECT_LE(gVisualsList.Count(), visuals);
    // Restarted at its starting speed every frame: 6 pixels a frame.
    EXPECT_NEAR(popup->_x - x0, 20 * 6.0f, 0.5f);
    ASSERT_TRUE(FlyOut(picture));
    EXPECT_FALSE(Listed(popup));
}

// Kept as the game has it: with two pictures up, the first to end its
// flight clears the flag, though the second is still on screen.
TEST_F(trophy_popup, TheFirstPictureToEndClearsTheFlag) {
    const TTrophyWidgetPtr first = ShowTrophyWidget("TROPHY_CLOVER");
    const TTrophyWidgetPtr second = ShowTrophyWidget("TROPHY_MESSAGE");
    ASSERT_NE(first->Trophy, second->Trophy);
    Step(300);
    ReleaseTrophyWidget(first);
    ASSERT_TRUE(FlyOut(first->Trophy));
    EXPECT_TRUE(Listed(second->Trophy));
    EXPECT_EQ(second->Trophy->state, TTrophyImage::SHOWN);
    EXPECT_EQ(gTrophyImageShowing, 0);
}

// ---- hover in the room ----

class trophy_hover : public ::testing::Test {
protected:
    void SetUp() override {
        savedMouse = gMouse;
        gMouse = std::make_shared<TMouse>();
        TTrophy::Clear();
        // Four 40 x 40 squares, drawn from their top-left corner; at the
        // room's scale each covers 28 x 28 pixels.
        const TImagePtr square = SolidImage(40, 40, 0xFFFFFFFF);
        struct {
            const char* name;
            int x, y, enabled, hide, picture;
        } const rows[] = {
            {"first", 100, 100, 1, 0, 1},  {"second", 110, 100, 1, 0, 1}, {"dark", 300, 100, 0, 0, 1},
            {"hidden", 100, 100, 1, 1, 1}, {"bare", 400, 100, 1, 0, 0},
        };
        for (const auto& r : rows) {
            TTrophy::Create(r.name);
            const TTrophyPtr t = gTrophyList.Last();
            t->x = r.x;
            t->y = r.y;
            t->enabled = r.enabled;
            t->hide = r.hide;
            if (r.picture) t->Image = square;
        }
    }
    void TearDown() override {
        ResetTrophyGlobals();
        ResetCollisions(0);
        gMouse = savedMouse;
    }
    static std::string HoverAt(float offsetX, int mx, int my) {
        TTrophy::Draw(offsetX);
        gMouse->x = static_cast<float>(mx);
        gMouse->y = static_cast<float>(my);
        TTrophy::Update(1.0f);
        return gHoveredTrophy ? gHoveredTrophy->name : "";
    }
    std::shared_ptr<TMouse> savedMouse;
};

TEST_F(trophy_hover, OnlyWonShownPicturesAreHoveredTheLaterOneOnTop) {
    struct {
        float offsetX;
        int mx, my;
        const char* hovered;
    } const cases[] = {
        {0, 105, 110, "first"},    // only the first covers x 105 (the hidden one is not drawn)
        {0, 120, 110, "second"},   // both cover it: the one created later
        {0, 135, 110, "second"},
        {0, 140, 110, ""},         // past 110 + 0.7 * 40: the drawn scale counts
        {0, 310, 110, ""},         // a silhouette is never hovered
        {0, 410, 110, ""},         // a trophy without a picture neither
        {50, 105, 110, ""},        // the frame's offset moves every trophy
        {50, 155, 110, "first"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoverAt(c.offsetX, c.mx, c.my), c.hovered) << c.offsetX << " " << c.mx << "," << c.my;
    HoverAt(0, 105, 110);
    HoverAt(0, 500, 500);
    EXPECT_EQ(gHoveredTrophy, nullptr);
    EXPECT_EQ(gPrevHoveredTrophy ? gPrevHoveredTrophy->name : "", "first");
}

// The hovered trophy is drawn at 0.75: its hover area grows with it.
TEST_F(trophy_hover, TheHoveredTrophyIsHitAtItsLargerScale) {
    TTrophy::Get("second")->hide = 1;
    EXPECT_EQ(HoverAt(0, 105, 110), "first");
    EXPECT_EQ(HoverAt(0, 129, 110), "first") << "100 + 0.75 * 40 = 130";
    EXPECT_EQ(HoverAt(0, 129, 110), "first");
    gHoveredTrophy = nullptr;
    EXPECT_EQ(HoverAt(0, 129, 110), "");
}

}  // namespace
