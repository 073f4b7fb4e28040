// The game-mode choice: what each press does from the main menu and from the
// island map, and when; the last press during the slide-out; a player
// without save data; and a new Relaxed game started in the real game.
#include <string>

#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "frontend/comics/comics.h"
#include "frontend/game_select/game_select.h"
#include "frontend/map/map_mode.h"
#include "platform/input.h"
#include "players_fixture.h"

namespace {

// Drives the game-mode panel with button presses and Escape, and checks what reaches the main
// menu, the map, the running game and the save data, and at what moment. The fixture tests open a
// panel, let it settle, press, and then run frames until the panel is gone. Two separate values
// matter throughout: gGame->GameMode is the running game's mode and data->GameMode is the mode
// kept in the save. The last test uses no fixture: it plays the real game from scripts whose frame
// numbers carry on from one script to the next.
class GameSelect : public PlayersTest {
protected:
    void SetUp() override {
        PlayersTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it adds a player.
        if (IsSkipped()) return;
        player = AddPlayer("Anna");
        // A plain pointer into the profile's save data, good only while player->data still holds
        // that object. A test that replaces player->data must not touch it afterwards.
        data = player->data.get();
        // Progress other than zero, so that an erase shows: Level and Scores both fall to 0.
        data->Level = 7;
        data->Scores = 900;
        gMapMode = std::make_shared<TMapMode>();
    }
    TGameSelectPtr OpenPanel(int menuFlag) {
        TGameSelectPtr panel = ShowGameSelect(menuFlag);
        // EXPECT rather than ASSERT, because an ASSERT needs a function that returns void.
        EXPECT_TRUE(FramesUntilSettled(panel));
        return panel;
    }
    // A press: a button id, or Escape as 0.
    void Press(const TGameSelectPtr& panel, int id) {
        // Escape goes in as a key and names no panel, so it gets there through the key handling.
        // The buttons are pressed on the panel directly.
        if (id == 0)
            PressKey(KEY_ESCAPE);
        else
            panel->DePress(id);
    }
    TProfilePtr player;
    TGameData* data = nullptr;
};

TEST_F(GameSelect, FromTheMenuTheModeChangesOnlyOnceThePanelHasSlidOut) {
    const struct {
        const char* what;
        int press;
        int menuPressed;  // what the menu was told to do
        int mode;         // the game's mode afterwards (it was 1)
        int saved;        // the save data's mode afterwards (it was 0)
    } cases[] = {
        {"NORMAL", TGameSelect::BUTTON_NORMAL_ID, TMainMenu::Button_START_ID, 0, 0},
        {"RELAXED", TGameSelect::BUTTON_RELAXED_ID, TMainMenu::Button_START_ID, 1, 1},
        // No new game: the saved game keeps its mode.
        {"LEVEL", TGameSelect::BUTTON_LEVEL_ID, TMainMenu::Button_LEVEL_ID, 1, 0},
        {"the cross", TGameSelect::BUTTON_CROSS_ID, 0, 1, 0},
        {"Escape", 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The two modes start out different so that a write to either can be seen: NORMAL has to
        // turn the game's 1 into 0, and RELAXED has to turn the save's 0 into 1.
        gGame->GameMode = 1;
        data->GameMode = 0;
        // A START case leaves its press and a fading menu behind. Both are cleared, or the next
        // case would find them.
        menu->PressedID = 0;
        menu->MainMenuUpdater = nullptr;
        TGameSelectPtr panel = OpenPanel(1);
        Press(panel, c.press);
        Frame();
        // NORMAL is the case that proves this, since its mode ends as 0 and is still 1 here.
        EXPECT_EQ(gGame->GameMode, 1) << "not while it slides out";
        // The moment is checked for START alone. For LEVEL, PressedID is compared after the panel
        // has gone.
        if (c.menuPressed == TMainMenu::Button_START_ID) {
            EXPECT_EQ(menu->PressedID, c.menuPressed) << "the menu is told at the press";
            EXPECT_TRUE(menu->MainMenuUpdater && menu->MainMenuUpdater->IsHiding());
        }
        ASSERT_TRUE(FramesUntilRemoved(panel));
        EXPECT_EQ(gGame->GameMode, c.mode);
        EXPECT_EQ(data->GameMode, c.saved) << "the save data takes a new game's mode";
        EXPECT_EQ(menu->PressedID, c.menuPressed);
        // Even NORMAL and RELAXED leave the progress in place here, because the menu has not
        // finished its own fade yet.
        EXPECT_EQ(data->Level, 7) << "the menu erases only once it is black";
        EXPECT_FALSE(Listed(panel->BUTTON_NORMAL));
    }
}

TEST_F(GameSelect, FromTheMapNewGameErasesTheProgressAtThePress) {
    gGame->GameMode = 0;
    // Flag 0 opens the panel as the map does, and 1 as the main menu does.
    TGameSelectPtr panel = OpenPanel(0);
    panel->DePress(TGameSelect::BUTTON_RELAXED_ID);
    // No frame has run since the press, so the erase and the map's PressedID must come from
    // DePress itself. The mode alone waits for the slide-out.
    EXPECT_EQ(data->Level, 0);
    EXPECT_EQ(data->Scores, 0);
    EXPECT_EQ(gMapMode->PressedID, TMapMode::Button_NEWGAME_ID);
    EXPECT_EQ(gGame->GameMode, 0);
    ASSERT_TRUE(FramesUntilRemoved(panel));
    EXPECT_EQ(gGame->GameMode, 1);
    EXPECT_EQ(data->GameMode, 1);
}

TEST_F(GameSelect, TheLastPressDuringTheSlideOutDecides) {
    const struct {
        const char* what;
        int first, second;
        int mode;  // it was 1
    } cases[] = {
        {"NORMAL then Escape: the menu starts a game in the old mode", TGameSelect::BUTTON_NORMAL_ID, 0, 1},
        {"RELAXED then NORMAL", TGameSelect::BUTTON_RELAXED_ID, TGameSelect::BUTTON_NORMAL_ID, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gGame->GameMode = 1;
        menu->PressedID = 0;
        TGameSelectPtr panel = OpenPanel(1);
        panel->DePress(c.first);
        // Two frames put the second press in the middle of the slide-out, while the panel still
        // takes input.
        Frame(2);
        Press(panel, c.second);
        // Escape is noted under the id of the cross, so both ways of closing look the same
        // afterwards.
        EXPECT_EQ(panel->PressedID, c.second == 0 ? TGameSelect::BUTTON_CROSS_ID : c.second);
        ASSERT_TRUE(FramesUntilRemoved(panel));
        // In the first case the closing press wins over NORMAL, so the mode stays 1 although the
        // menu has already been told to start. In the second, NORMAL replaces RELAXED and the mode
        // becomes 0.
        EXPECT_EQ(gGame->GameMode, c.mode);
        EXPECT_EQ(menu->PressedID, TMainMenu::Button_START_ID) << "the first press told the menu";
    }
}

TEST_F(GameSelect, APlayerWithoutSaveDataOrNoPlayerAtAll) {
    // The first round has a profile whose save data is null, the second has no profile. Either way
    // the press has no save to write, and the running game must still take the mode.
    for (int withPlayer : {1, 0}) {
        SCOPED_TRACE(withPlayer);
        player->data = nullptr;
        gPlayer->Profile = withPlayer ? player : nullptr;
        // Set back in each round, or the 1 left by the first would make the second pass without
        // doing anything.
        gGame->GameMode = 0;
        TGameSelectPtr panel = OpenPanel(0);
        panel->DePress(TGameSelect::BUTTON_RELAXED_ID);
        ASSERT_TRUE(FramesUntilRemoved(panel));
        EXPECT_EQ(gGame->GameMode, 1);
    }
}

// The real game: a new player presses START, picks RELAXED, and the new
// game starts in that mode.
TEST(GameSelectNewGame, RelaxedFromTheMenuStartsTheGameRelaxed) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TScriptedDriver driver;
    driver.drawAll = false;  // only the shot's frame is looked at
    ASSERT_TRUE(TProfile::Create("Anna", 1));
    gProfileList.Clear();
    ASSERT_GE(OpenGameScreens(), 1);
    // Starts from the other mode, so that RELAXED at the end can come from nothing but the choice.
    gGame->GameMode = TGame::NORMAL;
    // Script numbers are frames counted from the driver's start. These 60 lead up to the script
    // that begins at 60, the next 70 reach 130, then 20 more reach 150, where the last script
    // begins.
    driver.Run(60);
    ASSERT_TRUE(gMainMenu && !gMainMenu->Buttons.empty());
    // The boards hang and swing, so the click goes where the START board is now and not to a fixed
    // place.
    const int x = static_cast<int>(gMainMenu->Buttons[0]->Center->x);
    const int y = static_cast<int>(gMainMenu->Buttons[0]->Center->y);
    std::string error;
    ASSERT_TRUE(driver.ParseScript("60 move " + std::to_string(x) + " " + std::to_string(y) + "\n62 click " +
                                       std::to_string(x) + " " + std::to_string(y) + "\n",
                                   error));
    driver.Run(70);
    auto panel = std::dynamic_pointer_cast<TGameSelect>(gWidgetManager->TopModalWidget);
    ASSERT_TRUE(panel) << "a player without progress chooses a mode";
    ASSERT_TRUE(driver.ParseScript("130 move 500 300\n148 shot " + ArtefactPath("game_select.png") + "\n", error));
    driver.Run(20);
    ASSERT_TRUE(panel->BUTTON_RELAXED);
    // Read after the panel has had 20 more frames to arrive, because the click needs the place
    // where the button ends up. Half the width and height are added to reach its middle.
    const int rx = static_cast<int>(panel->BUTTON_RELAXED->_x) + panel->BUTTON_RELAXED->_width / 2;
    const int ry = static_cast<int>(panel->BUTTON_RELAXED->_y) + panel->BUTTON_RELAXED->_height / 2;
    ASSERT_TRUE(driver.ParseScript("150 move " + std::to_string(rx) + " " + std::to_string(ry) + "\n152 click " +
                                       std::to_string(rx) + " " + std::to_string(ry) + "\n",
                                   error));
    // Runs to frame 160, eight frames after the click at 152, when the panel is still on its way
    // out.
    driver.Run(10);
    EXPECT_EQ(gGame->GameMode, TGame::NORMAL) << "not while the panel slides out";
    // Long enough for the panel to leave, the menu to fade to black and the new game to open.
    driver.Run(250);
    EXPECT_EQ(gGame->GameMode, TGame::RELAXED);
    EXPECT_TRUE(gMainMenu->MainMenuUpdater == nullptr) << "the menu has faded to black and left";
    bool comics = false;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList) comics = comics || std::dynamic_pointer_cast<TComics>(w);
    EXPECT_TRUE(comics) << "the new game opens with its comics";
    ChangeDir(previous);
}

}  // namespace
