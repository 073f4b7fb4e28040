// The mouse pointer: buttons, the system and custom pointers, sensitivity,
// confinement, the hand-over at the window's edge, and drawing.
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/screen_size.h"
#include "framework/effects/anim_image.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "framework/core/window_helpers.h"
#include "platform/event_inject.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "driver/scripted_driver.h"
#include "support/device_events.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

// A window at (100, 50) on the desktop and a pointer the test places.
class TFakeDesktop : public TDesktopSource {
public:
    TWinRect rect{100, 50, 900, 650};
    TWinPoint cursor{0, 0};
    int sets = 0;
    bool WindowRect(TWinRect& r) override {
        r = rect;
        return true;
    }
    TWinPoint Cursor() override { return cursor; }
    void SetCursor(int x, int y) override {
        cursor = TWinPoint{x, y};
        ++sets;
    }
};

// Registers a loaded still-image resource.
void AddImageResource(const std::string& id, const TImagePtr& img) {
    auto res = std::make_shared<TResImage>();
    gResManager->ResAddData("cursor.png", id, res, "test");
    res->Data = img;
}

// Registers a loaded animation strip of `frames` 4x4 frames, each its own colour.
void AddStripResource(const std::string& id, int frames, int speed) {
    static const uint32_t kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    TImagePtr strip = CreateImage(4, 4, frames, DYNAMICIMAGE);
    for (int f = 0; f < frames; ++f) {
        TPixmapPtr pix = LockImage(strip, f);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) pix->WritePixel(x, y, kColours[f % 3]);
        UnlockImage(strip, f);
    }
    auto res = std::make_shared<TResAnimImage>();
    res->FrameWidth = 4;
    res->FrameHeight = 4;
    res->FramesNum = frames;
    res->AnimSpeed = speed;
    res->Data = TResObject(strip);
    gResManager->ResAddData("cursor_strip.png", id, res, "test");
}

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ResetFramework());
        gResManager = std::make_shared<TResManager>();
        desktop_ = std::make_shared<TFakeDesktop>();
        SetDesktopSource(desktop_);
        mouse_ = gMouse.get();
    }
    void TearDown() override { SetDesktopSource(nullptr); }

    // Selects a 4x4 red custom pointer with id 1.
    void UseCustomPointer() {
        AddImageResource("IMAGE_GUI_CURSOR_01", SolidImage(4, 4, 0xFFFF0000, DYNAMICIMAGE));
        mouse_->DefaultInit();
        ASSERT_EQ(mouse_->custom, 1);
    }
    // The hardware pointer moved to (x, y), then one Update.
    void MoveAndUpdate(int x, int y, float dt = 1.0f) {
        InjectMouseMove(x, y);
        PollSystem();
        mouse_->Update(dt);
    }

    TFakeClockScope clock_;
    std::shared_ptr<TFakeDesktop> desktop_;
    TMouse* mouse_ = nullptr;
};

}  // namespace

TEST_F(MouseTest, ButtonStatesHitsAndReleases) {
    struct Step {
        bool inject, down;
        int bt1Down, bt1Up, bt1Hit;
    };
    const Step steps[] = {
        {false, false, 0, 0, 0}, {true, true, 1, 0, 1},  {false, false, 1, 0, 0},
        {true, false, 0, 1, 0},  {false, false, 0, 1, 0}, {false, false, 0, 1, 0},
        {true, true, 1, 0, 1},
    };
    int i = 0;
    for (const auto& s : steps) {
        if (s.inject) InjectMouseButton(1, s.down, 10, 10);
        PollSystem();
        mouse_->Update(1.0f);
        EXPECT_EQ(mouse_->Bt1Down, s.bt1Down) << "step " << i;
        EXPECT_EQ(mouse_->Bt1Up, s.bt1Up) << "step " << i;
        EXPECT_EQ(mouse_->Bt1Hit, s.bt1Hit) << "step " << i;
        ++i;
    }
    EXPECT_EQ(mouse_->Bt2Down, 0);
    InjectMouseButton(2, true, 10, 10);
    PollSystem();
    mouse_->Update(1.0f);
    EXPECT_EQ(mouse_->Bt2Down, 1);
    EXPECT_EQ(mouse_->Bt2Hit, 1);

    // Flush clears held and released states, never the hit counts.
    mouse_->Bt1Hit = 1;
    mouse_->Flush();
    EXPECT_EQ(mouse_->Bt1Down + mouse_->Bt2Down + mouse_->Bt1Up + mouse_->Bt2Up, 0);
    EXPECT_EQ(mouse_->Bt1Hit, 1);
    InjectMouseButton(1, false, 10, 10);
    InjectMouseButton(2, false, 10, 10);
    PollSystem();
}

