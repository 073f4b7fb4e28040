// The picture that ends the game: it ignores clicks while it fades in; a
// click then takes the final score to the high scores, erases and saves the
// progress and rolls the credits, which end in the main menu. Without its
// picture it shows black and still leads on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/resources/masked_image.h"
#include "framework/text/log.h"
#include "frontend/credits/credits.h"
#include "frontend/game_over/game_complete.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/scores_file.h"
#include "platform/files.h"
#include "puzzle/game/game.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/world/player.h"
#include "shell/dialog_fixture.h"
#include "support/frontend_screens.h"
#include "support/program_folder.h"

namespace {

class GameCompleteTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        LogOpen(home_.Path());
        menu = std::make_shared<TMenuStub>();
        gMainMenu = menu;
        gGame = std::make_shared<TGame>();
        gGame->Level = 67;
        gGame->Stage = 36;
        gPlayer = std::make_shared<TPlayer>();
        profile = TProfile::Create("Anna", 1);
        ASSERT_TRUE(profile);
        gPlayer->Profile = profile;
        TGameData& d = *profile->data;
        d.Level = 67;
        d.Stage = 36;
        d.Skips = 1;
        d.GameCompleted = 1;
        d.Scores = 240000;       // as saved when the last stage began
        gPlayer->scores = 250000;  // with the last level's points
    }
    void TearDown() override {
        LogClose();
        menu = nullptr;
        profile = nullptr;
        DialogTest::TearDown();
    }
    // Frames until the fade has cleared (at most `limit`).
    void FramesUntilClear(int limit = 200) {
        for (int i = 0; i < limit && gFade->alpha != 0.0f; ++i) Frame();
    }
    // What the save file holds now.
    TGameData Saved() {
        TProfile read;
        read.path = profile->path;
        read.data = std::make_shared<TGameData>();
        read.ReloadHeader();
        return *read.data;
    }

    TTempHome home_;
    std::shared_ptr<TMenuStub> menu;
    std::shared_ptr<TProfile> profile;
};

TEST_F(GameCompleteTest, AClickAfterTheFadeInEndsTheGameIntoTheHighScoresAndTheCredits) {
    gPuzzleHooks.ShowGameComplete();  // as the village's finale opens it
    auto picture = FindListed<TGameComplete>();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->Image);
    Click(400, 300);  // during the fade-in
    Click(400, 300);
    EXPECT_EQ(picture->hiding, 0);
    FramesUntilClear();
    Frame(3);
    EXPECT_EQ(picture->hiding, 0) << "clicks made while it faded in are not kept";
    Click(400, 300);
    EXPECT_EQ(picture->hiding, 1);
    ASSERT_TRUE(FramesUntilRemoved(picture));
    EXPECT_EQ(gScoreTable[0][0][0], "Anna");
    EXPECT_EQ(gScoreTable[0][1][0], "250000");
    const TGameData saved = Saved();
    EXPECT_EQ(saved.Stage, 1);
    EXPECT_EQ(saved.Level, 1);
    EXPECT_EQ(saved.Skips, 3);
    EXPECT_EQ(saved.GameCompleted, 1);
    EXPECT_EQ(saved.Scores, 0);
    auto credits = FindListed<TCredits>();
    ASSERT_TRUE(credits);
    FramesUntilClear();
    Click(400, 300);
    ASSERT_TRUE(FramesUntilRemoved(credits));
    EXPECT_EQ(menu->shown, 1);
}

TEST_F(GameCompleteTest, AMissingPictureShowsBlackAndStillLeadsToTheCredits) {
    TTempDir empty;
    const std::string game = CurrentDir();
    ASSERT_TRUE(ChangeDir(empty.Path()));
    ShowGameComplete();
    ChangeDir(game);
    auto picture = FindListed<TGameComplete>();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->Image);
    FramesUntilClear();
    TPixmapPtr shot = FramePicture();
    EXPECT_EQ(Rgb(shot, 400, 300), 0u);
    Click(400, 300);
    ASSERT_TRUE(FramesUntilRemoved(picture));
    EXPECT_TRUE(FindListed<TCredits>());
    EXPECT_NE(TakeLog(home_.Path()).find("gamecomplete.jpg"), std::string::npos);
}

// Once the fade has cleared, the screen is the end picture itself, drawn
// whole and unveiled: nearly every pixel as the picture's file has it, and
// the picture lit (not a black screen of a picture that failed).
TEST_F(GameCompleteTest, PictureOfTheEnd) {
    ShowGameComplete();
    FramesUntilClear();
    const TPixmapPtr shot = FramePicture();
    ASSERT_TRUE(SavePixmapPNG(shot, ArtefactPath("game_complete.png")));
    const TPixmapPtr picture = LoadResourcePixmap(kGameCompletePicture);
    ASSERT_TRUE(picture);
    const int w = std::min(picture->Width(), shot->Width()), h = std::min(picture->Height(), shot->Height());
    int same = 0;
    double light = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = shot->ReadPixel(x, y), q = picture->ReadPixel(x, y);
            int worst = 0;
            for (int c = 0; c < 24; c += 8)
                worst = std::max(worst, std::abs(int((p >> c) & 0xFF) - int((q >> c) & 0xFF)));
            same += worst <= 8;
            light += ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3.0;
        }
    const double sameShare = double(same) / (w * h), meanLight = light / (w * h);
    std::printf("end picture: %.1f%% of its pixels as the file has them, mean light %.0f\n", 100 * sameShare,
                meanLight);
    EXPECT_GE(w, 800);
    EXPECT_GE(h, 600);
    EXPECT_GE(sameShare, 0.95) << "the end picture is not what the screen shows";
    EXPECT_GT(meanLight, 40) << "the end shows dark";
}

}  // namespace
