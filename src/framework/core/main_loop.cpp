#include "framework/core/main_loop.h"

#include "framework/text/bmfont.h"
#include "framework/effects/particles.h"

#include "framework/text/log.h"
#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "framework/core/screenshot.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "platform/system.h"

int gTime = 0;
int gStartTime = 0;
int gRunning = 0;
std::shared_ptr<TTimer> gFrameTimer;
std::shared_ptr<TFPSCounter> gFPSCounter;
std::shared_ptr<TFrameSync> gFrameSync;
int gAltScreen = 0;
TImagePtr gAltScreenImage;
int gFlipSync = 0;
int gSkipFPSOnce = 0;

int DefaultFrameHook() { return 0; }
int DefaultIdleHook() { return 0; }
int DefaultTerminateHook() { return 0; }
int DefaultPlaySound(const std::string& soundId, float volumeOffset, int allowDuplicate) { return 0; }

TFrameHookFn gFrameHook = DefaultFrameHook;
TFrameHookFn gIdleHook = DefaultIdleHook;
TFrameHookFn gTerminateHook = DefaultTerminateHook;
TPlaySoundHookFn gPlaySoundHook = DefaultPlaySound;

namespace {

bool gFrameworkReady = false;

int CallHook(const TFrameHookFn& hook) { return hook ? hook() : 0; }

}  // namespace

int FrameworkInit() {
    if (gFrameworkReady) return 0;
    gFrameworkReady = true;
    if (!gResManager) gResManager = std::make_shared<TResManager>();
    // The kinds whose loaders live outside the resource manager.
    InstallBMFontLoader();
    InstallEffectLoader();
    // The archive directory (gPakList) is a list that exists from the start.
    if (!gFrameSync) gFrameSync = std::make_shared<TFrameSync>();
    if (!gMouse) gMouse = std::make_shared<TMouse>();
    if (!gWidgetManager) gWidgetManager = std::make_shared<TWidgetManager>();
    return 0;
}

int StartMainLoop() {
    gRunning = 1;
    SetBlend(ALPHABLEND);
    gFPSCounter = std::make_shared<TFPSCounter>();
    gTime = 0;
    return 0;
}

int RunLoopHooks() {
    CallHook(gFrameHook);
    CallHook(gIdleHook);
    // A close request is reported once; the default hook simply drops it.
    if (AppTerminate()) CallHook(gTerminateHook);
    return 0;
}

int MainLoopPass() {
    RunLoopHooks();
    RunFrame();
    return 0;
}

int RunMainLoop() {
    StartMainLoop();
    while (gRunning) MainLoopPass();
    return 0;
}

uint32_t BeginFrame(bool draw) {
    const uint32_t t0 = CurrentMillis();
    // The time at which the frame began, before the wait.
    gTime = static_cast<int>(t0 - static_cast<uint32_t>(gStartTime));
    if (gFrameTimer) WaitTimer(*gFrameTimer);
    // Keys, buttons and the pointer are read once here, so the mouse and
    // the widgets see the same state in the whole frame.
    BeginInputFrame();
    if (draw) Cls();
    // The mouse moves with the dt of the previous frame.
    const float dt = gFrameSync ? gFrameSync->dt : 0.0f;
    if (gMouse) gMouse->Update(dt);
    if (gFPSCounter) gFPSCounter->GetFPS();
    if (gFrameSync) gFrameSync->Update();
    const float newDt = gFrameSync ? gFrameSync->dt : 1.0f;
    if (gAltScreen == 0) {
        if (gWidgetManager) {
            // Screens shown or hidden by the widgets change once they are done.
            TScreenFrameScope screens;
            gWidgetManager->Update(newDt);
            // A frame not drawn still moves on what drawing would.
            if (draw) gWidgetManager->Draw();
            else gWidgetManager->DrawSteps();
        }
        if (gMouse && draw) gMouse->Draw();
    } else if (gAltScreenImage && draw) {
        DrawImage(gAltScreenImage, 0, 0, 0);
    }
    PollSystem();
    // The picture taken is the finished frame, pointer included.
    if (draw) TakeScreenshotOnKey();
    return t0;
}

void FinishFrame(uint32_t frameStart, bool draw) {
    if (draw) Flip(gFlipSync);
    EndInputFrame();
    if (gSkipFPSOnce == 0) {
        const uint32_t elapsed = CurrentMillis() - frameStart;
        // A frame measured at 0 ms has no finite rate: it is sampled as
        // unknown (0), which gives the next frame a dt of 1.0.
        if (gFPSCounter) gFPSCounter->FPS = elapsed > 0 ? static_cast<int>(1000.0 / elapsed) : 0;
    } else {
        gSkipFPSOnce = 0;
    }
}

int RunFrame() {
    FinishFrame(BeginFrame());
    return 0;
}

void StopFrameworkThreads() { StopDecodingAhead(); }

void ShutdownFramework(int code) {
    StopFrameworkThreads();
    LogClose();
    EndProgram(code);
}

void ResetMainLoopGlobals() {
    gTime = 0;
    gStartTime = 0;
    gRunning = 0;
    gFPSCounter = nullptr;
    gFrameSync = std::make_shared<TFrameSync>();
    gFrameSync->TargetFPS = 60;
    gFrameTimer = CreateTimer(55);
    gAltScreen = 0;
    gAltScreenImage = nullptr;
    gFlipSync = 0;
    gSkipFPSOnce = 0;
    gFrameHook = DefaultFrameHook;
    gIdleHook = DefaultIdleHook;
    gTerminateHook = DefaultTerminateHook;
    gPlaySoundHook = DefaultPlaySound;
}
