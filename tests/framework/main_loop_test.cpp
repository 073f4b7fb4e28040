// The main loop: frame pacing, the game clock, the frame-rate factor, the
// pause picture, close requests, F12 screenshots and the scripted driver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/core/screen_size.h"
#include "framework/core/screenshot.h"
#include "framework/widgets/widget_manager.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "driver/scripted_driver.h"
#include "support/test_env.h"

namespace {

// Remembers the dt each frame hands the mouse.
class TRecordingMouse : public TMouse {
public:
    std::vector<float> dts;
    int Update(float dt) override {
        dts.push_back(dt);
        return TMouse::Update(dt);
    }
};

// Counts its updates and draws, and notes the game clock of each update.
class TCounter : public TWidget {
public:
    int updates = 0, draws = 0;
    std::vector<int> times;
    std::vector<float> dts;
    int Update(float dt) override {
        ++updates;
        times.push_back(gTime);
        dts.push_back(dt);
        return 0;
    }
    int Draw() override {
        ++draws;
        return 0;
    }
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ResetFramework()); }
    TFakeClockScope clock_;
};

// Runs the test with the program folder somewhere temporary.
class TWorkingFolder {
public:
    TWorkingFolder() : previous_(CurrentDir()) { ChangeDir(dir_.Path()); }
    ~TWorkingFolder() { ChangeDir(previous_); }
    std::string File(const std::string& name) const { return dir_.File(name); }

private:
    TTempDir dir_;
    std::string previous_;
};

}  // namespace

TEST_F(MainLoopTest, FramesArePacedAt55PerSecondAndDtFollowsTheSample) {
    auto mouse = std::make_shared<TRecordingMouse>();
    gMouse = mouse;
    auto counter = std::make_shared<TCounter>();
    gWidgetManager->AddWidget(counter);

    const uint32_t start = CurrentMillis();
    for (int i = 0; i < 110; ++i) {
        RunFrame();
        EXPECT_EQ(gFPSCounter->FPS, 55) << "frame " << i;
        if (i < 54) {
            EXPECT_EQ(gFPSCounter->averageFPS, 0) << "frame " << i;
        }
    }
    // Every frame waits for the next 18 ms tick.
    EXPECT_NEAR(static_cast<double>(CurrentMillis() - start), 110 * 18, 18);
    EXPECT_GE(gFPSCounter->averageFPS, 55);
    EXPECT_LE(gFPSCounter->averageFPS, 56);

    // The first frame runs on the counter's starting sample of 75; the mouse
    // moves with the previous frame's dt (0 in the first frame).
    ASSERT_GE(counter->dts.size(), 3u);
    EXPECT_FLOAT_EQ(counter->dts[0], 0.8f);
    EXPECT_FLOAT_EQ(counter->dts[1], 60.0f / 55.0f);
    EXPECT_FLOAT_EQ(counter->dts[2], 60.0f / 55.0f);
    EXPECT_FLOAT_EQ(mouse->dts[0], 0.0f);
    EXPECT_FLOAT_EQ(mouse->dts[1], 0.8f);
    EXPECT_FLOAT_EQ(mouse->dts[2], 60.0f / 55.0f);

    // gTime is the clock at the start of the frame, before the timer wait.
    for (size_t i = 1; i < counter->times.size(); ++i)
        EXPECT_EQ(counter->times[i] - counter->times[i - 1], 18) << "frame " << i;
}

TEST_F(MainLoopTest, FrameSampleAndDtFollowTheFrameLength) {
    const struct {
        uint32_t ms;
        int fps;
        float dt;
    } cases[] = {
        {18, 55, 60.0f / 55}, {30, 33, 60.0f / 33}, {1, 1000, 0.06f}, {250, 4, 15.0f},
        {0, 0, 1.0f},  // no finite rate: unknown, dt 1
    };
    for (const auto& c : cases) {
        FinishFrame(CurrentMillis() - c.ms);
        EXPECT_EQ(gFPSCounter->FPS, c.fps) << c.ms << " ms";
        gFrameSync->Update();
        EXPECT_FLOAT_EQ(gFrameSync->dt, c.dt) << c.ms << " ms";
    }

    // After a modal wait one sample is skipped.
    gSkipFPSOnce = 1;
    FinishFrame(CurrentMillis() - 30);
    EXPECT_EQ(gFPSCounter->FPS, 0);
    EXPECT_EQ(gSkipFPSOnce, 0);
}

