// Every way out of a stage that undoes the buildings bought since its save
// says so first: a hut bought at visit 2 through the build dialog, PLAY, then
// in the level the in-game menu's "to the island" (and main menu) question,
// and the window's close button, which asks instead of ending the game.
// The game ends the process on close, so the run is a child's; it reports
// what it met in a file. The village panel's MENU asks the plain question
// until a building is bought, then warns of the undo.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "driver/village_chain.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/persistence/profile.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"
#include "support/frame_steps.h"
#include "support/frontend_screens.h"
#include "support/game_screens_fixture.h"
#include "support/test_env.h"
#include "village/buildings/build_dialog.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"

namespace {

constexpr int kLeaveText = 55, kLeaveUndoText = 59, kCloseUndoText = 60;
constexpr int kMenuText = 69, kMenuUndoText = 56;

// The text of the message box on screen: its number in the text table, or
// -1 without a box, 0 for another text.
int BoxText() {
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto box = std::dynamic_pointer_cast<TMessageBox>(w)) {
            for (int id : {kLeaveText, kLeaveUndoText, kCloseUndoText, kMenuText, kMenuUndoText})
                if (box->Text == gStringText[id]) return id;
            return 0;
        }
    return -1;
}

// Answers the box on screen with its second button (No) and lets it slide away.
void AnswerNo() {
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto box = std::dynamic_pointer_cast<TMessageBox>(w)) {
            box->DePress(TMessageBox::Button_2_ID);
            break;
        }
    LoopFrames(120, false);
}

[[noreturn]] void PlayAndLeave(const std::string& report) {
    std::ofstream out(report);
    TFakeClockScope clock;
    if (OpenGameScreens() < 0) std::_Exit(4);
    TVillageChain chain;
    if (!chain.BeginAt(2)) std::_Exit(5);
    const TGameProgress* progress = gPlayer->Profile ? gPlayer->Profile->data.get() : nullptr;
    if (!progress) std::_Exit(6);
    out << "unsaved_at_start " << progress->UnsavedPurchases << "\n";
    const TChainVisit visit = chain.PlayVisit(2);
    out << "bought " << visit.bought.size() << "\nplaying " << (visit.reachedPlay && gGame->Visible) << "\n";
    out << "unsaved " << progress->UnsavedPurchases << "\n";
    LoopFrames(200, false);  // the level opens

    // The in-game menu's ways out.
    for (const int button : {TGameMenu::Button_TOISLAND_ID, TGameMenu::Button_MAINMENU_ID}) {
        gGame->DePress(button);
        LoopFrames(60, false);
        out << "leave_box_" << button << " " << BoxText() << "\n";
        AnswerNo();
    }
    // The window's close button: a question, and the game plays on.
    InjectQuit();
    LoopFrames(1, false);
    out << "close_box " << BoxText() << "\npaused " << gGame->Paused << "\n";
    AnswerNo();
    out << "after_no_box " << BoxText() << "\n";

    // Once the stage's save holds the hut, leaving undoes nothing.
    out << "saved " << gPlayer->Profile->Save() << "\nunsaved_after_save " << progress->UnsavedPurchases << "\n";
    gGame->DePress(TGameMenu::Button_TOISLAND_ID);
    LoopFrames(60, false);
    out << "leave_box_saved " << BoxText() << "\n";
    out.close();
    std::_Exit(3);
}

TEST(unsaved_purchases, TheLevelsLeaveBoxAndTheWindowsCloseWarnOfThem) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    GTEST_FLAG_SET(death_test_style, "fast");
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    const std::string report = home.File("report.txt");
    StopGameThreads();
    EXPECT_EXIT(PlayAndLeave(report), ::testing::ExitedWithCode(3), "") << "the close asked instead of ending";
    ChangeDir(previous);

    std::map<std::string, int> r;
    std::ifstream in(report);
    for (std::string key; in >> key;) in >> r[key];
    EXPECT_EQ(r["unsaved_at_start"], 0) << "the visit's stage save holds everything";
    EXPECT_GE(r["bought"], 1);
    EXPECT_EQ(r["playing"], 1);
    EXPECT_EQ(r["unsaved"], r["bought"]);
    EXPECT_EQ(r["leave_box_" + std::to_string(TGameMenu::Button_TOISLAND_ID)], kLeaveUndoText);
    EXPECT_EQ(r["leave_box_" + std::to_string(TGameMenu::Button_MAINMENU_ID)], kLeaveUndoText);
    EXPECT_EQ(r["close_box"], kCloseUndoText);
    EXPECT_EQ(r["paused"], 1) << "the level stands still while the player decides";
    EXPECT_EQ(r["after_no_box"], -1);
    EXPECT_EQ(r["saved"], 1);
    EXPECT_EQ(r["unsaved_after_save"], 0);
    EXPECT_EQ(r["leave_box_saved"], kLeaveText);
}

class village_menu : public GameScreensTest {
protected:
    // The village at rest: its panel in and its input on.
    static bool Settled() {
        return gVillage->State.UserInputEnable && !gVillage->State.Showing && gVillage->Panel &&
               gVillage->Panel->Visible && gVillage->Panel->_x == TPanel::SHOWN_X && !FindListed<TMessageBox>();
    }
    // The text MENU asks, answered No.
    int MenuQuestion() {
        EXPECT_TRUE(FramesUntil(Settled, 600));
        Click(gVillage->Panel->Button_MENU);
        LoopFrames(60, false);
        const int text = BoxText();
        AnswerNo();
        return text;
    }
};

TEST_F(village_menu, MenuSaysWhetherTheMainMenuUndoesPurchases) {
    TVillageChain chain;
    ASSERT_TRUE(chain.BeginAt(13));  // a desert visit without a dialog, with coins for its offers
    EXPECT_EQ(MenuQuestion(), kMenuText) << "nothing bought: nothing to undo";

    ASSERT_TRUE(FramesUntil(Settled, 600));
    Click(gVillage->Panel->Button_BUILD);
    const auto dialog = gVillage->State.UpgradeDialog;
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(FramesUntil([&] { return dialog->Visible && dialog->CurrentUpgrade && !dialog->Build->locked; }, 400));
    LoopFrames(60, false);
    Click(dialog->Build);
    ASSERT_TRUE(FramesUntil([] { return gPlayer->Profile->data->UnsavedPurchases > 0; }, 600)) << "a building bought";
    EXPECT_EQ(MenuQuestion(), kMenuUndoText);
}

}  // namespace
