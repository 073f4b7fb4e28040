// A trophy awarded by a story phrase, in the real game: at visit 6 the
// worried villager's click opens the story board, whose first phrase brings
// the trophy pop-up. At rest the pop-up stands beside the board, clear of it
// and of its close button, and on the screen. Pictured as
// build/artefacts/player_view/trophy_beside_board.png.
#include <gtest/gtest.h>

#include <memory>

#include "driver/village_chain.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/trophies/trophy_popup.h"
#include "platform/files.h"
#include "shell/dialogs/widget_updater.h"
#include "support/frame_steps.h"
#include "support/frontend_screens.h"
#include "support/game_screens_fixture.h"
#include "support/test_env.h"
#include "village/story/dialog_village.h"

namespace {

class trophy_beside_board : public GameScreensTest {};

struct TRect {
    int left, top, right, bottom;
};

TRect Area(const TWidget& w) {
    const int x = static_cast<int>(w._x), y = static_cast<int>(w._y);
    return {x, y, x + w._width, y + w._height};
}

bool Overlap(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The pop-up has slid in, bounced and shows its picture.
bool PopupResting(const TTrophyWidget& p) {
    return p.Updater && p.Updater->IsShowing() && p.Updater->Accel && p.Updater->Accel->Stopped &&
           !p.Updater->Accel->impulse && p.Trophy && p.Trophy->state == TTrophyImage::SHOWN;
}

TEST_F(trophy_beside_board, ThePopUpStandsClearOfTheBoardAndItsClose) {
    TVillageChain chain;
    ASSERT_TRUE(chain.BeginAt(6));
    std::shared_ptr<TTrophyWidget> popup;
    std::shared_ptr<TDialogVillage> board;
    {
        TChainVisitStep step(chain, 6, false);
        for (int i = 0; i < 40000 && !step.Done() && !popup; ++i) {
            LoopFrames(1, false);
            popup = FindListed<TTrophyWidget>();
            if (popup) {
                // The player reads on: the board stays while the pop-up comes.
                step.ReleaseHand();
                break;
            }
            step.Step();
        }
    }
    ASSERT_TRUE(popup) << "the visit's trophy came";
    for (int i = 0; i < 600 && !PopupResting(*popup); ++i) LoopFrames(1, false);
    ASSERT_TRUE(PopupResting(*popup));
    board = FindListed<TDialogVillage>();
    ASSERT_TRUE(board && board->Visible) << "the board that awarded it is on screen";
    ASSERT_EQ(static_cast<int>(board->_x), 400 - board->FrameW() / 2) << "the board rests in the middle";
    ASSERT_TRUE(board->ButtonClose);

    const TRect shown = Area(*popup);
    const TRect boardArea{static_cast<int>(board->_x), static_cast<int>(board->_y),
                          static_cast<int>(board->_x) + board->FrameW(), static_cast<int>(board->_y) + board->_height};
    EXPECT_FALSE(Overlap(shown, boardArea)) << "the pop-up covers the board";
    EXPECT_FALSE(Overlap(shown, Area(*board->ButtonClose))) << "the pop-up covers the close button";
    EXPECT_GE(shown.left, 0);
    EXPECT_LE(shown.right, 800) << "the pop-up runs off the screen";
    EXPECT_LE(shown.bottom, 600);
    const float wellX = static_cast<float>(shown.left + TTrophyWidget::WELL_X);
    EXPECT_EQ(popup->Trophy->x, wellX) << "the picture turns in the frame's well";

    CreateDir(ArtefactPath("player_view"), true);
    EXPECT_TRUE(SaveLoopFrame("player_view/trophy_beside_board.png"));
}

}  // namespace