TEST_F(MainLoopTest, PausePictureReplacesTheWidgetsAndTheClockResumesWhereItStood) {
    auto counter = std::make_shared<TCounter>();
    counter->Resize(0, 0, kScreenW, kScreenH);
    gWidgetManager->AddWidget(counter);
    RunFrame();
    RunFrame();
    ASSERT_EQ(counter->updates, 2);

    // The pause as the game runs it: gAltScreen set with a picture, the
    // paused span added to gStartTime on resume.
    auto picture = CreateImage(kScreenW, kScreenH, 1, DYNAMICIMAGE);
    TPixmapPtr pix = LockImage(picture);
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x) pix->WritePixel(x, y, 0xFF204080);
    UnlockImage(picture);
    gAltScreenImage = picture;
    gAltScreen = 1;
    const uint32_t pauseStart = CurrentMillis();
    for (int i = 0; i < 5; ++i) {
        gFPSCounter->FPS = 1;
        const uint32_t frameStart = BeginFrame();
        TPixmapPtr shown = GrabScreen();
        FinishFrame(frameStart);
        EXPECT_EQ(shown->ReadPixel(400, 300) & 0xFFFFFF, 0x204080u);
        EXPECT_EQ(gFPSCounter->FPS, 55);  // the sample is still taken
    }
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->draws, 2);
    gAltScreen = 0;
    gStartTime += static_cast<int>(CurrentMillis() - pauseStart);
    RunFrame();
    ASSERT_EQ(counter->updates, 3);
    EXPECT_EQ(counter->times[2] - counter->times[1], 18);

    // No picture: only the cleared screen.
    gAltScreen = 1;
    gAltScreenImage = nullptr;
    const uint32_t frameStart = BeginFrame();
    EXPECT_EQ(GrabScreen()->ReadPixel(400, 300) & 0xFFFFFF, 0u);
    FinishFrame(frameStart);
}

// A frame run without drawing updates the widgets and keeps the clock and the
// sample as a drawn one does, but leaves the last picture on the screen.
TEST_F(MainLoopTest, AnUndrawnFrameUpdatesButLeavesTheScreenAsItWas) {
    auto counter = std::make_shared<TCounter>();
    counter->Resize(0, 0, kScreenW, kScreenH);
    gWidgetManager->AddWidget(counter);
    RunFrame();
    const uint32_t before = GrabScreen()->ReadPixel(400, 300);
    gFPSCounter->FPS = 1;
    const uint32_t frameStart = BeginFrame(false);
    FinishFrame(frameStart, false);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->draws, 1);
    EXPECT_EQ(counter->times[1] - counter->times[0], 18);
    EXPECT_EQ(gFPSCounter->FPS, 55);
    EXPECT_EQ(GrabScreen()->ReadPixel(400, 300), before);
}

// Input that arrives after the frame has read it waits for the next frame:
// the mouse object and the widgets agree within a frame.
TEST_F(MainLoopTest, InputIsReadOnceAtTheStartOfEachFrame) {
    // A press and a key arrive while the frame is under way, just after the
    // mouse has read its buttons.
    class TLateInputMouse : public TMouse {
    public:
        bool inject = false;
        int Update(float dt) override {
            TMouse::Update(dt);
            if (inject) {
                InjectMouseButton(1, true, 50, 50);
                InjectKeyPress(KEY_SPACE);
                inject = false;
            }
            return 0;
        }
    };
    // Notes what the widget manager and a widget's own questions see.
    class TWatcher : public TCounter {
    public:
        std::vector<int> pressed, spaceHits, mouseDown;
        int MouseDown(int b) override {
            pressed.push_back(b);
            return 0;
        }
        int Update(float dt) override {
            spaceHits.push_back(KeyHit(KEY_SPACE));
            mouseDown.push_back(gMouse->Bt1Down);
            return TCounter::Update(dt);
        }
    };
    auto mouse = std::make_shared<TLateInputMouse>();
    gMouse = mouse;
    auto watcher = std::make_shared<TWatcher>();
    watcher->Resize(0, 0, 100, 100);
    gWidgetManager->AddWidget(watcher);
    InjectMouseMove(50, 50);
    RunFrame();

    mouse->inject = true;
    RunFrame();
    EXPECT_TRUE(watcher->pressed.empty()) << "the press came after this frame read its input";
    EXPECT_EQ(watcher->spaceHits.back(), 0);
    EXPECT_EQ(watcher->mouseDown.back(), 0);

    RunFrame();
    EXPECT_EQ(watcher->pressed, (std::vector<int>{1}));
    EXPECT_EQ(watcher->spaceHits.back(), 1);
    EXPECT_EQ(watcher->mouseDown.back(), 1);
    // Between frames the queries take what is queued at once.
    InjectKeyPress(KEY_RETURN);
    EXPECT_EQ(KeyHit(KEY_RETURN), 1);
}

TEST_F(MainLoopTest, CloseRequestCallsTheTerminateHookOnce) {
    int frames = 0, idles = 0, terminates = 0;
    gFrameHook = [&] { return ++frames, 0; };
    gIdleHook = [&] { return ++idles, 0; };
    gTerminateHook = [&] { return ++terminates, 0; };
    InjectQuit();
    MainLoopPass();
    MainLoopPass();
    MainLoopPass();
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(idles, 3);
    EXPECT_EQ(terminates, 1);

    // With the default hook the request is dropped and the loop goes on.
    gTerminateHook = DefaultTerminateHook;
    InjectQuit();
    MainLoopPass();
    EXPECT_EQ(AppTerminate(), 0);

    // The loop runs while gRunning is set.
    int passes = 0;
    gFrameHook = [&] {
        if (++passes == 4) gRunning = 0;
        return 0;
    };
    RunMainLoop();
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(gTime, static_cast<int>(CurrentMillis() - 18));
}

