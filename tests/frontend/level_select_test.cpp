// Level select: which levels are open, RANDOM's range, the pages and their
// wrap, selecting and the double click, the records of either game type,
// and a level started from here, which leaves the save file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "app/app_reset.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/screen_director.h"
#include "framework/text/log.h"
#include "frontend/level_select/level_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/scores_file.h"
#include "platform/files.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/dialog_fixture.h"
#include "shell/text/language.h"
#include "support/persistence_fixture.h"
#include "support/test_env.h"

namespace {

// Checks level select in three stages: the rules for open levels, the screen by itself, and levels
// started from it in the real game. The rule tests hand save data built in memory to free
// functions. The screen tests use a subclass whose Start merely notes the level, so presses, pages
// and records can be checked without loading one. The last fixture opens the app's own screens and
// follows a level from the press through play and back to the menu; there the running game's state
// has to be set before a save, because a save is made from it.
std::shared_ptr<TGameData> Saved(int level, int completed = 0) {
    auto d = std::make_shared<TGameData>();
    d->Level = level;
    d->GameCompleted = completed;
    return d;
}

TEST(LevelSelectRules, LevelsOpenBelowTheSavedLevelOrAllOnceCompleted) {
    // A level is open when its id is below the saved one, so a save at 5 opens 1 to 4 and locks 5
    // itself. A completed game opens everything up to 67 even with a saved level of 0.
    struct Case {
        int level, completed;
        std::vector<int> open, locked;
    } cases[] = {
        {5, 0, {1, 2, 3, 4}, {5, 6, 67}},
        {0, 0, {}, {1, 2}},
        {0, 1, {1, 30, 67}, {68, 69, 70}},
        {80, 0, {67}, {68, 69, 70}},  // 68-70 stay locked whatever the save says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " completed " << c.completed);
        auto d = Saved(c.level, c.completed);
        for (int id : c.open) EXPECT_FALSE(LevelLocked(d.get(), id)) << id;
        for (int id : c.locked) EXPECT_TRUE(LevelLocked(d.get(), id)) << id;
    }
    EXPECT_TRUE(LevelLocked(nullptr, 1)) << "no player, nothing open";
}

TEST(LevelSelectRules, RandomRangeFollowsTheSavedLevel) {
    // The limit is the highest open level: 10 gives 9 and 2 gives 1. Saved levels 0 and 1 both
    // give 0, which leaves nothing to draw from, and a completed game gives 67 whatever its level.
    struct Case {
        int level, completed, limit;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {10, 0, 9}, {5, 1, 67}};
    for (const Case& c : cases) EXPECT_EQ(RandomLevelLimit(Saved(c.level, c.completed).get()), c.limit) << c.level;
    EXPECT_EQ(RandomLevelLimit(nullptr), 0);
}

TEST(LevelSelectRules, PicturePathsHaveThreeDigits) {
    EXPECT_EQ(LevelPicturePath(1), "data/img/gui/level_select/001.jpg");
    EXPECT_EQ(LevelPicturePath(42), "data/img/gui/level_select/042.jpg");
    EXPECT_EQ(LevelPicturePath(100), "data/img/gui/level_select/100.jpg");
}

// The screen without a running game: Start only notes the level.
class TNotingSelect : public TLevelSelect {
public:
    // A list and not a flag, so that a test can compare both the level and the number of starts.
    std::vector<int> started;
    int Start() override {
        started.push_back(SelectedID);
        return 0;
    }
};

class LevelSelectScreen : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The game screen the director sets up at black: a stand-in, as the
        // game here never loads a level.
        auto game = std::make_shared<TWidget>();
        // Bound before the skip check because TearDown runs for a skipped test as well and puts
        // boundGame_ back. Bound later, a skip would make TearDown install an empty lookup.
        boundGame_ = BindScreen(kScreenGame, [game] { return game; });
        if (IsSkipped()) return;
        for (const auto& res : gResManager->Resources) {
            const std::string& n = res->Name;
            // With position 0, rfind matches at the start of the name alone, so these are
            // prefixes. The font is matched by its whole name. Loading just these keeps the set-up
            // short.
            if (n.rfind("image_level_", 0) == 0 || n.rfind("image_button_", 0) == 0 ||
                n.rfind("image_gui_arrow", 0) == 0 || n == "font_level_select")
                res->Load();
        }
        // Has to follow the loop above, which loads the font.
        gFontLevelSelect = gResManager->GetBMFont("FONT_LEVEL_SELECT");
        LoadLanguageTexts();
        gStrings = std::make_shared<TStrings>();
        gStrings->NamesArray = {"Pip"};
        gPlayer = std::make_shared<TPlayer>();
        gGame = std::make_shared<TGame>();
        gMainMenu = std::make_shared<TMainMenu>();
    }
    void TearDown() override {
        BindScreen(kScreenGame, boundGame_);
        // The random hook and the log are global and would carry over into the next test.
        SetRandHook(nullptr);
        LogClose();
        // Lets go of the screen before the base class takes down what the screen was built on.
        screen = nullptr;
        DialogTest::TearDown();
    }
    // Null data leaves gPlayer without a profile in a fresh fixture. A test may call this again
    // for a second screen, but has to remove the first one itself.
    void Open(std::shared_ptr<TGameData> data) {
        if (data) {
            auto p = std::make_shared<TProfile>();
            p->name = "Anna";
            p->data = data;
            gPlayer->Profile = p;
        }
        screen = std::make_shared<TNotingSelect>();
        screen->Image = gResManager->GetImage("IMAGE_LEVEL_FRAME");
        screen->MainMenu = 1;
        screen->Back = CreateImageWidget(gResManager->GetImage("IMAGE_LEVEL_BACK"), 0, 0, 0);
        gWidgetManager->AddWidget(screen);
        // Centred on x 400 by taking off half the frame's width. It starts at y 830, below the 600
        // high window, and StartShow brings it up to rest at 370.
        screen->Resize(400 - ImageWidth(screen->Image) / 2, 830, ImageWidth(screen->Image),
                       ImageHeight(screen->Image));
        screen->StartShow();
    }
    TScreenLookup boundGame_;
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& icon : screen->Icon) ids.push_back(icon->id);
        return ids;
    }
    // A picture has landed when its sound is set and its acceleration exists and has ended. The
    // state is looked at before each frame, so pictures already down cost no frame, and false
    // means that the limit ran out.
    bool AllLanded(int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            bool landed = true;
            for (const auto& icon : screen->Icon)
                landed = landed && icon->sound && icon->Updater->Accel && icon->Updater->Accel->IsDeath();
            if (landed) return true;
            Frame();
        }
        return false;
    }
    TTempHome home_;
    std::shared_ptr<TNotingSelect> screen;
};

