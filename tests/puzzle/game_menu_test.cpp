// The in-game menu: where its buttons sit, that a choice reaches the game
// screen only after the slide-out (Escape being resume, the last choice
// winning), and the locked to-island button of a level-select level.
#include "shell/noted_game.h"

#include "puzzle/hud/game_menu.h"

namespace {

using GameMenuTest = NotedGameTest;

// Searches from the tail of the widget list, so the most recently added menu is found first.
// Returns null when no menu is listed, which is why callers assert the result before using it.
TGameMenuPtr LastMenu() {
    for (auto l = gWidgetManager->WidgetsList.LastLink(); l; l = l->PrevLink())
        if (auto m = std::dynamic_pointer_cast<TGameMenu>(l->Value())) return m;
    return nullptr;
}

TEST_F(GameMenuTest, OpensPausedAboveTheScreenAndButtonsFollowThePanel) {
    ShowGameMenu(game);
    TGameMenuPtr menu = LastMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(game->pauses, 1);
    // One full panel height above the top edge, so the menu's lower edge starts at y 0 and nothing
    // of it shows yet.
    EXPECT_EQ(menu->_y, -menu->_height);
    EXPECT_EQ(menu->_x, 400 - menu->_width / 2);
    EXPECT_EQ(gWidgetManager->TopModalWidget, menu);
    ASSERT_TRUE(FramesUntilSettled(menu));
    const TButtonWidgetPtr buttons[] = {menu->Button_RESUME, menu->Button_OPTIONS, menu->Button_TOISLAND,
                                        menu->Button_HELP, menu->Button_MAINMENU};
    // Offsets from the panel's top, 55 apart, in the same order as the buttons array; the two are
    // read by one index.
    const int dy[] = {45, 100, 155, 210, 265};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(buttons[i]->_x, static_cast<int>(menu->_x + 47)) << i;
        EXPECT_EQ(buttons[i]->_y, static_cast<int>(menu->_y + dy[i])) << i;
        EXPECT_FALSE(buttons[i]->locked);
    }
    Frame(20);  // the veil has risen
    TPixmapPtr pic = FramePicture();
    ASSERT_TRUE(pic);
    ASSERT_TRUE(SavePixmapPNG(pic, ArtefactPath("game_menu.png")));
    // A centre pixel of 0 would be black, meaning the button was not drawn or is still covered.
    for (const auto& b : buttons)
        EXPECT_NE(Rgb(pic, static_cast<int>(b->_x) + b->_width / 2, static_cast<int>(b->_y) + b->_height / 2), 0u);
}

TEST_F(GameMenuTest, ChoiceIsReportedAfterTheSlideOutAndTheLastOneWins) {
    // RESUME to MAINMENU must keep the order of the buttons array below, since the default branch
    // subtracts RESUME to get an index: HELP is 4, so 4 - 1 = 3 picks Button_HELP.
    enum Act { ESCAPE, RESUME, OPTIONS, TOISLAND, HELP, MAINMENU, OPTIONS_THEN_ESCAPE, ESCAPE_THEN_HELP };
    const struct {
        Act act;
        int reported;
    } cases[] = {{ESCAPE, 1}, {RESUME, 1},   {OPTIONS, 2},             {TOISLAND, 3},
                 {HELP, 4},   {MAINMENU, 5}, {OPTIONS_THEN_ESCAPE, 1}, {ESCAPE_THEN_HELP, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act);
        // All cases share one game, so an entry left by the previous case would break the exact
        // comparison at the end.
        game->log.clear();
        ShowGameMenu(game);
        TGameMenuPtr menu = LastMenu();
        ASSERT_TRUE(FramesUntilSettled(menu));
        const TButtonWidgetPtr buttons[] = {menu->Button_RESUME, menu->Button_OPTIONS, menu->Button_TOISLAND,
                                            menu->Button_HELP, menu->Button_MAINMENU};
        switch (c.act) {
        case ESCAPE: PressKey(KEY_ESCAPE); break;
        case OPTIONS_THEN_ESCAPE:
            ClickCentre(menu->Button_OPTIONS);
            // Few enough frames that the panel is still sliding out, so the second choice arrives
            // before the first is reported.
            Frame(3);
            PressKey(KEY_ESCAPE);
            break;
        case ESCAPE_THEN_HELP:
            PressKey(KEY_ESCAPE);
            Frame(2);
            // Calls the handler directly, so the choice does not depend on hitting a button that
            // is moving.
            menu->DePress(TGameMenu::Button_HELP_ID);
            break;
        default: ClickCentre(buttons[c.act - RESUME]); break;
        }
        EXPECT_TRUE(game->log.empty()) << "nothing is said during the slide-out";
        ASSERT_TRUE(FramesUntilRemoved(menu));
        // Compares the whole log, so a replaced choice must leave no trace: OPTIONS_THEN_ESCAPE
        // gives DePress1 alone, not DePress2 followed by DePress1.
        EXPECT_EQ(game->log, (TEventLog{"DePress" + std::to_string(c.reported)}));
        // The buttons are listed as widgets of their own and have to leave the list along with the
        // menu.
        for (const auto& b : buttons) EXPECT_FALSE(Listed(b));
        EXPECT_FALSE(gWidgetManager->TopModalWidget);
    }
}

TEST_F(GameMenuTest, ToTheIslandIsLockedInALevelSelectLevel) {
    game->CustomLevel = 1;
    ShowGameMenu(game);
    TGameMenuPtr menu = LastMenu();
    ASSERT_TRUE(FramesUntilSettled(menu));
    EXPECT_EQ(menu->Button_TOISLAND->locked, 1);
    EXPECT_TRUE(menu->Button_TOISLAND->LockedImage);
    ClickCentre(menu->Button_TOISLAND);
    Frame(60);
    EXPECT_TRUE(Listed(menu)) << "the click does nothing and the menu stays";
    EXPECT_TRUE(game->log.empty());
    // Escape still works after the ignored click, and the single DePress1 shows that no island
    // choice was kept.
    PressKey(KEY_ESCAPE);
    ASSERT_TRUE(FramesUntilRemoved(menu));
    EXPECT_EQ(game->log, (TEventLog{"DePress1"}));
}

}  // namespace
