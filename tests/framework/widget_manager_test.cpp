// The widget manager: hit testing, hover, press and release dispatch, the
// listener protocol, modal confinement, the veil, clipped drawing, and lists
// changed by the widgets while the manager walks them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/core/screen_size.h"
#include "framework/widgets/widget_manager.h"
#include "platform/event_inject.h"
#include "platform/graphics.h"
#include "driver/scripted_driver.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

using TLog = std::vector<std::string>;

// A widget that writes what happens to it into a shared log.
class TProbe : public TWidget {
public:
    TProbe(std::string name, TLog* log) : name_(std::move(name)), log_(log) {}
    std::function<void(TProbe&)> onUpdate, onDraw, onStep;
    int updates = 0, draws = 0;
    std::vector<std::pair<int, int>> moves;  // MouseMove(dx, dy) calls

    int Update(float dt) override {
        ++updates;
        Note("Update");
        if (onUpdate) onUpdate(*this);
        return 0;
    }
    int Draw() override {
        ++draws;
        if (onDraw) onDraw(*this);
        return 0;
    }
    int DrawStep() override {
        if (onStep) onStep(*this);
        return 0;
    }
    int MouseDown(int b) override { return Note("MouseDown" + std::to_string(b)); }
    int MouseUp(int b) override { return Note("MouseUp" + std::to_string(b)); }
    int MouseEnter() override { return Note("MouseEnter"); }
    int MouseMove(int dx, int dy) override {
        moves.emplace_back(dx, dy);
        return 0;
    }
    int MouseLeave() override { return Note("MouseLeave"); }
    int DePress(int id) override { return Note("DePress" + std::to_string(id)); }
    int RemovedFromManager() override { return Note("Removed"); }
    const std::string& Name() const { return name_; }

protected:
    int Note(const std::string& what) {
        if (log_) log_->push_back(name_ + "." + what);
        return 0;
    }

private:
    std::string name_;
    TLog* log_;
};

// A control in the manner of the game's buttons: reports a click to its
// listener when released while the mouse is still over it.
class TProbeButton : public TProbe {
public:
    using TProbe::TProbe;
    std::weak_ptr<TWidget> Listener;
    int ID = 0;
    int MouseUp(int b) override {
        TProbe::MouseUp(b);
        if (IsOver)
            if (auto l = Listener.lock()) l->DePress(ID);
        return 0;
    }
};

template <class T = TProbe>
std::shared_ptr<T> Make(const std::string& name, TLog* log, int x, int y, int w, int h) {
    auto p = std::make_shared<T>(name, log);
    p->Resize(x, y, w, h);
    return p;
}

std::string NameOf(const TWidgetPtr& w) {
    auto p = std::dynamic_pointer_cast<TProbe>(w);
    return p ? p->Name() : (w ? "?" : "none");
}

// The log without the hover and button traffic.
TLog Calls(const TLog& log) {
    TLog out;
    for (const auto& e : log)
        if (e.find(".Mouse") == std::string::npos) out.push_back(e);
    return out;
}

int Count(const TLog& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
}

class WidgetManagerTest : public ::testing::Test, protected TFrameSteps {
protected:
    void SetUp() override { ASSERT_TRUE(ResetFramework()); }

    TFakeClockScope clock_;
    TLog log_;
};

}  // namespace