TEST_F(LevelSelectScreen, ThePicturesShowLocksAndDropInOneAfterAnother) {
    Open(Saved(5));
    ASSERT_EQ(TLevel::CountLevels(), 68) << "67 level packs";
    // The number of the last page, not a count: pages run from 0 to 6, ten levels on each, and
    // page 6 begins at 61.
    EXPECT_EQ(screen->pages, 6);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Slot 4 holds level 5, the saved level, which is the first locked one.
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(screen->Icon[slot]->Locked, slot >= 4 ? 1 : 0) << slot;
    EXPECT_EQ(screen->Icon[8]->target_y, 369);
    EXPECT_EQ(screen->Icon[9]->target_x, 610);
    // No frame has run since StartShow, so this shows which picture is first in the order.
    EXPECT_TRUE(screen->Icon[8]->IsShowing()) << "the bottom-left picture drops first";
    EXPECT_FALSE(screen->Icon[3]->IsShowing());
    ASSERT_TRUE(AllLanded());
    // The pictures must end exactly on their targets, with nothing left over from the bounce or
    // the last step.
    for (const auto& icon : screen->Icon) EXPECT_EQ(icon->_y, icon->target_y);
    EXPECT_EQ(screen->_y, 370);
    // From here on the steps serve the saved picture: a record for level 2, that level selected,
    // and 30 frames to draw it.
    TLevelRecord::SetRecord(2, 0, "Hazel", 4200);
    screen->Icon[1]->Change(2);
    screen->Icon[1]->DePress(1);
    Frame(30);
    SaveArtefact("level_select.png");
}

