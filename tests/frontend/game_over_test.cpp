// The game-over sign: when SKIP is locked and which skips picture shows,
// what RETRY and SKIP hand back to the game once the sign has slid out, and
// which press wins when two come during the slide-out.
#include <string>
#include <vector>

#include "frontend/game_over/game_over.h"
#include "frontend/persistence/profile.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/dialog_fixture.h"
#include "support/frontend_screens.h"
#include "support/program_folder.h"

namespace {

// The game screen as the sign sees it: what it was asked to do.
class TRecordingGame : public TGame {
public:
    // Holds the calls in the order they came. Tests compare the whole list, so a wrong order or an
    // extra call fails too; those with several rounds clear it before each.
    std::vector<std::string> calls;
    int Clear() override {
        calls.push_back("Clear");
        return 0;
    }
    int Restart() override {
        calls.push_back("Restart");
        return 0;
    }
    // Leaves the player's data alone, so a change in the number of skips seen by a test comes from
    // the sign and not from the game.
    int Skip() override {
        calls.push_back("Skip");
        return 0;
    }
};

class GameOverTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        LoadResourcesStartingWith({"image_gameover", "image_skip", "image_button_retry", "image_button_skip"});
        game = std::make_shared<TRecordingGame>();
        gGame = game;
        gPlayer = std::make_shared<TPlayer>();
        auto p = std::make_shared<TProfile>();
        p->name = "Anna";
        p->data = std::make_shared<TGameData>();
        gPlayer->Profile = p;
        // The starting state for tests that set none: three skips on level 12 of the story, where
        // SKIP is open.
        Set(3, 12, 0);
    }
    void TearDown() override {
        game = nullptr;
        DialogTest::TearDown();
    }
    // Call this before Open, so that the new sign finds the state it is to be judged by.
    void Set(int skips, int level, int custom) {
        Data().Skips = static_cast<uint8_t>(skips);
        game->Level = level;
        game->CustomLevel = custom;
    }
    // A reference into the live profile: writing through it changes what the sign reads. It needs
    // the player and profile made in SetUp.
    TGameData& Data() { return *gPlayer->Profile->data; }
    // The sign just opened.
    std::shared_ptr<TGameOver> Open() {
        ShowGameOver();
        std::shared_ptr<TGameOver> sign;
        // Runs to the end of the list, so the last sign listed is returned, or null when there is
        // none.
        for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
            if (auto s = std::dynamic_pointer_cast<TGameOver>(w)) sign = s;
        return sign;
    }

    std::shared_ptr<TRecordingGame> game;
};

TEST_F(GameOverTest, SkipIsLockedWithoutSkipsOnTheStoryEndsAndForLevelSelect) {
    const struct {
        int skips, level, custom;
        const char* picture;  // null: locked, no picture
    } cases[] = {
        {0, 12, 0, nullptr},         {3, 31, 0, nullptr},         {3, 67, 0, nullptr},
        {3, 12, 1, nullptr},         {3, 12, 0, "IMAGE_SKIP3"},   {2, 30, 0, "IMAGE_SKIP2"},
        {1, 66, 0, "IMAGE_SKIP1"},
    };
    // Each locked row breaks one condition: no skips left, level 31 or 67, or a custom level.
    // Levels 30 and 66, right before the locked ones, stay open.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skips << " skips, level " << c.level << ", custom " << c.custom);
        Set(c.skips, c.level, c.custom);
        auto sign = Open();
        ASSERT_TRUE(sign);
        EXPECT_EQ(sign->BUTTON_SKIP->locked, c.picture ? 0 : 1);
        EXPECT_EQ(sign->Text2, c.picture ? gResManager->GetImage(c.picture) : nullptr);
        if (c.picture) {
            // If the picture were not loaded, the comparison above could pass with null on both
            // sides.
            EXPECT_TRUE(sign->Text2);
        }
        EXPECT_EQ(sign->BUTTON_RETRY->locked, 0);
        // Removed directly instead of by a button, so no action reaches the game and the next
        // round starts without this sign.
        gWidgetManager->RemoveWidget(sign);
    }
}

