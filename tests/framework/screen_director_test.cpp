// The screen director: a change named by its two ends hides and shows the
// screens its table row lists, in that order; a change the table does not
// know shows and hides nothing; a screen not there is left out; a fading
// change waits for its veil's black and is acted on at the moment of the
// frame it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/widgets/screen_director.h"
#include "framework/widgets/screen_switch.h"

namespace {

// A screen that writes down what the director does to it.
class TNotedScreen : public TWidget {
public:
    // The log is kept by reference, so it must outlive the screen. In the fixture `log` is
    // declared before `screens` and is therefore destroyed after them.
    TNotedScreen(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // Writes a note and does not pass the call on to TWidget, so the log holds the director's
    // calls in their order and nothing depends on whether the screen was shown before.
    int SetHided(int hidden) override {
        log_.push_back(name_ + (hidden ? " leaves" : " sets up"));
        return 0;
    }

protected:
    std::string name_;
    std::vector<std::string>& log_;
};

class ScreenDirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = kScreenMainMenu; id < kScreenCount; ++id) {
            const auto screenId = static_cast<TScreenId>(id);
            screens[id] = std::make_shared<TNotedScreen>(ScreenName(screenId), log);
            // The lookup captures this copy of the pointer by value, so it keeps the screen alive
            // by itself and does not read `screens` again.
            TWidgetPtr screen = screens[id];
            // BindScreen hands back the lookup it replaces; it is kept here so that TearDown can
            // put it back.
            bound[id] = BindScreen(screenId, [screen] { return screen; });
        }
    }
    void TearDown() override {
        // Walks the same range as SetUp. Without this the bindings would outlast the fixture and
        // lead to screens whose log is gone.
        for (int id = kScreenMainMenu; id < kScreenCount; ++id) BindScreen(static_cast<TScreenId>(id), bound[id]);
    }
    std::vector<std::string> log;
    TWidgetPtr screens[kScreenCount];
    TScreenLookup bound[kScreenCount];
};

TEST_F(ScreenDirectorTest, AChangeLeavesThenSetsUpInTheTablesOrder) {
    // A row can name more screens than its two ends: village to main menu hides three and shows
    // one. It can also name fewer, as opening the trophy room leaves the village alone.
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
        // The call takes the destination first, while the cases list the screen left first. No
        // fade is given, so the log is complete when the call returns.
        EXPECT_TRUE(RequestScreen(c.to, c.from));
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(ScreenDirectorTest, AChangeTheTableDoesNotKnowShowsNothing) {
    // Both ends are bound to screens in these two requests, so the refusal comes from the pair and
    // not from a missing screen.
    EXPECT_FALSE(RequestScreen(kScreenTrophyRoom, kScreenMainMenu));
    EXPECT_FALSE(RequestScreen(kScreenGame, kScreenTrophyRoom));
    EXPECT_TRUE(log.empty());
}

TEST_F(ScreenDirectorTest, AScreenThatIsNotThereIsLeftOut) {
    // The lookup stays bound but yields null. The row still counts as known, and its other three
    // entries keep their order. TearDown restores the lookup saved in SetUp, not this one.
    BindScreen(kScreenTrophyRoom, [] { return TWidgetPtr(); });
    EXPECT_TRUE(RequestScreen(kScreenMainMenu, kScreenVillage));
    EXPECT_EQ(log, (std::vector<std::string>{"village leaves", "game leaves", "main menu sets up"}));
}

}  // namespace