TEST_F(LevelSelectScreen, RandomIsLockedOnANewGameAndStartsLevelOneAtLevelTwo) {
    Open(Saved(1));
    EXPECT_EQ(screen->BUTTON_RANDOM->locked, 1);
    // A press on the locked button must be dropped, which shows as PressedID staying 0.
    screen->DePress(TLevelSelect::BUTTON_RANDOM_ID);
    EXPECT_EQ(screen->PressedID, 0);
    // Open adds a new screen each time, so the old one goes first.
    gWidgetManager->RemoveWidget(screen);
    Open(Saved(2));
    EXPECT_EQ(screen->BUTTON_RANDOM->locked, 0);
    // With level 2 saved the limit is 1, so the draw has a single possible result and needs no
    // random hook.
    EXPECT_EQ(screen->RandomLevel, 1);
}

TEST_F(LevelSelectScreen, ArrowsTurnPagesWrappingAndClearTheSelection) {
    Open(Saved(0, 1));
    screen->Icon[0]->DePress(1);
    // A weak reference: it reads as expired when it was cleared and also when the picture it named
    // is gone.
    ASSERT_FALSE(gSelectedLevelIcon.expired());
    // Button 4 turns back and 5 turns forward. From page 0, 4 wraps to page 6, 5 wraps to 0 again,
    // 5 goes on to 1 and 4 returns to 0. The first level is ten times the page plus one, so page 6
    // starts at 61.
    const struct {
        int button, page, first;
    } steps[] = {{4, 6, 61}, {5, 0, 1}, {5, 1, 11}, {4, 0, 1}};
    for (const auto& s : steps) {
        screen->DePress(s.button);
        EXPECT_EQ(screen->page, s.page);
        EXPECT_EQ(screen->Icon[0]->id, s.first);
        EXPECT_TRUE(gSelectedLevelIcon.expired());
    }
    // Back from page 0 to page 6 once more, where slot 6 is level 67 and slot 7 is level 68. The
    // game is completed, so the lock on 68 comes from the fixed end at 67.
    screen->DePress(4);
    EXPECT_EQ(screen->Icon[7]->Locked, 1) << "level 68";
    EXPECT_EQ(screen->Icon[6]->Locked, 0) << "level 67";
    Frame();
    EXPECT_EQ(screen->BUTTON_PLAY->locked, 1) << "nothing selected";
    EXPECT_EQ(screen->PressedID, 0);
}

TEST_F(LevelSelectScreen, ADoubleClickWithin200MsPlaysASelectedOpenLevel) {
    Open(Saved(5));
    auto& icons = screen->Icon;
    // No time passes between these two clicks, so the lock is the one thing that keeps them from
    // playing the level.
    icons[5]->DePress(1);  // level 6: locked
    icons[5]->DePress(1);
    EXPECT_EQ(screen->PressedID, 0) << "a locked level never plays";
    icons[1]->DePress(1);
    // The clock is moved by hand to 250 ms, past the 200 ms that a double click allows.
    gTime += 250;
    icons[1]->DePress(1);
    EXPECT_EQ(screen->PressedID, 0) << "too slow for a double click";
    // This click follows the last one with no time between, so the change of picture alone must
    // keep it from counting as a double click.
    icons[2]->DePress(1);
    EXPECT_EQ(screen->PressedID, 0) << "a click on another picture";
    icons[2]->DePress(1);
    EXPECT_EQ(screen->PressedID, TLevelSelect::BUTTON_PLAY_ID);
    EXPECT_EQ(screen->SelectedID, 3);
    // The level starts after the screen has closed, not at the press, so frames run until Start is
    // called or 600 have passed.
    for (int i = 0; i < 600 && screen->started.empty(); ++i) Frame();
    EXPECT_EQ(screen->started, std::vector<int>{3});
    EXPECT_FALSE(Listed(screen));
    // The pictures are widgets of their own in the list and have to leave together with the
    // screen.
    EXPECT_FALSE(Listed(icons[0]));
}

