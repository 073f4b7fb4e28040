// The screen switch: screens shown or hidden from inside a frame (their own
// update, a button's callback) change once the frame's widgets are done, in
// the order asked, and nothing the change removes is freed under the code
// that asked for it. The sanitizer pass runs these too.
#include "controls_fixture.h"

#include "framework/widgets/button_widget.h"
#include "framework/widgets/screen_switch.h"

namespace {

// A screen with one button of its own while shown. Its button hides it;
// hiding removes the button and lets it go, as the game's screens do.
class TButtonScreen : public TWidget {
public:
    std::vector<std::string>* log = nullptr;
    TButtonWidgetPtr button;
    int hideInUpdate = 0;  // frames until the screen hides itself from its update

    int SetHided(int hidden) override {
        if (QueueScreenChange(shared_from_this(), hidden)) {
            Note(hidden ? "hide asked" : "show asked");
            return 0;
        }
        TWidget::SetHided(hidden);
        if (hidden && button) {
            gWidgetManager->RemoveWidget(button);
            button = nullptr;  // the last reference: the button is freed here
        } else if (!hidden && !button) {
            button = CreateButton(100, 100, SolidImage(80, 30, 0xFFC03030), "", 7, shared_from_this(), 0, 0);
            gWidgetManager->AddWidget(button);
        }
        Note(hidden ? "hidden" : "shown");
        return 0;
    }
    int DePress(int id) override {
        SetHided(1);
        // Still the screen as it was: the change waits for the frame's end.
        Note(button && Visible ? "callback ends with the button" : "callback ends without the button");
        return 0;
    }
    int Update(float) override {
        if (hideInUpdate > 0 && --hideInUpdate == 0) {
            SetHided(1);
            SetHided(0);
            SetHided(1);
        }
        return 0;
    }

private:
    void Note(const std::string& what) {
        if (log) log->push_back(what);
    }
};

class ScreenSwitch : public ControlsTest {
protected:
    std::shared_ptr<TButtonScreen> AddScreen() {
        auto screen = std::make_shared<TButtonScreen>();
        screen->log = &log;
        screen->Resize(0, 0, kScreenW, kScreenH);
        gWidgetManager->AddWidget(screen);
        screen->SetHided(0);  // between frames: at once
        return screen;
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ScreenSwitch, BetweenFramesAChangeAppliesAtOnce) {
    auto screen = AddScreen();
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
    screen->SetHided(1);
    EXPECT_EQ(screen->Visible, 0);
    EXPECT_EQ(PendingScreenChanges(), 0);
}

TEST_F(ScreenSwitch, AScreenHiddenFromItsOwnButtonChangesAfterTheFrame) {
    auto screen = AddScreen();
    const int widgets = static_cast<int>(gWidgetManager->WidgetsList.Count());
    Click(140, 115);
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hide asked", "callback ends with the button", "hidden"}));
    EXPECT_EQ(screen->Visible, 0);
    EXPECT_FALSE(screen->button);
    EXPECT_EQ(static_cast<int>(gWidgetManager->WidgetsList.Count()), widgets - 1);
    EXPECT_EQ(PendingScreenChanges(), 0);
}

TEST_F(ScreenSwitch, ChangesFromAnUpdateApplyInOrderAndLeaveTheWidgetsAsTheyWere) {
    auto screen = AddScreen();
    const int widgets = static_cast<int>(gWidgetManager->WidgetsList.Count());
    screen->hideInUpdate = 1;
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "hide asked", "show asked", "hide asked", "hidden", "shown",
                                             "hidden"}));
    EXPECT_EQ(screen->Visible, 0);
    screen->SetHided(0);
    EXPECT_EQ(static_cast<int>(gWidgetManager->WidgetsList.Count()), widgets);
}

TEST_F(ScreenSwitch, AStepAfterAChangeRunsOnceTheScreenHasChanged) {
    auto screen = AddScreen();
    std::vector<std::string> order;
    {
        TScreenFrameScope frame;
        screen->SetHided(1);
        RunAfterScreenChanges([&] { order.push_back(screen->Visible ? "step sees it shown" : "step sees it hidden"); });
        EXPECT_TRUE(order.empty());
        EXPECT_EQ(PendingScreenChanges(), 2);
    }
    EXPECT_EQ(order, std::vector<std::string>{"step sees it hidden"});
    RunAfterScreenChanges([&] { order.push_back("between frames"); });
    EXPECT_EQ(order.back(), "between frames");
}

TEST_F(ScreenSwitch, AScreenGoneBeforeItsTurnIsSkipped) {
    auto screen = AddScreen();
    {
        TScreenFrameScope frame;
        screen->SetHided(1);
        gWidgetManager->RemoveWidget(screen);
        screen = nullptr;
    }
    EXPECT_EQ(PendingScreenChanges(), 0);
}
