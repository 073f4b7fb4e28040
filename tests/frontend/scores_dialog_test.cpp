// The high-score table over the main menu: it reads (or first makes)
// scores.dat, shows the Normal table with its scores grouped by thousands,
// switches modes with either arrow and closes with OK or Escape.
#include <gtest/gtest.h>

#include <set>

#include "framework/core/helpers.h"
#include "framework/text/log.h"
#include "frontend/high_scores/scores_box.h"
#include "framework/widgets/button_widget.h"
#include "shell/dialog_fixture.h"
#include "shell/text/language.h"
#include "support/test_env.h"

namespace {

class ScoresDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        const std::set<std::string> used = {"image_scores_frame", "image_scores_normal", "image_scores_relaxed",
                                            "image_gui_arrowl", "image_gui_arrowl_on", "image_gui_arrowr",
                                            "image_gui_arrowr_on", "font_high_scores"};
        for (const auto& res : gResManager->Resources)
            if (used.count(res->Name)) res->Load();
        gFontHighScores = gResManager->GetBMFont("FONT_HIGH_SCORES");
        gStrings = std::make_shared<TStrings>();
        gStrings->NamesArray = {"Pip"};
    }
    void TearDown() override {
        LogClose();
        DialogTest::TearDown();
    }
    std::shared_ptr<TScores> Open() {
        ShowScores();
        std::shared_ptr<TScores> box;
        for (const auto& w : gWidgetManager->WidgetsList)
            if (auto s = std::dynamic_pointer_cast<TScores>(w)) box = s;
        return box;
    }
    TTempHome home_;
};

TEST_F(ScoresDialog, OpensOnTheDefaultNormalTable) {
    auto box = Open();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->state, 0);
    EXPECT_EQ(box->_width, ImageWidth(box->Image));
    EXPECT_EQ(box->_y, -box->_height) << "slides in from above";
    EXPECT_EQ(gScoreTable[0][1][0], "100000");
    EXPECT_EQ(FormatThousands(ScoreValue(gScoreTable[0][1][0])), "100,000");
    EXPECT_EQ(gScoreTable[7][1][1], "15000");
    ASSERT_TRUE(FramesUntilSettled(box));
    EXPECT_EQ(box->Button_OK->_x, box->_x + 130);
    EXPECT_EQ(box->ArrowL->_x, box->_x - 45);
    EXPECT_EQ(box->ArrowR->_y, box->_y + 200);
    SaveArtefact("scores.png");
}

TEST_F(ScoresDialog, EitherArrowSwitchesTheMode) {
    auto box = Open();
    ASSERT_TRUE(FramesUntilSettled(box));
    const struct {
        std::shared_ptr<TButtonWidget> TScores::*arrow;
        int state;
    } clicks[] = {{&TScores::ArrowR, 1}, {&TScores::ArrowR, 0}, {&TScores::ArrowL, 1}, {&TScores::ArrowL, 0}};
    for (const auto& c : clicks) {
        ClickCentre((*box).*c.arrow);
        EXPECT_EQ(box->state, c.state);
    }
}

TEST_F(ScoresDialog, EscapeAndOkCloseItAndTakeTheButtonsAway) {
    for (int key : {static_cast<int>(KEY_ESCAPE), 0}) {
        SCOPED_TRACE(key);
        auto box = Open();
        ASSERT_TRUE(FramesUntilSettled(box));
        if (key) PressKey(key);
        else ClickCentre(box->Button_OK);
        EXPECT_TRUE(box->Updater->IsHiding());
        ASSERT_TRUE(FramesUntilRemoved(box));
        EXPECT_FALSE(Listed(box->Button_OK));
        EXPECT_FALSE(Listed(box->ArrowL));
    }
}

}  // namespace