TEST_F(LevelSelectScreen, TheGameTypeBoxesShowThatTypesRecords) {
    // Type 0 is Normal and 1 is Relaxed. Names and scores differ between the two, so text taken
    // from the wrong table would show.
    TLevelRecord::SetRecord(2, 0, "Norma", 12345);
    TLevelRecord::SetRecord(2, 1, "Rela", 2345678);
    Open(Saved(5));
    EXPECT_EQ(gGame->GameMode, 0);
    screen->Icon[1]->DePress(1);
    // The text holds a backslash followed by the letter n, two characters, as its line break, and
    // not a newline.
    EXPECT_EQ(screen->LevelText, "LEVEL\\n2");
    EXPECT_EQ(screen->NamesText.substr(0, 8), "1. Norma");
    // Seven characters take in the six of 12,345 and the backslash after it, so the number is
    // known to end there.
    EXPECT_EQ(screen->ScoresText.substr(0, 7), "12,345\\");
    screen->CheckBoxChecked(TLevelSelect::CB_RELAXED_ID, 1);
    EXPECT_EQ(gGame->GameMode, 1);
    EXPECT_EQ(screen->CB_NORMAL->Checked, 0);
    EXPECT_EQ(screen->NamesText.substr(0, 7), "1. Rela");
    EXPECT_EQ(screen->ScoresText.substr(0, 9), "2,345,678");
    // Unchecking the active box must change nothing, or neither game type would be chosen.
    screen->CheckBoxChecked(TLevelSelect::CB_RELAXED_ID, 0);
    EXPECT_EQ(screen->CB_RELAXED->Checked, 1) << "clicking the checked box keeps it";
}

TEST_F(LevelSelectScreen, BackReturnsToTheMenuWhateverIsPressedWhileClosing) {
    gWidgetManager->AddWidget(gMainMenu);
    // The menu stands hidden in the list, as it does under a level select opened from it, so that
    // its return can be seen at the end.
    gMainMenu->SetHided(1);
    Open(Saved(5));
    screen->Icon[0]->DePress(1);
    PressKey(KEY_ESCAPE);
    EXPECT_EQ(screen->PressedID, TLevelSelect::BUTTON_BACK_ID);
    // Once BACK is taken, PLAY and a page arrow are both ignored. If the later press won here, a
    // level would start from a screen that the player has left.
    screen->DePress(TLevelSelect::BUTTON_PLAY_ID);
    screen->DePress(4);
    EXPECT_EQ(screen->PressedID, TLevelSelect::BUTTON_BACK_ID);
    for (int i = 0; i < 600 && Listed(screen); ++i) Frame();
    EXPECT_FALSE(Listed(screen));
    EXPECT_TRUE(screen->started.empty());
    EXPECT_EQ(gMainMenu->Visible, 1);
}

TEST_F(LevelSelectScreen, AMissingPictureIsDrawnAsLocked) {
    Open(Saved(0, 1));
    screen->DePress(4);  // page 6: levels 61-70; 68-70 have no picture
    EXPECT_TRUE(screen->Icon[0]->Image) << "level 61";
    EXPECT_FALSE(screen->Icon[7]->Image) << "level 68";
    // Level 64 is open in a completed game. Its picture is taken away and the lock is forced off,
    // so the missing picture is the one reason left to draw it as locked.
    auto icon = screen->Icon[3];  // level 64
    icon->Image = nullptr;
    icon->Locked = 0;
    // Puts the pictures on their targets at 180 by 180 instead of waiting for them to drop. The
    // middle of a cell is then its target plus 90 both ways.
    for (const auto& i : screen->Icon) i->Resize(i->target_x, i->target_y, 180, 180);
    const TPixmapPtr shot = FramePicture();
    ASSERT_TRUE(shot);
    // The middle of the cell shows the locked picture, as level 68's does.
    const int x = icon->target_x + 90, y = icon->target_y + 90;
    const int lx = screen->Icon[7]->target_x + 90, ly = screen->Icon[7]->target_y + 90;
    // The mask drops the alpha byte, so the colours alone are compared.
    EXPECT_EQ(shot->ReadPixel(x, y) & 0xFFFFFF, shot->ReadPixel(lx, ly) & 0xFFFFFF);
}