TEST_F(WidgetManagerTest, HitTestPicksTheSmallestEnabledSensitiveWidgetStrictlyInside) {
    auto& m = *gWidgetManager;
    m.AddWidget(Make("screen", &log_, 0, 0, kScreenW, kScreenH));
    m.AddWidget(Make("button", &log_, 100, 100, 20, 20));
    m.AddWidget(Make("first", &log_, 300, 300, 50, 50));
    m.AddWidget(Make("second", &log_, 300, 300, 50, 50));
    auto hidden = Make("hidden", &log_, 500, 500, 40, 40);
    hidden->Visible = 0;
    m.AddWidget(hidden);
    auto passive = Make("passive", &log_, 600, 100, 30, 30);
    passive->MouseSensetive = 0;
    m.AddWidget(passive);
    auto disabled = Make("disabled", &log_, 650, 100, 30, 30);
    disabled->Enable = 0;
    m.AddWidget(disabled);
    m.AddWidget(Make("huge", &log_, -1000, -1000, 2000, 2000));  // 4,000,000 pixels: never hit

    const struct {
        int x, y;
        const char* hit;
    } cases[] = {
        {110, 110, "button"}, {101, 101, "button"}, {119, 119, "button"},
        {100, 110, "screen"}, {120, 110, "screen"}, {110, 100, "screen"}, {110, 120, "screen"},
        {0, 10, "none"},      {10, 0, "none"},      {1, 1, "screen"},     {799, 599, "screen"},
        {800, 10, "none"},    {320, 320, "first"},  {520, 520, "hidden"}, {610, 110, "screen"},
        {660, 110, "screen"}, {900, 10, "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(NameOf(m.WidgetAt(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(WidgetManagerTest, ModalWidgetsConfineHitsAndUpdatesButAllAreDrawn) {
    auto& m = *gWidgetManager;
    std::vector<std::shared_ptr<TProbe>> screens;
    for (int i = 0; i < 5; ++i) {
        screens.push_back(Make("screen" + std::to_string(i), &log_, 0, 0, kScreenW, kScreenH));
        m.AddWidget(screens.back());
    }
    auto outer = Make("outer", &log_, 100, 100, 600, 400);
    outer->Modal = 1;
    m.AddWidget(outer);
    auto dialog = Make("dialog", &log_, 200, 200, 300, 200);
    dialog->Modal = 1;
    m.AddWidget(dialog);
    auto control = Make("control", &log_, 250, 250, 20, 20);
    m.AddWidget(control);
    EXPECT_EQ(m.TopModalWidget, dialog);

    Frame();
    for (auto& s : screens) {
        EXPECT_EQ(s->updates, 0) << s->Name();
        EXPECT_EQ(s->draws, 1) << s->Name();
    }
    EXPECT_EQ(outer->updates, 0);
    EXPECT_EQ(dialog->updates, 1);
    EXPECT_EQ(control->updates, 1);
    EXPECT_EQ(NameOf(m.WidgetAt(50, 50)), "none");
    EXPECT_EQ(NameOf(m.WidgetAt(150, 150)), "none");
    EXPECT_EQ(NameOf(m.WidgetAt(260, 260)), "control");

    // A click on a screen beneath reaches nothing.
    Button(1, true, 50, 50);
    Button(1, false, 50, 50);
    EXPECT_EQ(Count(log_, "screen4.MouseDown1"), 0);

    // Removing the top modal widget hands the role back to the earlier one.
    m.RemoveWidget(dialog);
    EXPECT_EQ(m.TopModalWidget, outer);
    EXPECT_EQ(NameOf(m.WidgetAt(150, 150)), "outer");
    m.RemoveWidget(outer);
    EXPECT_EQ(m.TopModalWidget, nullptr);
    EXPECT_EQ(NameOf(m.WidgetAt(50, 50)), "screen0");
}

TEST_F(WidgetManagerTest, PressAndReleaseReachThePressedWidgetAndItsListener) {
    auto& m = *gWidgetManager;
    auto dialog = Make("dialog", &log_, 100, 100, 400, 300);
    auto ok = Make<TProbeButton>("ok", &log_, 150, 150, 40, 20);
    ok->Listener = dialog;
    ok->ID = 7;
    m.AddWidget(dialog);
    m.AddWidget(ok);

    // Click inside the button: hover, presses every held frame, one click.
    Move(160, 160);
    EXPECT_EQ(ok->IsOver, 1);
    Button(1, true, 160, 160);
    Frame();
    Button(1, false, 160, 160);
    EXPECT_EQ(Count(log_, "ok.MouseDown1"), 2);
    EXPECT_EQ(Count(log_, "ok.MouseUp1"), 1);
    EXPECT_EQ(Count(log_, "dialog.DePress7"), 1);
    EXPECT_EQ(Count(log_, "dialog.MouseDown1"), 0);

    // Pressed, dragged off and released over the dialog: the button gets
    // the release, but no click is reported.
    log_.clear();
    Button(1, true, 160, 160);
    Move(300, 300);
    Button(1, false, 300, 300);
    EXPECT_EQ(Count(log_, "ok.MouseUp1"), 1);
    EXPECT_EQ(Count(log_, "dialog.DePress7"), 0);
    EXPECT_EQ(Count(log_, "dialog.MouseDown1"), 0);
    EXPECT_EQ(Count(log_, "ok.MouseLeave"), 1);

    // A press that starts over empty space goes to the first widget the held
    // mouse moves onto.
    log_.clear();
    Button(1, true, 700, 500);
    Move(160, 160);
    Button(1, false, 160, 160);
    EXPECT_GE(Count(log_, "ok.MouseDown1"), 1);
    EXPECT_EQ(Count(log_, "dialog.DePress7"), 1);

    // Left held, then right too, then both released at once (a frame shows
    // one button's change, the next the other's): the higher button wins
    // while held, and one release of it is sent.
    log_.clear();
    Button(1, true, 160, 160);
    Button(2, true, 160, 160);
    InjectMouseButton(1, false, 160, 160);
    Button(2, false, 160, 160);
    Frame();
    EXPECT_EQ(Count(log_, "ok.MouseDown1"), 1);
    EXPECT_EQ(Count(log_, "ok.MouseDown2"), 2);
    EXPECT_EQ(Count(log_, "ok.MouseUp2"), 1);
    EXPECT_EQ(Count(log_, "ok.MouseUp1"), 0);
}

TEST_F(WidgetManagerTest, RemovedWidgetsStillGetTheirReleaseAndTheirLeave) {
    auto& m = *gWidgetManager;
    auto screen = Make("screen", &log_, 0, 0, kScreenW, kScreenH);
    auto pressed = Make("pressed", &log_, 100, 100, 40, 20);
    auto hovered = Make("hovered", &log_, 300, 100, 40, 20);
    for (auto& w : {screen, pressed, hovered}) m.AddWidget(w);

    // Closed while its press is held: the release still reaches it.
    Move(110, 110);
    Button(1, true, 110, 110);
    m.RemoveWidget(pressed);
    Button(1, false, 110, 110);
    EXPECT_EQ(Count(log_, "pressed.MouseUp1"), 1);
    EXPECT_EQ(m.LastDownWidget, nullptr);

    // Closed while hovered: it is told the hover ended once the mouse moves
    // on to another target.
    Move(310, 110);
    m.RemoveWidget(hovered);
    EXPECT_EQ(Count(log_, "hovered.MouseLeave"), 0);
    Move(500, 300);
    EXPECT_EQ(Count(log_, "hovered.MouseLeave"), 1);
    EXPECT_EQ(m.CurrentWidget, screen);
}

TEST_F(WidgetManagerTest, DisabledTopModalPassesItsRoleOnAndMovementReachesEveryEnabledWidget) {
    auto& m = *gWidgetManager;
    auto screen = Make("screen", &log_, 0, 0, kScreenW, kScreenH);
    auto dialog = Make("dialog", &log_, 200, 200, 300, 200);
    dialog->Modal = 1;
    dialog->Enable = 0;
    auto control = Make("control", &log_, 250, 250, 20, 20);
    for (auto& w : {screen, dialog, control}) m.AddWidget(w);
    ASSERT_EQ(m.TopModalWidget, dialog);

    Move(260, 270);
    EXPECT_EQ(NameOf(m.WidgetAt(260, 260)), "control");
    EXPECT_EQ(NameOf(m.WidgetAt(300, 300)), "none");  // neither the dialog nor the screen beneath
    EXPECT_EQ(screen->updates, 0);
    EXPECT_EQ(dialog->updates, 0);
    EXPECT_EQ(control->updates, 1);

    // Movement goes to every enabled widget, the modal confinement aside,
    // and in frames without movement too.
    Frame();
    const std::vector<std::pair<int, int>> seen{{260, 270}, {0, 0}};
    EXPECT_EQ(screen->moves, seen);
    EXPECT_EQ(control->moves, seen);
    EXPECT_TRUE(dialog->moves.empty());
}

TEST_F(WidgetManagerTest, VeilRisesToSevenTenthsAndFallsBackUnderFadeableWidgets) {
    auto& m = *gWidgetManager;
    auto dialog = Make("dialog", &log_, 300, 250, 200, 100);
    dialog->Fadeable = 1;
    dialog->fade_state = 1;
    m.AddWidget(dialog);

    for (int frame = 1; frame <= 20; ++frame) {
        m.Update(1.0f);
        if (frame < 14) EXPECT_LT(m.fade_alpha, 0.7f - 1e-4f) << frame;
        else EXPECT_NEAR(m.fade_alpha, 0.7f, 1e-5f) << frame;
    }
    EXPECT_FLOAT_EQ(m.fade_alpha, 0.7f);
    dialog->fade_state = 2;
    for (int frame = 1; frame <= 14; ++frame) m.Update(1.0f);
    EXPECT_NEAR(m.fade_alpha, 0.0f, 1e-5f);
    for (int frame = 1; frame <= 3; ++frame) m.Update(1.0f);
    EXPECT_EQ(m.fade_alpha, 0.0f);

    // Two rising fadeable widgets raise it twice per frame; with no fadeable
    // widget left it is 0 at once.
    dialog->fade_state = 1;
    auto second = Make("second", &log_, 0, 0, 10, 10);
    second->Fadeable = 1;
    second->fade_state = 1;
    m.AddWidget(second);
    m.Update(1.0f);
    EXPECT_NEAR(m.fade_alpha, 0.1f, 1e-6f);
    m.RemoveWidget(dialog);
    m.RemoveWidget(second);
    m.Update(1.0f);
    EXPECT_EQ(m.fade_alpha, 0.0f);
}

TEST_F(WidgetManagerTest, VeilDarkensWhatLiesBeneathTheFadeableWidget) {
    auto& m = *gWidgetManager;
    auto back = Make("back", &log_, 0, 0, kScreenW, kScreenH);
    back->onDraw = [](TProbe&) {
        SetColor(255, 255, 255);
        DrawRect(0, 0, kScreenW, kScreenH);
    };
    auto dialog = Make("dialog", &log_, 300, 250, 200, 100);
    dialog->Fadeable = 1;
    dialog->fade_state = 1;
    m.AddWidget(back);
    m.AddWidget(dialog);
    m.fade_speed = 1.0f;  // full darkness in one frame

    TPixmapPtr pic = FramePicture();
    ASSERT_TRUE(pic);
    const int level = Rgb(pic, 10, 10) & 0xFF;
    EXPECT_NEAR(level, 255 * 0.3, 3);
}

TEST_F(WidgetManagerTest, ClippedWidgetDrawsInItsOwnCoordinates) {
    auto& m = *gWidgetManager;
    auto fill = [](int r, int g, int b) {
        return [=](TProbe&) {
            SetColor(r, g, b);
            DrawRect(-50, -50, 2000, 2000);
        };
    };
    auto panel = Make("panel", &log_, 100, 50, 40, 30);
    panel->onDraw = [](TProbe&) {
        SetColor(255, 0, 0);
        DrawRect(-50, -50, 2000, 2000);  // clipped to the panel
        SetColor(0, 0, 255);
        DrawRect(0, 0, 4, 4);  // at the panel's corner
    };
    auto left = Make("left", &log_, -100, 200, 300, 20);  // clip (0, 200, 200, 20), origin -100
    left->onDraw = [](TProbe&) {
        SetColor(0, 255, 0);
        DrawRect(100, 0, 10, 10);
    };
    auto offscreen = Make("offscreen", &log_, 900, 300, 50, 50);
    offscreen->onDraw = fill(255, 255, 0);
    auto overlay = Make("overlay", &log_, 400, 400, 10, 10);
    overlay->Clip = 0;  // screen coordinates, no clip of its own
    overlay->onDraw = [](TProbe&) {
        SetColor(255, 0, 255);
        DrawRect(600, 500, 5, 5);
    };
    for (auto& w : {panel, left, offscreen, overlay}) m.AddWidget(w);

    TPixmapPtr pic = FramePicture();
    ASSERT_TRUE(pic);
    const uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00, magenta = 0xFF00FF;
    EXPECT_EQ(Rgb(pic, 100, 50), blue);
    EXPECT_EQ(Rgb(pic, 103, 53), blue);
    EXPECT_EQ(Rgb(pic, 104, 50), red);
    EXPECT_EQ(Rgb(pic, 139, 79), red);
    EXPECT_EQ(Rgb(pic, 140, 60), 0u);
    EXPECT_EQ(Rgb(pic, 99, 60), 0u);
    EXPECT_EQ(Rgb(pic, 120, 80), 0u);
    EXPECT_EQ(Rgb(pic, 120, 49), 0u);
    EXPECT_EQ(Rgb(pic, 0, 200), green);
    EXPECT_EQ(Rgb(pic, 9, 209), green);
    EXPECT_EQ(Rgb(pic, 10, 200), 0u);
    EXPECT_EQ(Rgb(pic, 600, 500), magenta);
    EXPECT_EQ(offscreen->draws, 1);  // runs, shows nothing

    // The shake offset moves the picture, not the clip rectangle.
    gWidgetOffsetX = 5;
    gWidgetOffsetY = 3;
    pic = FramePicture();
    EXPECT_EQ(Rgb(pic, 105, 53), blue);
    EXPECT_EQ(Rgb(pic, 104, 53), red);
    EXPECT_EQ(Rgb(pic, 140, 60), 0u);
    EXPECT_EQ(Rgb(pic, 139, 79), red);
}

TEST_F(WidgetManagerTest, OneSidedEmptyClipStillRunsDrawButShowsNothing) {
    auto& m = *gWidgetManager;
    auto flat = Make("flat", &log_, 100, 100, 0, 50);
    flat->onDraw = [](TProbe&) {
        SetColor(255, 255, 255);
        DrawRect(-10, -10, 100, 100);
    };
    auto gone = Make("gone", &log_, -100, -100, 50, 50);  // both sides empty: not drawn
    m.AddWidget(flat);
    m.AddWidget(gone);
    TPixmapPtr pic = FramePicture();
    EXPECT_EQ(flat->draws, 1);
    EXPECT_EQ(flat->drawed, 1);
    EXPECT_EQ(Rgb(pic, 100, 110), 0u);
    EXPECT_EQ(Rgb(pic, 95, 95), 0u);
    EXPECT_EQ(gone->draws, 0);
    EXPECT_EQ(gone->drawed, 0);
}

TEST_F(WidgetManagerTest, ChildIsDrawnJustBeneathItsParentAndOnlyOnce) {
    auto& m = *gWidgetManager;
    TLog order;
    auto tally = Make("tally", &order, 0, 0, 100, 100);
    auto child = Make("child", &order, 0, 0, 100, 100);
    child->Visible = 0;  // drawn as a child whatever its own Visible says
    auto later = Make("later", &order, 0, 0, 100, 100);
    tally->child = child;
    for (auto* w : {tally.get(), child.get(), later.get()})
        w->onDraw = [&order](TProbe& p) { order.push_back(p.Name() + ".Draw"); };
    m.AddWidget(tally);
    m.AddWidget(child);
    m.AddWidget(later);
    m.Draw();
    std::vector<std::string> draws;
    for (auto& e : order)
        if (e.find(".Draw") != std::string::npos) draws.push_back(e);
    EXPECT_EQ(draws, (std::vector<std::string>{"child.Draw", "tally.Draw", "later.Draw"}));
}

// A frame that is not drawn takes the steps of exactly the widgets a drawn
// frame draws, in the same order, once each: a hidden widget, one wholly off
// the screen and a child listed on its own take none of their own.
TEST_F(WidgetManagerTest, AFrameNotDrawnStepsWhatADrawnFrameDraws) {
    auto& m = *gWidgetManager;
    auto parent = Make("parent", &log_, 0, 0, 100, 100);
    auto child = Make("child", &log_, 0, 0, 100, 100);
    child->Visible = 0;
    parent->child = child;
    auto hidden = Make("hidden", &log_, 0, 0, 100, 100);
    hidden->Visible = 0;
    auto gone = Make("gone", &log_, -100, -100, 50, 50);
    auto flat = Make("flat", &log_, 100, 100, 0, 50);
    TLog stepped;
    for (const auto& w : {parent, child, hidden, gone, flat}) {
        w->onStep = [&stepped](TProbe& p) { stepped.push_back(p.Name()); };
        m.AddWidget(w);
    }
    auto steps = [&](bool draw) {
        stepped.clear();
        FinishFrame(BeginFrame(draw), draw);
        return stepped;
    };
    const TLog drawn = steps(true);
    EXPECT_EQ(drawn, (TLog{"child", "parent", "flat"}));
    EXPECT_EQ(steps(false), drawn);
    EXPECT_EQ(parent->draws + child->draws + flat->draws, 3) << "drawn once, by the drawn frame only";
    EXPECT_EQ(hidden->draws + gone->draws, 0);
}

TEST_F(WidgetManagerTest, WidgetsMayRemoveThemselvesAndAddOthersDuringTheWalks) {
    auto& m = *gWidgetManager;
    auto a = Make("a", &log_, 0, 0, 10, 10);
    auto b = Make("b", &log_, 0, 0, 10, 10);
    auto c = Make("c", &log_, 0, 0, 10, 10);
    auto opened = Make("opened", &log_, 0, 0, 10, 10);
    b->onUpdate = [&](TProbe& self) {
        m.RemoveWidget(self.shared_from_this());
        m.AddWidget(opened);
    };
    for (auto& w : {a, b, c}) m.AddWidget(w);
    // Only the list holds b: removing itself must not free it mid-call.
    std::weak_ptr<TWidget> bWeak = b;
    b.reset();

    Frame();
    EXPECT_EQ(Calls(log_), (TLog{"a.Update", "b.Update", "b.Removed", "c.Update", "opened.Update"}));
    EXPECT_TRUE(bWeak.expired());
    EXPECT_EQ(c->draws, 1);
    EXPECT_EQ(opened->draws, 1);

    // A widget that removes itself while drawing leaves its neighbours drawn.
    c->onDraw = [&](TProbe& self) { m.RemoveWidget(self.shared_from_this()); };
    Frame();
    EXPECT_EQ(a->draws, 2);
    EXPECT_EQ(opened->draws, 2);
    EXPECT_FALSE(m.WidgetsList.Contains(c));

    // An entry removed before the walk reaches it is skipped.
    log_.clear();
    a->onUpdate = [&](TProbe&) { m.RemoveWidget(opened); };
    Frame();
    EXPECT_EQ(Calls(log_), (TLog{"a.Update", "opened.Removed"}));
}

TEST_F(WidgetManagerTest, AddingBeforeAndRemovingFollowTheListRules) {
    auto& m = *gWidgetManager;
    auto a = Make("a", &log_, 0, 0, 10, 10);
    auto b = Make("b", &log_, 0, 0, 10, 10);
    auto stray = Make("stray", &log_, 0, 0, 10, 10);
    m.AddWidget(a);
    m.AddWidgetBefore(b, a);
    EXPECT_EQ(m.WidgetsList.First(), b);
    m.AddWidgetBefore(Make("lost", &log_, 0, 0, 1, 1), stray);  // stray is not listed
    EXPECT_EQ(m.WidgetsList.Count(), 2u);
    m.RemoveWidget(nullptr);
    m.RemoveWidget(stray);  // not listed: still told it was removed
    EXPECT_EQ(Count(log_, "stray.Removed"), 1);
    EXPECT_EQ(m.WidgetsList.Count(), 2u);

    // A widget listed twice leaves by its first entry, then by the other.
    m.AddWidget(b);
    EXPECT_EQ(m.WidgetsList.ToVector(), (std::vector<TWidgetPtr>{b, a, b}));
    m.RemoveWidget(b);
    EXPECT_EQ(m.WidgetsList.ToVector(), (std::vector<TWidgetPtr>{a, b}));
    m.RemoveWidget(b);
    EXPECT_EQ(m.WidgetsList.ToVector(), (std::vector<TWidgetPtr>{a}));
}

TEST_F(WidgetManagerTest, ModalWaitRunsFramesUntilAResultAndSkipsOneSample) {
    auto& m = *gWidgetManager;
    auto question = Make("question", &log_, 0, 0, 100, 100);
    question->onUpdate = [](TProbe& self) {
        if (self.updates == 3) self.mResult = 2;
    };
    m.AddWidget(question);
    m.LastDownWidget = question;
    EXPECT_EQ(question->WaitForResult(1), 2);
    EXPECT_EQ(question->updates, 3);
    EXPECT_FALSE(m.WidgetsList.Contains(question));
    EXPECT_EQ(m.LastDownWidget, nullptr);
    EXPECT_EQ(gSkipFPSOnce, 1);

    // The frame that contained the wait takes no sample.
    gFPSCounter->FPS = 12;
    clock_->Advance(200);
    Frame();
    EXPECT_EQ(gFPSCounter->FPS, 12);
    EXPECT_EQ(gSkipFPSOnce, 0);
    Frame();
    EXPECT_NE(gFPSCounter->FPS, 12);
}
