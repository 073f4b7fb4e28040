// The heroes' talk over the puzzle: the delay that holds the game, hurrying
// and skipping with the space bar, the close button, the buttons beside the
// speaker, the follow-up each state asks of the game screen, and typing that
// goes on after an in-game menu over the talk has closed.
#include "noted_game.h"

#include "puzzle/hud/game_menu.h"
#include "shell/dialogs/game_dialog.h"

namespace {

using GameDialogTest = NotedGameTest;

// The delay is 1500 ms, and for that time the dialog stays in the widget manager with no phrase
// and no skip button while it pauses the game frame by frame.
TEST_F(GameDialogTest, HoldsTheGameThroughItsDelayWithNothingShown) {
    TDialogGamePtr d = TDialogGame::Create(kId, 1500, 1);
    const int start = gTime;
    // Stops 50 ms short of the delay, so a last frame that runs a little past 1450 ms still lies
    // before the talk may begin.
    while (gTime < start + 1450) {
        Frame();
        ASSERT_FALSE(d->Dialog->Phrase) << "nothing shows before the delay, at " << gTime - start << " ms";
        ASSERT_FALSE(d->ButtonSkip->Visible);
    }
    // 75 pauses in 1450 ms leave room for frames of up to about 19 ms.
    EXPECT_GE(game->pauses, 75) << "the game is paused every frame of the delay";
    ASSERT_TRUE(FramesUntilTalking(d, 10));
    EXPECT_EQ(d->Dialog->Phrase->Author, "Redrice");
}

TEST_F(GameDialogTest, SpaceHurriesThenTurnsThePageAndTheLastPageRunsTheFollowUp) {
    // The third argument of Create picks what the game screen is asked for at the end: 1 starts
    // the text, 3 ends it, 2 asks for nothing.
    const struct {
        int state;
        TEventLog followUp;
    } cases[] = {{1, {"StartText"}}, {2, {}}, {3, {"EndText"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The same game screen serves the three cases, so the log of the last one must go first.
        game->log.clear();
        TDialogGamePtr d = TDialogGame::Create(kId, 0, c.state);
        ASSERT_TRUE(FramesUntilTalking(d));
        Frame(2);
        // Held across the key press: if the dialog still has this same printer afterwards, the
        // press did not move it to another phrase.
        TDialogPrinterPtr printer = d->Dialog->PhrasePrinter;
        const int lastTime = printer->chars.Last()->time;
        PressSpace();
        EXPECT_EQ(d->Dialog->PhrasePrinter, printer) << "a typing phrase is hurried, not left";
        // Hurrying cuts the time of the last character to a quarter, in whole numbers: 1001 would
        // become 250.
        EXPECT_EQ(printer->chars.Last()->time, lastTime / 4);
        for (int i = 0; i < 100 && !printer->done; ++i) Frame();
        ASSERT_TRUE(printer->done);
        PressSpace();
        EXPECT_NE(d->Dialog->Phrase->Content, "One two three.") << "a typed phrase turns the page at once";
        // Through the last phrase: each press hurries or turns.
        for (int i = 0; i < 40 && Listed(d); ++i) PressSpace();
        EXPECT_FALSE(Listed(d));
        // The button is a widget of its own in the manager's list, so it could stay behind when
        // the dialog leaves.
        EXPECT_FALSE(Listed(d->ButtonSkip));
        EXPECT_NE(d->Dialog->Death, 0);
        EXPECT_EQ(game->log, c.followUp);
        EXPECT_EQ(gPlayer->enable_hover, 1);
    }
}

TEST_F(GameDialogTest, CloseEndsAtAnyPhraseAndHidesThePointer) {
    TDialogGamePtr d = TDialogGame::Create(kId, 0, 1);
    ASSERT_TRUE(FramesUntilTalking(d));
    // The buttons come later than the phrase, since they stay hidden while the cloud fades in.
    for (int i = 0; i < 200 && !d->ButtonSkip->Visible; ++i) Frame();
    ASSERT_TRUE(d->ButtonClose->Visible);
    TPixmapPtr pic = FramePicture();
    ASSERT_TRUE(pic);
    ASSERT_TRUE(SavePixmapPNG(pic, ArtefactPath("game_dialog.png")));
    EXPECT_NE(Rgb(pic, static_cast<int>(d->ButtonClose->_x) + 17, static_cast<int>(d->ButtonClose->_y) + 17), 0u);
    ClickCentre(d->ButtonClose);
    EXPECT_FALSE(Listed(d));
    EXPECT_TRUE(d->Dialog->Phrases.IsEmpty()) << "the phrases left are never shown";
    EXPECT_EQ(game->log, (TEventLog{"StartText"}));
    EXPECT_GE(tutorial->hides, 1);
    EXPECT_EQ(gMouse->hided, 1);
    // The test's own pointer keeps the dialog alive after it has left the list. A second run of
    // the follow-up would show as a second StartText in the log.
    d->DePress(TDialogGame::ButtonClose_ID);  // a late press on a closed dialog changes nothing
    EXPECT_EQ(game->log, (TEventLog{"StartText"}));
}

TEST_F(GameDialogTest, ButtonsStandBesideTheSpeakerAndHideWhileTheCloudFades) {
    TDialogGamePtr d = TDialogGame::Create(kId, 0, 0);
    struct Seen {
        std::string speaker;
        int skipX, closeX;
    };
    std::vector<Seen> seen;
    int hiddenWhileFading = 0, shownWhileFading = 0;
    for (int i = 0; i < 2000 && Listed(d); ++i) {
        Frame();
        // The frame just run may have ended the talk, so the list is asked again before the phrase
        // is read.
        if (!Listed(d) || !d->Dialog->Phrase) continue;
        if (d->Dialog->alpha < 1) (d->ButtonSkip->Visible ? shownWhileFading : hiddenWhileFading)++;
        // Adds an entry when the speaker changes, so several phrases in a row by one hero count
        // once.
        if (d->ButtonSkip->Visible && (seen.empty() || seen.back().speaker != d->Dialog->Phrase->Author)) {
            seen.push_back({d->Dialog->Phrase->Author, static_cast<int>(d->ButtonSkip->_x),
                            static_cast<int>(d->ButtonClose->_x)});
            EXPECT_EQ(d->ButtonSkip->_y, 365);
            EXPECT_EQ(d->ButtonClose->_y, 365);
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].speaker, "Redrice");
    EXPECT_EQ(seen[0].skipX, 195);
    // The close button stands 35 to the right of the skip button for both heroes: 195 + 35 = 230
    // and 295 + 35 = 330.
    EXPECT_EQ(seen[0].closeX, 230);
    EXPECT_EQ(seen[1].speaker, "Ello");
    EXPECT_EQ(seen[1].skipX, 295);
    EXPECT_EQ(seen[1].closeX, 330);
    // Without a frame seen during a fade, the next check would hold for nothing.
    EXPECT_GT(hiddenWhileFading, 0);
    EXPECT_EQ(shownWhileFading, 0);
}

TEST_F(GameDialogTest, TypingGoesOnAfterAnInGameMenuOverTheTalkHasClosed) {
    TDialogGamePtr d = TDialogGame::Create(kId, 0, 1);
    ASSERT_TRUE(FramesUntilTalking(d));
    Frame(3);
    ShowGameMenu(game);
    const int before = ShownChars(d);
    Frame(20);
    EXPECT_EQ(ShownChars(d), before) << "the menu holds the talk still";
    PressKey(KEY_ESCAPE);
    for (int i = 0; i < 200 && gWidgetManager->TopModalWidget; ++i) Frame();
    ASSERT_FALSE(gWidgetManager->TopModalWidget) << "the menu has gone and nothing else is modal";
    // Counted afresh, because letters may already have been typed in the frames in which the menu
    // was going away.
    const int after = ShownChars(d);
    Frame(10);
    EXPECT_GT(ShownChars(d), after) << "the phrase goes on typing";
}

}  // namespace