// The real game on its own clock, for levels started from level select:
// the screens the app opens, a player "Anna" whose save the test writes.
class LevelSelectGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip comes before home_ is made, and TearDown reads an empty home_ as a sign that
        // there is nothing to undo.
        if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
        home_ = std::make_unique<TTempHome>();
        // The fake clock and the temporary home are in place before the screens open, so these
        // never run on the real ones.
        clock_ = std::make_unique<TFakeClockScope>();
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
        levels_ = OpenGameScreens();
        ASSERT_GE(levels_, 67);
        profile_ = TProfile::Create("Anna", 1);
        ASSERT_TRUE(profile_);
        gPlayer->Profile = profile_;
    }
    void TearDown() override {
        if (!home_) return;
        // The globals go first, while the game's folder, the clock and the home they were opened
        // with are still there. The rest is then undone in reverse order.
        ResetAllGlobals();
        ChangeDir(previous_);
        clock_.reset();
        home_.reset();
    }
    static void Run(int frames) {
        // One pass is one frame: the loop hooks, then the frame begun and finished.
        for (int i = 0; i < frames; ++i) {
            RunLoopHooks();
            FinishFrame(BeginFrame(false), false);
        }
    }
    // Level select as its opener shows it: over the main menu or the map.
    static TLevelSelectPtr OpenSelect(bool fromMenu) {
        // SetHided(1) hides the menu, while SetHided(0) shows the map: level select takes the
        // menu's place but lies over the map.
        if (fromMenu) gMainMenu->SetHided(1);
        else gMapMode->SetHided(0);
        ShowLevelSelect(fromMenu ? 1 : 0);
        TLevelSelectPtr screen;
        for (const auto& w : gWidgetManager->WidgetsList)
            if (auto s = std::dynamic_pointer_cast<TLevelSelect>(w)) screen = s;
        // Sixty frames let the screen come in before a test presses anything. Without a screen the
        // function returns null, which the caller asserts on.
        if (screen) Run(60);
        return screen;
    }
    // Presses `button` and runs until the game screen shows; whether it did.
    static bool PlayPressed(const TLevelSelectPtr& screen, int button) {
        screen->DePress(button);
        // A refused press, such as one on a locked button, leaves PressedID unchanged. Returning
        // here fails at once instead of after 600 frames.
        if (screen->PressedID != button) return false;
        for (int i = 0; i < 600 && gGame->Visible == 0; ++i) Run(1);
        return gGame->Visible == 1;
    }
    // The level's field is there, and after a few seconds of play (its
    // opening over, the claw free) it is not won.
    static void ExpectPlayable(int level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(gGame->Level, level);
        EXPECT_FALSE(gBlockList.IsEmpty()) << "its boxes";
        EXPECT_FALSE(gWorld->Physics->Statics.IsEmpty()) << "its scenery";
        // Four seconds at 55 frames each, 220 frames in all. The boxes and scenery are checked
        // before this, as the level begins.
        Run(kPlaySeconds * 55);
        EXPECT_EQ(gGame->Paused, 0) << "the opening is over";
        EXPECT_EQ(gGame->Complete, 0);
        EXPECT_FALSE(gGame->CompleteForm) << "no tally";
    }
    static constexpr int kPlaySeconds = 4;
    std::unique_ptr<TTempHome> home_;
    std::unique_ptr<TFakeClockScope> clock_;
    std::string previous_;
    int levels_ = 0;
    std::shared_ptr<TProfile> profile_;
};

