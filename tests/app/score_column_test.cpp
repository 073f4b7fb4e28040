// A score goes into the column of the game it was earned in. A saved game of
// either mode is taken from the island map through NEW GAME and LEVEL into
// level select, its other mode's box ticked there, and either Back or a
// level played; the exit's score submission then files the saved score
// under the saved game's mode, and CONTINUE on the map goes on in that mode.
// All through clicks on the real screens.
#include <gtest/gtest.h>

#include <string>

#include "app/app_reset.h"
#include "driver/level_start.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/game_select/game_select.h"
#include "frontend/level_select/level_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/scores_file.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/world/player.h"
#include "shell/shell_hooks.h"
#include "support/frontend_screens.h"
#include "support/game_screens_fixture.h"
#include "village/screen/village_screen.h"

namespace {

constexpr const char* kSaverName = "Pip";
constexpr int kSavedScore = 56780;

class score_column : public GameScreensTest {
protected:
    // The game started afresh, in a new per-user folder, on a player whose
    // save, at level 2, holds kSavedScore in `mode`.
    void StartOnSave(int mode) {
        ResetAllGlobals();
        home_.reset();
        home_ = std::make_unique<TTempHome>();
        ASSERT_GE(OpenGameScreens(), 1);
        const TProfilePtr profile = TProfile::Create(kSaverName, 0);
        ASSERT_TRUE(profile);
        TLevel::SetLevel(2);
        gGame->GameMode = mode;
        gPlayer->scores = kSavedScore;
        ASSERT_EQ(profile->Save(), 1);
        ASSERT_EQ(profile->SetUser(), 1);
        ASSERT_GE(OpenGameScreens(), 1);
        ASSERT_TRUE(gPlayer->Profile && gPlayer->Profile->data);
        ASSERT_EQ(gPlayer->Profile->data->GameMode, mode);
        LoopFrames(60, false);  // the menu fades in
    }
    // START, then NEW GAME and LEVEL on the map: level select, settled.
    static TLevelSelectPtr IntoLevelSelect() {
        const auto& start = gMainMenu->Buttons.at(0);
        ClickScreenAt(static_cast<int>(start->Center->x), static_cast<int>(start->Center->y));
        if (!FramesUntil([] { return gMapMode->Visible != 0; }, 300)) return nullptr;
        LoopFrames(120, false);  // the map's buttons slide in
        Click(gMapMode->Button_NEWGAME);
        TGameSelectPtr panel;
        if (!FramesUntil([&] { return (panel = FindListed<TGameSelect>()) != nullptr; }, 60)) return nullptr;
        LoopFrames(120, false);
        Click(panel->BUTTON_LEVEL);
        TLevelSelectPtr select;
        if (!FramesUntil([&] { return (select = FindListed<TLevelSelect>()) != nullptr; }, 300)) return nullptr;
        LoopFrames(150, false);  // the panel rises, the pictures drop in
        return select;
    }
    // The ranks of `column` that hold the player with kSavedScore.
    static int Entries(const TScoreTable& table, int column) {
        int n = 0;
        for (const auto& rank : table)
            n += rank[0][column] == kSaverName && rank[1][column] == std::to_string(kSavedScore);
        return n;
    }
    static void ReadScoresFile(TScoreTable& table) {
        TStreamPtr in = ReadStream(ScoresFilePath());
        ASSERT_TRUE(in) << "no scores.dat";
        EXPECT_EQ(ReadScoreTable(*in, table), kScoreRanks);
    }
};

TEST_F(score_column, TheExitFilesTheSavedScoreUnderTheSavedGamesModeAfterLevelSelect) {
    const struct {
        const char* what;
        int mode;   // the saved game's: 0 Normal, 1 Relaxed
        bool play;  // a level played in level select, else Back
    } cases[] = {
        {"Relaxed, Back", 1, false},
        {"Relaxed, a level played", 1, true},
        {"Normal, Back", 0, false},
        {"Normal, a level played", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOnSave(c.mode);
        const TLevelSelectPtr select = IntoLevelSelect();
        ASSERT_TRUE(select);
        // Level select plays in the other mode.
        const int other = 1 - c.mode;
        Click(other == 1 ? TWidgetPtr(select->CB_RELAXED) : TWidgetPtr(select->CB_NORMAL));
        ASSERT_EQ(gGame->GameMode, other);
        if (c.play) {
            Click(select->Icon[0]);
            ASSERT_EQ(select->SelectedID, 1);
            Click(select->BUTTON_PLAY);
            ASSERT_TRUE(FramesUntil([] { return gGame->Visible != 0; }, 600));
            LoopFrames(200, false);
            EXPECT_EQ(gGame->CustomLevel, 1);
            EXPECT_EQ(gGame->GameMode, other) << "the level plays in the mode of its box";
        } else {
            Click(select->BUTTON_BACK);
            ASSERT_TRUE(FramesUntil([] { return !FindListed<TLevelSelect>() && gMapMode->Visible; }, 600));
        }
        EXPECT_EQ(gPlayer->Profile->data->GameMode, c.mode) << "the saved game keeps its mode";

        gShellHooks.SubmitScore();  // as the exit sequence does
        TScoreTable table;
        ReadScoresFile(table);
        EXPECT_EQ(Entries(table, c.mode), 1) << "under the saved game's mode";
        EXPECT_EQ(Entries(table, other), 0);

        if (!c.play) {
            LoopFrames(60, false);
            Click(gMapMode->Button_CONTINUE);
            ASSERT_TRUE(FramesUntil([] { return gVillage->Visible != 0; }, 600));
            EXPECT_EQ(gGame->GameMode, c.mode) << "CONTINUE goes on in the saved game's mode";
        }
    }
}

}  // namespace