// Press and release taken in one poll: the hit and the held button show for
// that update, the release at the next; nothing is left held.
TEST_F(MouseTest, PressAndReleaseInOnePollAreAHitThenARelease) {
    struct Step {
        int bt1Down, bt1Up, bt1Hit;
    };
    const Step steps[] = {{1, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    InjectMouseButton(1, true, 10, 10);
    InjectMouseButton(1, false, 10, 10);
    int i = 0;
    for (const auto& s : steps) {
        PollSystem();
        mouse_->Update(1.0f);
        EXPECT_EQ(mouse_->Bt1Down, s.bt1Down) << "step " << i;
        EXPECT_EQ(mouse_->Bt1Up, s.bt1Up) << "step " << i;
        EXPECT_EQ(mouse_->Bt1Hit, s.bt1Hit) << "step " << i;
        ++i;
    }
}

TEST_F(MouseTest, SystemPointerFollowsThePlatformAndCanBeConfined) {
    ASSERT_EQ(mouse_->custom, 0);
    mouse_->x = 100;
    mouse_->y = 100;
    MoveAndUpdate(130, 90);
    EXPECT_EQ(mouse_->x, 130);
    EXPECT_EQ(mouse_->y, 90);
    EXPECT_EQ(mouse_->dx, 30);
    EXPECT_EQ(mouse_->dy, -10);

    mouse_->FreeMove = 0;
    MoveAndUpdate(-20, 650);
    EXPECT_EQ(mouse_->x, 0);
    EXPECT_EQ(mouse_->y, kScreenH);
    EXPECT_EQ(MouseX(), 0);  // the hardware pointer follows the clamp
    EXPECT_EQ(MouseY(), kScreenH);
}

TEST_F(MouseTest, CustomPointerMovesByTheCentredOffsetTimesSensitivityAndDt) {
    UseCustomPointer();
    mouse_->Move(200, 200);
    mouse_->SetSens(1.5f);
    MoveAndUpdate(410, 300);
    EXPECT_FLOAT_EQ(mouse_->dx, 15);
    EXPECT_FLOAT_EQ(mouse_->dy, 0);
    EXPECT_FLOAT_EQ(mouse_->x, 215);
    EXPECT_EQ(MouseX(), 400);  // the hardware pointer is back at the centre
    EXPECT_EQ(MouseY(), 300);

    // The position scales with dt; dx and dy do not.
    MoveAndUpdate(400, 290, 2.0f);
    EXPECT_FLOAT_EQ(mouse_->dy, -15);
    EXPECT_FLOAT_EQ(mouse_->y, 170);

    // A custom pointer never leaves the screen in full screen.
    gFullScreen = 1;
    MoveAndUpdate(400 + 500, 300);
    EXPECT_EQ(mouse_->x, kScreenW);
    EXPECT_EQ(mouse_->out, 0);
    EXPECT_EQ(desktop_->sets, 0);
}

// A device that reports where the pointer is (a tablet, a virtual machine's
// or a remote desktop's pointer) on a full screen larger than the game's,
// its reports telling no movement or an odd one: the game's own pointer
// moves as far as the device, at the pointer's sensitivity, wherever on the
// screen the device is; it is not pushed towards where the device is.
TEST_F(MouseTest, CustomPointerFollowsADeviceThatReportsWhereItIs) {
    ASSERT_TRUE(Graphics(kScreenW, kScreenH, 32));
    gFullScreen = 1;
    int wx = 0, wy = 0, w = 0, h = 0;
    ASSERT_TRUE(GetWindowClientRect(wx, wy, w, h));
    ASSERT_GT(w, kScreenW) << "the game is shown scaled on a larger screen";
    const float scale = static_cast<float>(w) / kScreenW;
    UseCustomPointer();
    mouse_->SetSens(1.5f);
    for (const int told : {0, 3}) {
        SCOPED_TRACE("each report tells " + std::to_string(told));
        mouse_->Move(400, 300);
        // Put down at the bottom left, then drawn 100 window pixels up and
        // to the right, a report an update.
        PushPointerAt(100, h - 40, told, told);
        PollSystem();
        mouse_->Update(1.0f);
        const float x0 = mouse_->x, y0 = mouse_->y;
        for (int step = 1; step <= 10; ++step) {
            PushPointerAt(100 + 10 * step, h - 40 - 10 * step, told, told);
            PollSystem();
            mouse_->Update(1.0f);
        }
        const int right = static_cast<int>(200 / scale) - static_cast<int>(100 / scale);
        const int up = static_cast<int>((h - 140) / scale) - static_cast<int>((h - 40) / scale);
        EXPECT_FLOAT_EQ(mouse_->x - x0, right * 1.5f);
        EXPECT_FLOAT_EQ(mouse_->y - y0, up * 1.5f);
    }
}

TEST_F(MouseTest, WindowedCustomPointerHandsOverAtTheEdgeAndTakesBackOnReturn) {
    UseCustomPointer();
    mouse_->Move(790, 300);
    desktop_->cursor = TWinPoint{500, 350};  // over the window
    MoveAndUpdate(420, 300);                  // +20: past the right edge
    EXPECT_EQ(mouse_->out, 1);
    EXPECT_EQ(mouse_->x, kScreenW);
    // The system pointer shows up just right of the window.
    EXPECT_EQ(desktop_->cursor.x, 100 + 810);
    EXPECT_EQ(desktop_->cursor.y, 50 + 300);

    // Outside, the custom pointer does not move.
    desktop_->cursor = TWinPoint{1000, 400};
    MoveAndUpdate(450, 300);
    EXPECT_EQ(mouse_->out, 1);
    EXPECT_EQ(mouse_->x, kScreenW);

    // Back in at window point (10, 200): the custom pointer continues there.
    desktop_->cursor = TWinPoint{110, 250};
    MoveAndUpdate(400, 300);
    EXPECT_EQ(mouse_->out, 0);
    EXPECT_EQ(mouse_->x, 10);
    EXPECT_EQ(mouse_->y, 200);
    EXPECT_EQ(mouse_->dx, 0);
}

TEST_F(MouseTest, PointerSelectionByIdImageAndSystemFlag) {
    AddImageResource("IMAGE_GUI_CURSOR_01", SolidImage(4, 4, 0xFFFF0000, DYNAMICIMAGE));
    AddImageResource("IMAGE_HAND", SolidImage(4, 4, 0xFF00FF00, DYNAMICIMAGE));

    mouse_->Init(CURSOR_HAND, "IMAGE_HAND", 2);
    EXPECT_EQ(mouse_->custom, 1);
    TImagePtr hand = mouse_->image;
    // The same id again changes nothing, whatever the image.
    mouse_->Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 2);
    EXPECT_EQ(mouse_->image, hand);

    // No such resource: the system pointer.
    mouse_->Init(CURSOR_NO, "IMAGE_MISSING", 0);
    EXPECT_EQ(mouse_->custom, 0);
    EXPECT_EQ(mouse_->image, nullptr);

    // Switching to a custom pointer takes the system pointer's place.
    InjectMouseMove(321, 123);
    PollSystem();
    mouse_->DefaultInit();
    EXPECT_EQ(mouse_->custom, 1);
    EXPECT_EQ(mouse_->x, 321);
    EXPECT_EQ(mouse_->y, 123);
    EXPECT_EQ(MouseX(), 400);

    // The system flag forces the system pointer, placed where the custom one was.
    mouse_->Move(250, 260);
    mouse_->SystemInit();
    EXPECT_EQ(mouse_->custom, 0);
    EXPECT_EQ(MouseX(), 250);
    EXPECT_EQ(MouseY(), 260);
    mouse_->CustomInit();
    EXPECT_EQ(mouse_->system, 0);
    EXPECT_EQ(mouse_->custom, 1);
    EXPECT_EQ(mouse_->ID, 1);
}

TEST_F(MouseTest, CustomPointerIsDrawnAtItsPositionUnlessHidden) {
    UseCustomPointer();
    mouse_->Move(200.7f, 150.2f);
    SetColor(255, 255, 255);
    SetAlpha(1);
    auto drawn = [&] {
        Cls();
        mouse_->Draw();
        return GrabScreen()->ReadPixel(201, 151) & 0xFFFFFF;
    };
    EXPECT_EQ(drawn(), 0xFF0000u);
    mouse_->Hide();
    EXPECT_EQ(drawn(), 0u);
    mouse_->Show();
    EXPECT_EQ(drawn(), 0xFF0000u);

    // While the pause picture shows, the pointer keeps its state.
    gAltScreen = 1;
    mouse_->Bt1Up = 1;
    MoveAndUpdate(450, 350);
    EXPECT_FLOAT_EQ(mouse_->x, 200.7f);
    EXPECT_EQ(mouse_->Bt1Up, 1);
    gAltScreen = 0;
}

TEST_F(MouseTest, AnimatedPointerPlaysAtItsResourceSpeed) {
    AddStripResource("IMAGE_GUI_CURSOR_01", 2, 100);
    gTime = 1000;
    mouse_->DefaultInit();
    ASSERT_EQ(mouse_->custom, 1);
    ASSERT_TRUE(mouse_->anim);
    EXPECT_EQ(mouse_->anim->AnimSpeed, 100);
    EXPECT_EQ(mouse_->anim->Frames, 2);

    mouse_->Move(300.5f, 200.5f);
    SetColor(255, 255, 255);
    SetAlpha(1);
    auto drawn = [&] {
        Cls();
        mouse_->Draw();
        return GrabScreen()->ReadPixel(301, 201) & 0xFFFFFF;
    };
    EXPECT_EQ(drawn(), 0xFF0000u);
    // Drawing advances the animation strictly after its frame time.
    gTime = 1100;
    EXPECT_EQ(drawn(), 0xFF0000u);
    gTime = 1101;
    EXPECT_EQ(drawn(), 0x00FF00u);
    mouse_->Hide();
    EXPECT_EQ(drawn(), 0u);
}