namespace {

// A veil that darkens by its step each frame and writes down what the
// director does to it.
struct TStepVeil {
    float alpha = 0, step = 0;
    int starts = 0, settles = 0;
};

class ScreenDirectorFadeTest : public ScreenDirectorTest {
protected:
    void SetUp() override {
        ScreenDirectorTest::SetUp();
        // The veil is given as three functions: start a fade with a step, tell whether it is
        // black, and settle after the change. They capture the fixture, so TearDown has to unbind
        // them.
        BindScreenVeil({[this](float s) { veil.alpha = 0, veil.step = s, ++veil.starts; },
                        [this] { return veil.alpha >= 1.0f; }, [this] { ++veil.settles; }});
    }
    void TearDown() override {
        // A test may end with a change still waiting, and that change can hold a step that refers
        // to the test's locals. The director is reset first, before the veil and the screens are
        // taken from it.
        ResetScreenDirectorGlobals();
        BindScreenVeil({});
        ScreenDirectorTest::TearDown();
    }
    // One frame: the veil steps inside it, as the screens step the fade.
    void Frame() {
        // Opened before the veil steps and closed after it, so the work at the frame's end already
        // sees this frame's alpha.
        TScreenFrameScope frame;
        veil.alpha = std::min(1.0f, veil.alpha + veil.step);
    }
    TStepVeil veil;
};

TEST_F(ScreenDirectorFadeTest, AFadingChangeAppliesAtTheEndOfTheFrameItsVeilTurnsBlack) {
    int blackAt = 0, frames = 0;
    ASSERT_TRUE(RequestScreen(kScreenVillage, kScreenGame, {0.25f}, [&] { blackAt = frames; }));
    EXPECT_EQ(veil.starts, 1);
    // The loop leaves `frames` at 4, which is the value the asker's step copies when the next
    // Frame() turns the veil black (4 * 0.25 = 1).
    for (frames = 1; frames <= 3; ++frames) Frame();
    EXPECT_TRUE(log.empty()) << "nothing changes before black";
    EXPECT_TRUE(ScreenChangeFading());
    Frame();  // the fourth step makes it black
    EXPECT_EQ(log, (std::vector<std::string>{"game leaves", "village sets up"}));
    EXPECT_EQ(blackAt, 4) << "the asker's step runs in the frame the veil turned black";
    EXPECT_EQ(veil.settles, 1);
    EXPECT_FALSE(ScreenChangeFading());
    Frame();
    EXPECT_EQ(log.size(), 2u) << "applied once";
}

TEST_F(ScreenDirectorFadeTest, ANextFrameChangeRunsBeforeTheWidgetsOfTheFrameAfterBlack) {
    // With a step of 0.5 the veil is black in frame 2. The change then waits until the scope of
    // frame 3 opens, ahead of that frame's widgets, and the row is applied before the asker's
    // step.
    ASSERT_TRUE(RequestScreen(kScreenNone, kScreenMainMenu, {0.5f, TScreenPhase::kNextFrame},
                              [&] { log.push_back("black"); }));
    for (int frame = 1; frame <= 4; ++frame) {
        TScreenFrameScope scope;
        log.push_back("widgets " + std::to_string(frame));
        veil.alpha = std::min(1.0f, veil.alpha + veil.step);  // black in the second
    }
    EXPECT_EQ(log, (std::vector<std::string>{"widgets 1", "widgets 2", "main menu leaves", "black", "widgets 3",
                                             "widgets 4"}))
        << "acted on once, before the widgets of the frame after black";
    EXPECT_EQ(veil.settles, 1);
}

TEST_F(ScreenDirectorFadeTest, AnAskersChangeRunsOnlyWhereItsUpdateLooksAndOnceReady) {
    bool ready = false;
    int ran = 0;
    // The third option is a test asked at black; `ready` is captured by reference so the body can
    // turn it on later.
    ASSERT_TRUE(RequestScreen(kScreenMainMenu, kScreenNone, {0.5f, TScreenPhase::kAskersUpdate, [&] { return ready; }},
                              [&] { ++ran; }));
    Frame();
    Frame();  // black, but the frame's end leaves it to the asker
    EXPECT_TRUE(ScreenChangeFading());
    EXPECT_FALSE(ScreenChangeAtBlack()) << "not ready yet";
    ready = true;
    {
        TScreenFrameScope frame;
        // The look itself applies the change: the row and the asker's step are done before the
        // enclosing frame closes.
        EXPECT_TRUE(ScreenChangeAtBlack());
        EXPECT_EQ(ran, 1) << "the asker's step runs where it looked";
        EXPECT_EQ(log, (std::vector<std::string>{"main menu sets up"}));
        EXPECT_FALSE(ScreenChangeAtBlack()) << "once";
    }
}

TEST_F(ScreenDirectorFadeTest, AChangeChosenAtBlackAsksOnlyForTheRowItsAskerPicks) {
    // The asker picks at black: the village, or nothing when it stays.
    auto fadeAndPick = [&](TScreenId picked) {
        // Only the screen being left is named. The request made inside the step has no fade of its
        // own, so its row is applied there and then.
        RequestScreenChosenAtBlack(kScreenGame, {0.5f, TScreenPhase::kAskersUpdate}, [picked] {
            if (picked != kScreenNone) RequestScreen(picked, kScreenGame);
        });
        Frame();
        Frame();
        EXPECT_TRUE(ScreenChangeFading()) << "black, waiting for the asker's update";
        EXPECT_TRUE(ScreenChangeAtBlack());
    };
    fadeAndPick(kScreenNone);
    EXPECT_TRUE(log.empty()) << "the next level stays in the game screen: no row";
    EXPECT_EQ(veil.settles, 1);
    // The veil is still at 1 from the first round. Starting again sets it to 0, so this round
    // needs its two frames of 0.5 as well.
    fadeAndPick(kScreenVillage);
    EXPECT_EQ(log, (std::vector<std::string>{"game leaves", "village sets up"}));
}

TEST_F(ScreenDirectorFadeTest, OnlyAFrameEndChangeGoesAtOnceOnABlackVeil) {
    veil.alpha = 1.0f;
    // Nothing has run a frame yet, so an empty log shows that the black veil did not let this
    // change through.
    ASSERT_TRUE(RequestScreen(kScreenNone, kScreenMainMenu, {0.25f, TScreenPhase::kNextFrame}));
    EXPECT_EQ(veil.starts, 1) << "faded from clear, as the asker always did";
    EXPECT_TRUE(log.empty());
}

TEST_F(ScreenDirectorFadeTest, AVeilBlackAlreadyAsksForTheChangeAtOnce) {
    veil.alpha = 1.0f;
    int whenBlack = 0;
    // No phase is given, so this is a frame-end change. On a black veil both the row and the
    // asker's step run inside the call, without a frame.
    ASSERT_TRUE(RequestScreen(kScreenGame, kScreenVillage, {0.25f}, [&] { ++whenBlack; }));
    EXPECT_EQ(veil.starts, 0) << "no new fade";
    EXPECT_EQ(whenBlack, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"village leaves", "game sets up"}));
}

