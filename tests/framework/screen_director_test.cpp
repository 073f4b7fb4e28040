// The screen director: a change named by its two ends hides and shows the
// screens its table row lists, in that order; a change the table does not
// know shows and hides nothing; a screen not there is left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/widgets/screen_director.h"

namespace {

// A screen that writes down what the director does to it.
class TNotedScreen : public TWidget {
public:
    TNotedScreen(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    int SetHided(int hidden) override {
        log_.push_back(name_ + (hidden ? " leaves" : " sets up"));
        return 0;
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class ScreenDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = kScreenMainMenu; id < kScreenCount; ++id) {
            const auto screenId = static_cast<TScreenId>(id);
            screens[id] = std::make_shared<TNotedScreen>(ScreenName(screenId), log);
            TWidgetPtr screen = screens[id];
            bound[id] = BindScreen(screenId, [screen] { return screen; });
        }
    }
    void TearDown() override {
        for (int id = kScreenMainMenu; id < kScreenCount; ++id) BindScreen(static_cast<TScreenId>(id), bound[id]);
    }
    std::vector<std::string> log;
    TWidgetPtr screens[kScreenCount];
    TScreenLookup bound[kScreenCount];
};

TEST_F(ScreenDirectorTest, AChangeLeavesThenSetsUpInTheTablesOrder) {
    const struct {
        TScreenId from, to;
        std::vector<std::string> expected;
    } cases[] = {
        {kScreenVillage, kScreenMainMenu, {"trophy room leaves", "village leaves", "game leaves", "main menu sets up"}},
        {kScreenGame, kScreenVillage, {"game leaves", "village sets up"}},
        {kScreenVillage, kScreenVillage, {"village leaves", "village sets up"}},
        {kScreenVillage, kScreenTrophyRoom, {"trophy room sets up"}},
        {kScreenTrophyRoom, kScreenVillage, {"trophy room leaves"}},
        {kScreenMainMenu, kScreenNone, {"main menu leaves"}},
        {kScreenNone, kScreenMap, {"map sets up"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ScreenName(c.from)) + " to " + ScreenName(c.to));
        log.clear();
        EXPECT_TRUE(RequestScreen(c.to, c.from));
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(ScreenDirectorTest, AChangeTheTableDoesNotKnowShowsNothing) {
    EXPECT_FALSE(RequestScreen(kScreenTrophyRoom, kScreenMainMenu));
    EXPECT_FALSE(RequestScreen(kScreenGame, kScreenTrophyRoom));
    EXPECT_TRUE(log.empty());
}

TEST_F(ScreenDirectorTest, AScreenThatIsNotThereIsLeftOut) {
    BindScreen(kScreenTrophyRoom, [] { return TWidgetPtr(); });
    EXPECT_TRUE(RequestScreen(kScreenMainMenu, kScreenVillage));
    EXPECT_EQ(log, (std::vector<std::string>{"village leaves", "game leaves", "main menu sets up"}));
}

}  // namespace
