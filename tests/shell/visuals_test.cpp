/*
 * Checks the global list of visual effects and the fades that cover the screen. Probes put on the
 * list write their updates and draws to one shared log, which shows the order of a pass, who is
 * dropped and which layer draws an entry. The fade tests step it by hand and compare its alpha
 * exactly, because code waiting for a fade does the same. The last test joins both sides: a screen
 * change starts the global fade, and the new screen appears when the frame that turned black ends.
 */
#include "framework/core/screen_size.h"
#include "shell/visuals/visuals.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "app/app_reset.h"
#include "shell/visuals/chain_lights.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/impulse.h"
#include "support/test_screen.h"

namespace {

// Records its updates and draws in one shared log; runs an optional action
// inside its update.
class TProbe : public TVisuals {
public:
    // The log is held by reference, so it has to outlive every use of the probe.
    TProbe(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    std::function<void(TProbe&)> onUpdate;
    int Update(float) override {
        // The line is written before the action runs, so the log shows the update even if the
        // action kills the probe or changes the list.
        log_.push_back("update " + name_);
        if (onUpdate) onUpdate(*this);
        return 0;
    }
    int Draw() override {
        log_.push_back("draw " + name_);
        return 0;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class VisualsTest : public ::testing::Test {
protected:
    // After the reset the list holds nothing but the global fade, which the counts in the tests
    // include.
    void SetUp() override { ResetAllGlobals(); }

    // The probe goes to the end of the list, so the order of creation is the order of updates.
    std::shared_ptr<TProbe> Probe(const std::string& name) {
        return AddVisual(std::make_shared<TProbe>(name, log));
    }
    std::vector<std::string> log;
};

TEST_F(VisualsTest, GlobalFadeIsTheFirstAndConstantEntry) {
    ASSERT_EQ(gVisualsList.Count(), 1u);
    EXPECT_EQ(gVisualsList.First(), gFade);
    EXPECT_EQ(gFade->Constant, 1);
    EXPECT_EQ(gFade->Over, 0);
    EXPECT_FLOAT_EQ(gFade->alpha, 0);
}

TEST_F(VisualsTest, WalkUpdatesAppendedEntriesAndDropsTheDeadInTheSamePass) {
    auto a = Probe("a");
    auto b = Probe("b");
    auto c = Probe("c");
    // Three changes to the list happen during one walk: a dies in its own update, a new probe is
    // appended, and b removes c, which stands behind it. The walk must go on from each of them
    // without losing its place.
    a->onUpdate = [&](TProbe& self) {
        self.Death = 1;
        Probe("new");  // created inside an update: reached in this walk
    };
    b->onUpdate = [&](TProbe&) { gVisualsList.Remove(c); };  // c is not reached
    TVisuals::UpdateVisuals(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update a", "update b", "update new"}));
    EXPECT_FALSE(gVisualsList.Contains(a));
    EXPECT_EQ(gVisualsList.Count(), 3u);  // the fade, b and the new one

    log.clear();
    TVisuals::DrawVisuals();
    EXPECT_EQ(log, (std::vector<std::string>{"draw b", "draw new"}));
}

TEST_F(VisualsTest, DeathSetFromOutsideGetsOneMoreUpdate) {
    auto a = Probe("a");
    // The walk looks at Death after the update and not before it, so an entry that is already dead
    // is updated once more and then dropped.
    a->Death = 1;
    TVisuals::UpdateVisuals(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update a"}));
    EXPECT_FALSE(gVisualsList.Contains(a));
}

TEST_F(VisualsTest, EachLayerDrawsOnlyItsOwnDrawableEntries) {
    // Under and Over exclude each other: an entry with both set is drawn by no layer. Drawable 0
    // turns drawing off whatever the layer.
    struct Case {
        int under, over, drawable;
        const char* layer;  // the one function that draws it, or ""
    };
    const Case cases[] = {
        {0, 0, 1, "normal"}, {1, 0, 1, "under"}, {0, 1, 1, "over"},
        {1, 1, 1, ""},       {0, 0, 0, ""},      {0, 1, 0, ""},
    };
    for (const Case& c : cases) {
        // Removes the probe of the case before, which would otherwise still be on the list and
        // write to the log.
        ResetAllGlobals();
        log.clear();
        auto p = Probe("p");
        p->Under = c.under;
        p->Over = c.over;
        p->Drawable = c.drawable;
        // The names are joined, so an entry drawn by two layers gives "undernormal" and fails, as
        // does one drawn by none where a layer is expected.
        std::string drawn;
        TVisuals::DrawVisuals_Under();
        if (!log.empty()) drawn += "under";
        log.clear();
        TVisuals::DrawVisuals();
        if (!log.empty()) drawn += "normal";
        log.clear();
        TVisuals::DrawVisuals_Over();
        if (!log.empty()) drawn += "over";
        EXPECT_EQ(drawn, c.layer) << "under " << c.under << " over " << c.over << " drawable " << c.drawable;
    }
}

TEST_F(VisualsTest, ClearKeepsConstantsEmptiesArcsAndLampsAndUnshakesTheScreen) {
    auto keep = Probe("keep");
    keep->Constant = 1;
    Probe("drop");
    // Arcs, lamps and the shake each leave state outside the visuals list, so clearing that list
    // alone would not be enough.
    auto arc = TElectro::Create(0, 0, 100, 0, 4);
    TChainLights::CreateChain(0, 0, 0, 100, 4, 1);
    TScreenShake::CreateScreenShake(6, 0.5f);
    TVisuals::UpdateVisuals(1);
    // The shake must really have moved the screen, or the zero offsets checked below would prove
    // nothing.
    ASSERT_NE(gWidgetOffsetX, 0);

    TVisuals::ClearVisuals();
    EXPECT_EQ(gVisualsList.ToVector(), (std::vector<TVisualsPtr>{gFade, keep}));
    EXPECT_TRUE(gElectroList.IsEmpty());
    EXPECT_TRUE(arc->Vertices.IsEmpty());
    EXPECT_TRUE(gChainLightsList.IsEmpty());
    EXPECT_EQ(gWidgetOffsetX, 0);
    EXPECT_EQ(gWidgetOffsetY, 0);
}

// The callers' end test is exact equality, so the clamps must land exactly.
TEST_F(VisualsTest, FadeReachesItsEndExactlyOnTheExpectedUpdate) {
    // The number of updates is the distance divided by the speed, rounded up: 1 / 0.038 is 26.3,
    // so the 27th update passes the end and is clamped to it; 0.7 / 0.08 is 8.75, so nine are
    // needed. The rising cases stop at max, not at 1.
    struct Case {
        float alpha, speed, max;
        int updates;  // the update on which alpha first equals `end`
        float end;
    };
    const Case cases[] = {
        {1, -0.038f, 1, 27, 0.0f},
        {0, 0.038f, 1, 27, 1.0f},
        {0, 0.004f, 0.5f, 125, 0.5f},
        {0.3f, -0.002f, 0.5f, 150, 0.0f},
        {0, 0.08f, 0.7f, 9, 0.7f},
    };
    for (const Case& c : cases) {
        gFade->Init(c.alpha, c.speed, c.max);
        int n = 0;
        while (gFade->alpha != c.end && n < 1000) {
            gFade->Update(1);
            ++n;
        }
        EXPECT_EQ(n, c.updates) << c.alpha << " " << c.speed << " " << c.max;
        // Further updates must not push alpha past its end or change it at all.
        for (int i = 0; i < 5; ++i) gFade->Update(1);
        EXPECT_EQ(gFade->alpha, c.end) << "held at its end";
        EXPECT_EQ(gFade->set, 1);
        EXPECT_EQ(gFade->Over, 1);
    }
}

TEST_F(VisualsTest, SwitchedOffFadeHoldsStill) {
    gFade->Init(0.5f, 0.1f, 1);
    gFade->pause = 1;
    gFade->Update(1);
    EXPECT_FLOAT_EQ(gFade->alpha, 0.5f);
}

TEST_F(VisualsTest, PausedFadeGivesBackTheInterruptedTransition) {
    // Giving back a state that was never saved must not overwrite the fade with empty values.
    EXPECT_EQ(gFade->SetPaused(0), 0);  // without a saved state: no change
    EXPECT_EQ(gFade->paused, 0);

    gFade->Init(1, -0.038f, 1);
    for (int i = 0; i < 5; ++i) gFade->Update(1);
    const float alpha = gFade->alpha;

    gFade->SetPaused(1);
    gFade->Init(0, 0.08f, 0.7f);  // the pause's own darkening
    gFade->pause = 1;
    // If this call saved again, it would store the darkening of the pause, and the transition from
    // before would be lost.
    gFade->SetPaused(1);  // a second call keeps the first saved copy
    // Every field is now different from the saved copy, so each check below shows that its field
    // was really given back.
    gFade->Init(0, 0.5f, 0.2f);
    gFade->Over = 0;
    gFade->set = 0;
    gFade->SetPaused(0);

    EXPECT_EQ(gFade->alpha, alpha);
    EXPECT_EQ(gFade->speed, -0.038f);
    EXPECT_EQ(gFade->max_alpha, 1.0f);
    EXPECT_EQ(gFade->Over, 1);
    EXPECT_EQ(gFade->pause, 0);
    EXPECT_EQ(gFade->set, 1);
    EXPECT_EQ(gFade->paused, 0);
}

TEST_F(VisualsTest, FadeVeilCoversTheWholeScreenIgnoringTheShake) {
    if (!OpenTestScreen(255, 255, 255)) GTEST_SKIP() << "no display";
    // A veil that moved with the offset would leave a strip of white at one side, which is why the
    // corners are read below.
    gWidgetOffsetX = 7;
    gFade->Draw();  // alpha 0: nothing
    TPixmapPtr clear = GrabScreen();
    // The mask removes the top byte, so only the three colour bytes are compared.
    EXPECT_EQ(clear->ReadPixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);

    gFade->Init(1, 0, 1);
    gFade->Draw();
    TPixmapPtr black = GrabScreen();
    for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}})
        EXPECT_EQ(black->ReadPixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    gWidgetOffsetX = 0;
}

TEST_F(VisualsTest, FreeStandingFadeKeepsTheSameContract) {
    // This fade is not on the visuals list, so no pass updates it; its holder has to call Update,
    // as the loop below does.
    auto fade = TFade2::Create(1, -0.038f, 1);
    EXPECT_EQ(gVisualsList.Count(), 1u);  // never listed
    EXPECT_EQ(gFade2Width, kScreenW);
    int n = 0;
    while (fade->alpha != 0 && n < 100) {
        fade->Update(1);
        ++n;
    }
    EXPECT_EQ(n, 27);
    EXPECT_EQ(fade->set, 1);
}

}  // namespace

namespace {

// A main menu that counts its showings.
class TCountedScreen : public TWidget {
public:
    int shown = 0;
    // A call with 0 means the screen is being shown; calls that hide it are not counted.
    int SetHided(int hidden) override {
        if (!hidden) ++shown;
        return 0;
    }
};

TEST_F(VisualsTest, TheDirectorsFadeIsTheGlobalFade) {
    auto menu = std::make_shared<TCountedScreen>();
    // BindScreen returns the lookup it replaces; it is kept so that the last line can put it back.
    TScreenLookup bound = BindScreen(kScreenMainMenu, [menu] { return menu; });
    ASSERT_TRUE(RequestScreen(kScreenMainMenu, kScreenNone, {0.25f}));
    EXPECT_EQ(gFade->set, 1);
    EXPECT_FLOAT_EQ(gFade->alpha, 0);
    EXPECT_FLOAT_EQ(gFade->speed, 0.25f);
    // At 0.25 an update the fade goes 0.25, 0.5, 0.75, 1, so it is black on the fourth frame.
    for (int frame = 1; frame <= 4; ++frame) {
        // The end of this scope is the end of the frame, where the director acts on the fade. The
        // check inside the loop therefore still sees 0 on the fourth frame, and the one after the
        // loop sees 1.
        TScreenFrameScope scope;
        gFade->Update(1);
        EXPECT_EQ(menu->shown, 0) << "frame " << frame << ": shown at the frame's end, not before";
    }
    EXPECT_EQ(menu->shown, 1) << "shown at the end of the frame the fade turned black";
    EXPECT_EQ(gFade->set, 0) << "the director has acted on the fade";
    BindScreen(kScreenMainMenu, bound);
}

}  // namespace