TEST_F(ScreenDirectorFadeTest, AChangeTheTableDoesNotKnowStartsNoFade) {
    // The pair is looked up before the veil is touched, so a refused request cannot leave the
    // screen darkening with nothing to follow.
    EXPECT_FALSE(RequestScreen(kScreenGame, kScreenTrophyRoom, {0.25f}));
    EXPECT_EQ(veil.starts, 0);
    EXPECT_FALSE(ScreenChangeFading());
}

}  // namespace

namespace {

// Notes also where a screen is told it leaves for, and its covering.
class TCoverNotedScreen : public TNotedScreen {
public:
    using TNotedScreen::TNotedScreen;
    int LeavingFor(int to) override {
        log_.push_back(name_ + " leaves for the " + ScreenName(static_cast<TScreenId>(to)));
        return 0;
    }
    int SetCovered(int covered) override {
        log_.push_back(name_ + (covered ? " covered" : " uncovered"));
        return 0;
    }
};

class ScreenDirectorCoverTest : public ScreenDirectorTest {
protected:
    void SetUp() override {
        ScreenDirectorTest::SetUp();
        for (int id = kScreenMainMenu; id < kScreenCount; ++id) {
            const auto screenId = static_cast<TScreenId>(id);
            TWidgetPtr screen = screens[id] = std::make_shared<TCoverNotedScreen>(ScreenName(screenId), log);
            // The returned lookup is dropped on purpose: it is the one the base SetUp has just
            // bound. `bound` still holds the earlier lookups, and the inherited TearDown restores
            // those.
            BindScreen(screenId, [screen] { return screen; });
        }
    }
};

TEST_F(ScreenDirectorCoverTest, TheScreenBeneathTheRoomIsCoveredAndTheLeavingOneToldWhereItGoes) {
    // The screen left is told its destination before the row runs, and covering or uncovering
    // comes after it. In the last case three screens leave, but only the village, the `from` end,
    // is told where it goes.
    const struct {
        TScreenId from, to;
        std::vector<std::string> expected;
    } cases[] = {
        {kScreenVillage, kScreenTrophyRoom, {"village leaves for the trophy room", "trophy room sets up", "village covered"}},
        {kScreenTrophyRoom, kScreenVillage, {"trophy room leaves for the village", "trophy room leaves", "village uncovered"}},
        {kScreenVillage, kScreenMainMenu,
         {"village leaves for the main menu", "trophy room leaves", "village leaves", "game leaves", "main menu sets up"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ScreenName(c.from)) + " to " + ScreenName(c.to));
        log.clear();
        EXPECT_TRUE(RequestScreen(c.to, c.from));
        EXPECT_EQ(log, c.expected);
    }
}

}  // namespace
