// What the headless demos share: their command line (--png out.png,
// --frames n) and opening the game's program folder, display and "Init"
// resources; a stop signal ends a demo as it ends the game.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stop_signal.h"

struct TDemoRun {
    std::string out;  // the PNG to save (absolute), empty for a window run
    int frames = 0;   // frames to run, 0 for until closed
};

// Reads the command line (a PNG run lasts pngFrames unless --frames says
// otherwise), makes the PNG's folder, enters the program folder, opens the
// 800x600 display and the framework and loads the "Init" resources. False,
// with a line on stderr, when the program folder or the display is missing.
inline bool StartDemo(int argc, char** argv, int pngFrames, TDemoRun& run) {
    InstallStopSignals();
    std::string png;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--png") && i + 1 < argc) png = argv[++i];
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) run.frames = std::atoi(argv[++i]);
    }
    if (!png.empty() && run.frames <= 0) run.frames = pngFrames;
    run.out = png.empty() || png[0] == '/' ? png : JoinPath(CurrentDir(), png);
    if (!run.out.empty()) CreateDir(ExtractDir(run.out), true);
    if (!ChangeDir(LUMO_GAME_DIR)) {
        std::fprintf(stderr, "no program folder at %s\n", LUMO_GAME_DIR);
        return false;
    }
    if (!Graphics(kScreenW, kScreenH)) {
        std::fprintf(stderr, "no display\n");
        return false;
    }
    FrameworkInit();
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    return true;
}

// Runs the demo's frames, 55 a second in a window and as fast as it can for a
// PNG: each frame moves gTime on by 18 ms and calls frame(n), which updates
// and draws; the last frame of a PNG run is saved before the flip. Escape,
// closing the window or a stop signal ends it. Returns the exit code, 1 when
// the PNG could not be written; the framework's threads are stopped by then,
// as the demo ends by returning from main.
template <class F>
int RunDemoFrames(const TDemoRun& run, F frame) {
    auto timer = CreateTimer(55);
    gTime = 1;
    int code = 0;
    for (int n = 0; run.frames == 0 || n < run.frames; ++n) {
        if (run.out.empty()) {
            WaitTimer(*timer);
            PollSystem();
            if (AppTerminate() || KeyHit(27)) break;
        }
        gTime += 18;
        frame(n);
        if (!run.out.empty() && n == run.frames - 1 && !SaveScreenPNG(run.out)) {
            std::fprintf(stderr, "could not write %s\n", run.out.c_str());
            code = 1;
            break;
        }
        Flip(0);
    }
    StopFrameworkThreads();
    if (StopSignal()) EndByStopSignal();
    return code;
}