TEST_F(MainLoopTest, F12WritesNumberedBitmapsIntoScreenshots) {
    TWorkingFolder folder;
    // Each tap is pressed in one frame and let go in the next.
    InjectKeyPress(KEY_F12);
    RunFrame();
    RunFrame();
    InjectKeyPress(KEY_F12);
    RunFrame();
    RunFrame();
    RunFrame();  // no key: nothing more
    EXPECT_EQ(FileSize(folder.File("Screenshots/0.bmp")), 1440054);
    EXPECT_EQ(FileSize(folder.File("Screenshots/1.bmp")), 1440054);
    EXPECT_EQ(FileType(folder.File("Screenshots/2.bmp")), FILETYPE_NONE);

    // The first free number is taken again.
    for (int n : {3, 4}) CopyFile(folder.File("Screenshots/0.bmp"), folder.File("Screenshots/" + std::to_string(n) + ".bmp"));
    DeleteFile(folder.File("Screenshots/1.bmp"));
    InjectKeyPress(KEY_F12);
    RunFrame();
    RunFrame();
    EXPECT_EQ(FileType(folder.File("Screenshots/1.bmp")), FILETYPE_FILE);
    EXPECT_EQ(FileType(folder.File("Screenshots/2.bmp")), FILETYPE_NONE);
}

TEST_F(MainLoopTest, ScreenshotHoldsTheFinishedFrameBottomUp) {
    TWorkingFolder folder;
    // A widget paints the top-left pixel; the picture is taken before the flip.
    class TMarker : public TWidget {
    public:
        int Draw() override {
            SetColor(10, 20, 30);
            DrawRect(0, 0, 1, 1);
            return 0;
        }
    };
    auto marker = std::make_shared<TMarker>();
    marker->Resize(0, 0, kScreenW, kScreenH);
    gWidgetManager->AddWidget(marker);
    InjectKeyPress(KEY_F12);
    RunFrame();
    TStreamPtr in = ReadStream(folder.File("Screenshots/0.bmp"));
    ASSERT_TRUE(in);
    std::vector<uint8_t> bmp = ReadAllBytes(*in);
    CloseStream(in);
    ASSERT_EQ(bmp.size(), 1440054u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // The top row is stored last: its first pixel is B, G, R.
    const size_t top = 54 + 2400u * 599;
    EXPECT_EQ(bmp[top + 0], 30);
    EXPECT_EQ(bmp[top + 1], 20);
    EXPECT_EQ(bmp[top + 2], 10);
}

TEST_F(MainLoopTest, UnwritableScreenshotFolderIsSilentlySkipped) {
    TWorkingFolder folder;
    // A file where the folder should be: nothing can be written, the frame goes on.
    TStreamPtr block = WriteStream(folder.File("Screenshots"));
    ASSERT_TRUE(block);
    CloseStream(block);
    InjectKeyPress(KEY_F12);
    RunFrame();
    RunFrame();
    EXPECT_EQ(FileType(folder.File("Screenshots")), FILETYPE_FILE);
}

TEST_F(MainLoopTest, ScriptedDriverFeedsEventsAndWritesShots) {
    TTempDir out;
    class TClickTarget : public TWidget {
    public:
        int downs = 0;
        int MouseDown(int) override { return ++downs, 0; }
        int Draw() override {
            SetColor(0, 200, 0);
            DrawRect(0, 0, _width, _height);
            return 0;
        }
    };
    auto target = std::make_shared<TClickTarget>();
    target->Resize(100, 100, 50, 50);
    gWidgetManager->AddWidget(target);
    int closes = 0;
    gTerminateHook = [&] { return ++closes, 0; };

    TScriptedDriver driver(false);  // the fixture's clock is already fake
    std::string error;
    const std::string script = "# a click and a close\n"
                               "1 move 120 120\n"
                               "2 click 120 120\n"
                               "4 shot " + out.File("four.png") + "\n"
                               "5 quit\n";
    ASSERT_TRUE(driver.ParseScript(script, error)) << error;
    EXPECT_EQ(driver.Run(4), 0);
    EXPECT_EQ(driver.Run(3), 1);
    EXPECT_EQ(target->downs, 1);
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(driver.ShotsWritten().size(), 1u);
    TPixmapPtr shot = LoadPixmap(out.File("four.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->ReadPixel(110, 110) & 0xFFFFFF, 0x00C800u);
    EXPECT_EQ(shot->ReadPixel(90, 90) & 0xFFFFFF, 0u);

    for (const char* bad : {"x move 1 2", "3 jump", "3 key 27 sideways", "3 button 4 down 1 1", "3 move 1"}) {
        TScriptedDriver other(false);
        EXPECT_FALSE(other.ParseScript(bad, error)) << bad;
        EXPECT_EQ(error, bad);
    }
}
