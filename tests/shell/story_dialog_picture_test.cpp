// A story dialog of the shipped script drawn over the puzzle backdrop with
// the two heroes, half typed and fully typed; the pictures are saved under
// artefacts/ in the build folder.
#include <string>

#include "framework/core/main_loop.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "frontend/persistence/profile.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/story_dialog.h"
#include "shell/text/dialog_script.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// Dark pixels of the printed text inside the speech cloud.
int TextPixels(const TPixmapPtr& shot, int x0, int y0, int w, int h) {
    // Counts a pixel when each of its three low bytes is below 60; the top byte is ignored. Plain
    // text at 20, 20, 20 counts, while a letter with one strong channel, such as a red one, does
    // not.
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            uint32_t p = shot->ReadPixel(x, y);
            if (((p >> 16) & 255) < 60 && ((p >> 8) & 255) < 60 && (p & 255) < 60) ++n;
        }
    return n;
}

TEST(StoryDialogPicture, HalfTypedAndFullyTyped) {
    // Both skips come before any global is replaced, so a skipped run leaves nothing to put back.
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    if (!OpenTestScreen()) GTEST_SKIP() << "no display";
    std::string artefacts = LUMO_ARTEFACTS;
    CreateDir(artefacts, true);
    TDataSetScope scope(LUMO_GAME_DIR);
    InstallBMFontLoader();
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    LoadDialogs();

    auto savedGame = gGame;
    auto savedPlayer = gPlayer;
    gGame = std::make_shared<TGame>();
    gPlayer = std::make_shared<TPlayer>();
    gPlayer->Profile = std::make_shared<TProfile>();
    gPlayer->Profile->name = "Mira";
    // The clock is moved by hand: frame() adds 18 at a time, so the typing does not depend on the
    // speed of the machine.
    gTime = 100000;

    TImagePtr back = gResManager->GetImage("IMAGE_BACK");
    TImagePtr redrice = gResManager->GetImage("IMAGE_REDRICE");
    TImagePtr ello = gResManager->GetImage("IMAGE_ELLO");
    TDialog_Ptr d = TDialog_::Create(1004, gResManager->GetBMFont("FONT_COMIC"), 45, 145, 300);
    // Create shows no phrase yet, so the first NextPhrase call below brings up the first one.
    ASSERT_GE(d->Phrases.Count(), 8u);
    // The phrase about the red line, spoken by Ello.
    for (int i = 0; i < 7; ++i) d->NextPhrase();
    ASSERT_EQ(d->Phrase->Author, "Ello");

    // The captures are by reference, so when d is given a second dialog further down, draw and
    // frame work on that one without change.
    auto draw = [&] {
        Cls();
        SetColor(255, 255, 255);
        SetAlpha(1);
        // A missing image is left out of the picture and does not fail the test.
        if (back) DrawImage(back, 0, 0, 0);
        if (redrice) DrawImage(redrice, 20, 440, 0);
        if (ello) DrawImage(ello, 120, 440, 0);
        d->Draw();
    };
    // The clock moves first, then the visuals pass lets the printer reveal what is now due, then
    // the dialog moves its cloud, and the picture comes last. Characters are 40 apart, so at 18 a
    // frame one appears about every second or third frame.
    auto frame = [&] {
        gTime += 18;
        TVisuals::UpdateVisuals(1);
        d->Update(1);
        draw();
    };
    // The cloud without text, for comparison.
    d->alpha = 1;
    // This calls draw and not frame: no time passes, so the cloud is opaque but no character is
    // visible yet.
    draw();
    // Ello's text starts at 145, 300, so the rectangle begins five pixels above it. All three
    // counts must use the same rectangle to be comparable.
    int noInk = TextPixels(GrabScreen(), 145, 295, 230, 100);
    d->alpha = 0;
    const int half = static_cast<int>(d->PhrasePrinter->chars.Count()) / 2;
    // visible is 0 or 1, so the sum is the number of characters shown so far.
    auto shown = [&] {
        int n = 0;
        for (auto it = d->PhrasePrinter->chars.FirstLink(); it; it = it->NextLink()) n += it->Value()->visible;
        return n;
    };
    // The limit of 500 frames, 9000 on the clock, ends the loop even if the typing stalls; the ink
    // counts below would then fail.
    for (int i = 0; i < 500 && shown() < half; ++i) frame();
    ASSERT_TRUE(SaveScreenPNG(artefacts + "/story_dialog_half.png"));
    int halfInk = TextPixels(GrabScreen(), 145, 295, 230, 100);
    for (int i = 0; i < 500 && !d->PhrasePrinter->done; ++i) frame();
    ASSERT_TRUE(SaveScreenPNG(artefacts + "/story_dialog_full.png"));
    int fullInk = TextPixels(GrabScreen(), 145, 295, 230, 100);
    EXPECT_EQ(d->alpha, 1.0f);
    // Dark parts of the cloud and the backdrop are in both counts, so the difference comes from
    // the letters alone.
    EXPECT_GT(halfInk, noInk + 100);
    EXPECT_GT(fullInk, halfInk + 100);
    // The player's view: the red line's warning, then "Aim well!", typed out.
    CreateDir(artefacts + "/player_view", true);
    ASSERT_TRUE(SaveScreenPNG(artefacts + "/player_view/critical_line_warning.png"));
    d = TDialog_::Create(1004, gResManager->GetBMFont("FONT_COMIC"), 45, 145, 300);
    // A new dialog starts again from its first phrase, so four calls are counted from the
    // beginning and not from where the old dialog stood.
    for (int i = 0; i < 4; ++i) d->NextPhrase();
    ASSERT_EQ(d->Phrase->Author, "Redrice");
    for (int i = 0; i < 1500 && !d->PhrasePrinter->done; ++i) frame();
    ASSERT_TRUE(SaveScreenPNG(artefacts + "/player_view/tutorial_bubble_level01.png"));

    // Printers put themselves on this global list; emptying it keeps them out of later tests.
    gVisualsList.Clear();
    gGame = savedGame;
    gPlayer = savedPlayer;
    ResetDialogScript();
}

}  // namespace