// A whole game: a level-select level is played with its field, leaves the
// save file as it was, and leaving the game enters the saved score into the
// saved game's table.
TEST_F(LevelSelectGame, PlayRunsALevelSelectLevelThatLeavesTheSaveAlone) {
    // A save takes the running game's level, mode and score.
    gGame->Level = 5;
    gGame->GameMode = 0;
    gPlayer->scores = 95000;
    ASSERT_EQ(profile_->Save(), 1);
    ASSERT_EQ(profile_->data->Level, 5);
    // The whole file, byte by byte, is the mark that the later saves are compared with.
    const TBytes before = FileBytes(profile_->path);
    ASSERT_FALSE(before.empty());

    TLevelSelectPtr screen = OpenSelect(true);
    ASSERT_TRUE(screen);
    // Relaxed differs from the saved game's Normal, and level 3 from the saved 5, so anything of
    // this level that got into the save would show.
    screen->CheckBoxChecked(TLevelSelect::CB_RELAXED_ID, 1);
    screen->Icon[2]->DePress(1);
    ASSERT_TRUE(PlayPressed(screen, TLevelSelect::BUTTON_PLAY_ID));
    EXPECT_EQ(gGame->CustomLevel, 1);
    EXPECT_EQ(gGame->GameMode, 1);
    EXPECT_EQ(profile_->data->GameMode, 0) << "the saved game keeps its mode";
    ExpectPlayable(3);
    // A save would normally take the running game's values. While a level from level select runs,
    // it must leave the file unchanged.
    profile_->Save();
    EXPECT_EQ(FileBytes(profile_->path), before);

    gGame->LeaveToMainMenu();
    EXPECT_EQ(FileBytes(profile_->path), before);
    // The indexes are rank, then 0 for the name or 1 for the score, then the game type. Rank 1 is
    // the second row, where the saved 95000 comes in, and not a score made in level 3.
    EXPECT_EQ(gScoreTable[1][0][0], "Anna") << "the Normal table, where the saved game belongs";
    EXPECT_EQ(gScoreTable[1][1][0], "95000");
    for (int r = 0; r < kScoreRanks; ++r) EXPECT_NE(gScoreTable[r][0][1], "Anna") << r;
}

// From the map, as a player who has reached level 2 meets it: RANDOM plays
// level 1 with its field.
TEST_F(LevelSelectGame, RandomFromTheMapPlaysTheLevelWithItsField) {
    // Set on the running game and not on the profile, because Save copies the level from here.
    gGame->Level = 2;
    ASSERT_EQ(profile_->Save(), 1);
    TLevelSelectPtr screen = OpenSelect(false);
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->RandomLevel, 1);
    ASSERT_TRUE(PlayPressed(screen, TLevelSelect::BUTTON_RANDOM_ID));
    // The map was visible under level select, so it has to go as well when the game screen comes
    // up.
    EXPECT_EQ(gMapMode->Visible, 0);
    ExpectPlayable(1);
}

// Every shipped level, started through level select by a player who has
// finished the game, opens with its boxes and scenery and is not won by
// itself.
TEST_F(LevelSelectGame, EveryShippedLevelStartsWithItsField) {
    // Level 1 alone would open nothing, so completion is what opens the levels. It is set on the
    // save data itself, and the assertion after Save makes sure that it was kept.
    profile_->data->GameCompleted = 1;
    gGame->Level = 1;
    ASSERT_EQ(profile_->Save(), 1);
    ASSERT_EQ(profile_->data->GameCompleted, 1);
    // Levels above 67 stay locked even in a completed game and could not be started, however many
    // the game counts.
    const int last = std::min(levels_, 67);
    for (int n = 1; n <= last; ++n) {
        TLevelSelectPtr screen = OpenSelect(true);
        ASSERT_TRUE(screen) << n;
        // A new screen begins at page 0, so the arrow is pressed once for each full ten below n.
        // Level 37 takes three presses and then slot 6.
        for (int page = 0; page < (n - 1) / 10; ++page) screen->DePress(screen->BUTTON_ARROW_R_ID);
        screen->Icon[(n - 1) % 10]->DePress(1);
        ASSERT_EQ(screen->SelectedID, n);
        ASSERT_TRUE(PlayPressed(screen, TLevelSelect::BUTTON_PLAY_ID)) << n;
        ExpectPlayable(n);
        gGame->LeaveToMainMenu();
        // The next round hides the menu to open level select, so the menu has to be back first.
        for (int i = 0; i < 600 && gMainMenu->Visible == 0; ++i) Run(1);
        ASSERT_EQ(gMainMenu->Visible, 1) << n;
    }
}

}  // namespace
