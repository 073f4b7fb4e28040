// The credits (closing on a click or a key, the scroll coming round, the
// backgrounds taking turns) and the help page of the in-game menu.
#include <string>

#include "frontend/credits/credits.h"
#include "frontend/credits/help.h"
#include "frontend/main_menu/main_menu.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "shell/dialog_fixture.h"
#include "shell/text/language.h"
#include "support/frontend_screens.h"
#include "support/program_folder.h"

namespace {

// Drives the credits and the help page frame by frame through the widget manager and checks the
// fields and the widget list they leave behind. The fixture puts a quiet game and a stub main menu
// into the globals, so a closing screen has somewhere to go and the stub's count tells how often
// it was shown. Tests open a screen, wait for its fade or slide to end, and then feed input or set
// the clock by hand.
class TQuietGame : public TGame {
public:
    int Pause(int) override { return 0; }
};

constexpr int kReturn = 13, kEscape = 27, kSpace = 32;

class CreditsHelpTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses resources.
        if (IsSkipped()) return;
        LoadResourcesStartingWith({"image_credits", "image_gamemenu", "font_hi"});
        LoadLanguageTexts();
        gFontHi = gResManager->GetBMFont("FONT_HI");
        menu = std::make_shared<TMenuStub>();
        gMainMenu = menu;
        gGame = std::make_shared<TQuietGame>();
    }
    void TearDown() override {
        menu = nullptr;
        DialogTest::TearDown();
    }
    // Waits for the fade to clear, but for 200 frames at most, so a stuck fade cannot hang the
    // test. The result is null if no credits are listed.
    std::shared_ptr<TCredits> OpenCredits() {
        ShowCredits();
        auto credits = FindListed<TCredits>();
        for (int i = 0; i < 200 && gFade->alpha != 0.0f; ++i) Frame();
        return credits;
    }
    std::shared_ptr<TMenuStub> menu;
};

TEST_F(CreditsHelpTest, AClickClosesTheCreditsIntoTheMainMenu) {
    auto credits = OpenCredits();
    ASSERT_TRUE(credits);
    Frame(10);
    EXPECT_EQ(credits->hiding, 0);
    Click(400, 300);
    EXPECT_EQ(credits->hiding, 1);
    ASSERT_TRUE(FramesUntilRemoved(credits, 60));
    EXPECT_EQ(menu->shown, 1);
    Frame(5);
    EXPECT_EQ(menu->shown, 1) << "closed once";
}

TEST_F(CreditsHelpTest, AHeldKeyDelaysTheCloseButAHeldButtonDoesNot) {
    const struct {
        bool key;  // false: the left mouse button is held
        bool closedWhileHeld;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key ? "key" : "button");
        // The stub lives through both cases, so its count starts again here; otherwise the second
        // case would end at 2.
        menu->shown = 0;
        auto credits = OpenCredits();
        if (c.key) InjectKey(kSpace, true);
        else InjectMouseButton(1, true, 400, 300);
        Frame(60);
        // Both presses start the closing at once; a held key only puts off the removal, which
        // follows its release.
        EXPECT_EQ(credits->hiding, 1);
        EXPECT_EQ(FindListed<TCredits>() == nullptr, c.closedWhileHeld);
        if (c.key) InjectKey(kSpace, false);
        else InjectMouseButton(1, false, 400, 300);
        ASSERT_TRUE(FramesUntilRemoved(credits, 60));
        EXPECT_EQ(menu->shown, 1);
    }
}

TEST_F(CreditsHelpTest, TheTextScrollsOutOfTheTopBeforeItStartsAgainAt500) {
    auto credits = OpenCredits();
    ASSERT_TRUE(credits && credits->Text);
    ASSERT_GT(credits->Text->height, 500) << "the text is taller than its window";
    // At this y the last row has just left the top. One Update(1) moves the text up by 0.4: from
    // top + 0.5 to top + 0.1, and the next would pass top, so y goes to 500 instead.
    const float top = -static_cast<float>(credits->Text->height);
    credits->y = top + 0.5f;  // its last row still shows
    credits->Update(1);
    EXPECT_NEAR(credits->y, top + 0.1f, 1e-3);
    credits->Update(1);
    EXPECT_EQ(credits->y, 500);
}

