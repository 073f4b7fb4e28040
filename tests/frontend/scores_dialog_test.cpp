// The high-score table over the main menu: it reads (or first makes)
// scores.dat, shows the Normal table with its scores grouped by thousands,
// switches modes with either arrow and closes with OK or Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "framework/core/helpers.h"
#include "framework/text/log.h"
#include "frontend/high_scores/scores_box.h"
#include "framework/widgets/button_widget.h"
#include "shell/dialog_fixture.h"
#include "shell/text/language.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// Opens the score table as the menu would, runs frames until it rests, then clicks, types or
// compares pixels. The fixture loads just the art and font listed in SetUp, so a new image in the
// box has to be added there. Tests reach the box through Open and share gScoreTable, indexed by
// row, column (0 name, 1 score) and mode (0 Normal, 1 Relaxed). Positions and clicks wait for
// FramesUntilSettled, because the box is still moving before that.
class ScoresDialog : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it is checked again here before
        // the resource manager is used.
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
        // The box is looked up in the widget list by type. With several listed the last one wins,
        // and with none the result is null, which callers assert on.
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
    // There are two modes, so both arrows wrap: right goes 0, 1, 0 and left then does the same
    // from 0.
    for (const auto& c : clicks) {
        ClickCentre((*box).*c.arrow);
        EXPECT_EQ(box->state, c.state);
    }
}

TEST_F(ScoresDialog, EscapeAndOkCloseItAndTakeTheButtonsAway) {
    // Key 0 stands for a click on OK. Each pass waits for the removal of its box, so the next Open
    // finds a new one.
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

// The dialog drawn alone, as the widget manager draws it, onto black.
TPixmapPtr DrawnAlone(const std::shared_ptr<TScores>& box) {
    SetClsColor(0, 0, 0);
    Cls();
    gWidgetManager->DrawWidget(box);
    return GrabScreen();
}

// A name longer than its column (a file from elsewhere) is cut before the
// score of its row, in either mode; the score stays whole.
TEST_F(ScoresDialog, ALongNameIsCutToItsColumn) {
    const std::string longName(40, 'W');
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        std::shared_ptr<TScores> box = Open();
        ASSERT_TRUE(FramesUntilSettled(box));
        box->state = mode;
        const std::string score = gScoreTable[0][1][mode];
        // The same row is drawn first with no name and then with the long one, so the pixels that
        // differ belong to the name alone.
        gScoreTable[0][0][mode] = "";
        const TPixmapPtr without = DrawnAlone(box);
        gScoreTable[0][0][mode] = longName;
        const TPixmapPtr with = DrawnAlone(box);
        if (mode == 0) SaveArtefact("scores_long_name.png");
        ASSERT_TRUE(without && with);
        SetBMFont(gFontHighScores);
        // Scores are right-aligned: a text 60 pixels wide starts 60 pixels left of the column's
        // right edge. The font is set first because BMTextWidth is not told which one to measure
        // with.
        const int scoreLeft = static_cast<int>(box->_x) + TScores::kScoreX + TScores::kScoreWidth -
                              BMTextWidth(FormatThousands(ScoreValue(score)));
        // Stays -1 if no pixel differs. The first check below would accept that, but the second
        // fails it whenever scoreLeft is 39 or more.
        int nameRight = -1;
        for (int y = 0; y < with->Height(); ++y)
            for (int x = 0; x < with->Width(); ++x)
                if (Rgb(with, x, y) != Rgb(without, x, y)) nameRight = std::max(nameRight, x);
        EXPECT_LT(nameRight, scoreLeft) << "the name runs into its score";
        EXPECT_GT(nameRight, scoreLeft - 40) << "the name fills its column";
        gWidgetManager->RemoveWidget(box);
    }
}

}  // namespace