TEST_F(GameOverTest, TheSignSlidesDownWithItsButtonsAndUpBeforeActing) {
    auto sign = Open();
    EXPECT_EQ(sign->_y, -600);
    EXPECT_TRUE(sign->Modal);
    ASSERT_TRUE(FramesUntilSettled(sign));
    Frame();
    EXPECT_EQ(sign->_y, 0);
    EXPECT_EQ(sign->BUTTON_RETRY->_x, 200);
    EXPECT_EQ(sign->BUTTON_RETRY->_y, 470);
    EXPECT_EQ(sign->BUTTON_SKIP->_x, 404);
    EXPECT_EQ(sign->BUTTON_SKIP->_y, 472);
    ClickCentre(sign->BUTTON_RETRY);
    EXPECT_EQ(sign->PressedID, TGameOver::Button_RETRY_ID);
    EXPECT_TRUE(game->calls.empty()) << "nothing before the slide-out ends";
    ASSERT_TRUE(FramesUntilRemoved(sign));
    EXPECT_EQ(game->calls, (std::vector<std::string>{"Clear", "Restart"}));
    EXPECT_FALSE(Listed(sign->BUTTON_RETRY));
    EXPECT_FALSE(Listed(sign->BUTTON_SKIP));
    // RETRY costs nothing: the three skips from SetUp are still there.
    EXPECT_EQ(Data().Skips, 3);
}

TEST_F(GameOverTest, ASkipTakesOneSkipAndPassesTheLevel) {
    // With 1 the last skip is spent, which must still work and leave 0.
    for (int skips : {3, 1}) {
        game->calls.clear();
        Set(skips, 12, 0);
        auto sign = Open();
        ASSERT_TRUE(FramesUntilSettled(sign));
        ClickCentre(sign->BUTTON_SKIP);
        ASSERT_TRUE(FramesUntilRemoved(sign));
        EXPECT_EQ(Data().Skips, skips - 1);
        EXPECT_EQ(game->calls, std::vector<std::string>{"Skip"});
    }
    // The skips never go below 0, even when they ran out during the slide.
    game->calls.clear();
    // The sign opens with one skip, so SKIP is unlocked and the press counts. The count is then
    // emptied before the slide ends. It is an unsigned byte, so taking one from 0 would wrap to
    // 255; it has to stay 0, and the level is passed all the same.
    Set(1, 12, 0);
    auto sign = Open();
    // Hands the sign the button's id directly, so there is no need to wait until the button can be
    // clicked.
    sign->DePress(TGameOver::Button_SKIP_ID);
    Data().Skips = 0;
    ASSERT_TRUE(FramesUntilRemoved(sign));
    EXPECT_EQ(Data().Skips, 0);
    EXPECT_EQ(game->calls, std::vector<std::string>{"Skip"});
}

TEST_F(GameOverTest, TheLastActingPressDuringTheSlideOutDecides) {
    const struct {
        int skips;
        int first, second;
        std::vector<std::string> calls;
        int skipsAfter;
    } cases[] = {
        {0, TGameOver::Button_RETRY_ID, TGameOver::Button_SKIP_ID, {"Clear", "Restart"}, 0},  // SKIP locked
        {2, TGameOver::Button_RETRY_ID, TGameOver::Button_SKIP_ID, {"Skip"}, 1},
        {2, TGameOver::Button_SKIP_ID, TGameOver::Button_RETRY_ID, {"Clear", "Restart"}, 2},
    };
    // In the first row the locked SKIP does not displace RETRY. In the second SKIP replaces RETRY
    // and the skips go from 2 to 1. In the third RETRY replaces SKIP and both skips remain, which
    // shows that a skip is taken when the slide ends and not at the press.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skips << " skips, " << c.first << " then " << c.second);
        game->calls.clear();
        Set(c.skips, 12, 0);
        auto sign = Open();
        ASSERT_TRUE(FramesUntilSettled(sign));
        sign->DePress(c.first);
        // A few frames only, so that the second press comes while the sign is still sliding out
        // and has not acted yet.
        Frame(3);
        sign->DePress(c.second);
        ASSERT_TRUE(FramesUntilRemoved(sign));
        EXPECT_EQ(game->calls, c.calls);
        EXPECT_EQ(Data().Skips, c.skipsAfter);
    }
}

TEST_F(GameOverTest, PictureOfTheSign) {
    // Two skips on an open level, so the picture includes an unlocked SKIP and the skips image.
    Set(2, 12, 0);
    auto sign = Open();
    ASSERT_TRUE(FramesUntilSettled(sign));
    Frame(2);
    ASSERT_TRUE(SavePixmapPNG(FramePicture(), ArtefactPath("game_over.png")));
}

}  // namespace