TEST_F(CreditsHelpTest, TheFirstBackgroundKeepsItsTwentySecondsAndThenTheyAlternate) {
    Frame(50);  // the game has run a while before the credits open
    auto credits = OpenCredits();
    const int opened = credits->ChangeTime;
    const struct {
        int at;
        int back;  // index into Backs
    } steps[] = {{1000, 1}, {20000, 1}, {20001, 0}, {40001, 0}, {40002, 1}};
    // A background changes once more than 20000 has passed since the last change: 20000 keeps the
    // first, 20001 changes it. The next span counts from there, so 40001 still keeps the second
    // and 40002 changes back.
    for (const auto& s : steps) {
        gTime = opened + s.at;
        credits->Update(0);
        EXPECT_EQ(credits->Back, credits->Backs[s.back]) << s.at;
    }
}

TEST_F(CreditsHelpTest, ReturnEscapeAndOkCloseTheHelpIntoTheInGameMenu) {
    // 0 is no key here: it stands for a click on OK.
    for (int how : {kReturn, kEscape, 0}) {
        SCOPED_TRACE(how);
        auto help = ShowHelp();
        ASSERT_TRUE(FramesUntilSettled(help));
        EXPECT_EQ(help->_y, 300 - help->_height / 2);
        if (how) PressKey(how);
        else ClickCentre(help->BUTTON_OK);
        EXPECT_EQ(help->PressedID, THelp::BUTTON_OK_ID);
        ASSERT_TRUE(FramesUntilRemoved(help));
        EXPECT_FALSE(Listed(help->BUTTON_OK));
        auto gameMenu = FindListed<TGameMenu>();
        ASSERT_TRUE(gameMenu);
        // Without this the next round could find this menu and pass although its own help opened
        // none.
        gWidgetManager->RemoveWidget(gameMenu);
        Frame();
    }
}

TEST_F(CreditsHelpTest, OkStaysInItsPlaceWhileThePanelIsDragged) {
    auto help = ShowHelp();
    ASSERT_TRUE(FramesUntilSettled(help));
    Frame();
    const int x0 = static_cast<int>(help->_x), y0 = static_cast<int>(help->_y);
    Move(300, 100);
    Button(1, true, 300, 100);
    Move(320, 105);
    Move(330, 112);
    Button(1, false, 330, 112);
    // The whole drag counts, from (300, 100) to (330, 112), with the stop at (320, 105) not added
    // twice.
    EXPECT_EQ(static_cast<int>(help->_x), x0 + 30);
    EXPECT_EQ(static_cast<int>(help->_y), y0 + 12);
    EXPECT_EQ(help->BUTTON_OK->_x, help->_x + 212);
    EXPECT_EQ(help->BUTTON_OK->_y, help->_y + 505);
    EXPECT_EQ(help->PressedID, 0) << "a drag is no press";
}

TEST_F(CreditsHelpTest, PicturesOfTheCreditsAndTheHelp) {
    auto credits = OpenCredits();
    // A fixed scroll position, so the picture does not depend on how long the fade took.
    credits->y = 120;
    credits->alpha = 1;
    credits->alpha_state = 1;
    Frame();
    ASSERT_TRUE(SavePixmapPNG(FramePicture(), ArtefactPath("credits.png")));
    gWidgetManager->RemoveWidget(credits);
    auto help = ShowHelp();
    ASSERT_TRUE(FramesUntilSettled(help));
    Frame(2);
    ASSERT_TRUE(SavePixmapPNG(FramePicture(), ArtefactPath("help.png")));
}

}  // namespace
