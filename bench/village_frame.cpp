// village_frame: what one frame of the village screen costs at its busiest.
// The real game starts headless, opens the village through the driver's
// OpenVillageStage and, after the zoom-out and the panel's arrival, times
// each frame's update (every widget's Update) and draw (every widget's
// Draw, the pointer and the flip, finished on the GPU side) while the
// pointer drifts over the village. Two scenes:
//   snow-night     the snow village with every building built and 60 more
//                  villagers, at night, snowing;
//   constructions  the desert at night with three constructions under way;
//   raid           the snow village of stage 33 by day, every building built,
//                  in the raid of 18 parasites (all out of the cave).
// Then the closing zoom: the desert village of stage 13 with every building
// built, PLAY pressed, timed frame by frame until the zoom ends in the fade
// to black, with the rise of the process's peak memory over those frames
// (the stretched scenery reaching past the screen's edges).
// Prints the median and 99th percentile of each, and of the present within
// the draw (the flip: the frame shown in the window, stretched where the
// window is larger), as a share of the 18.18 ms frame (55 Hz), once for the
// software renderer and once for OpenGL (offscreen, Mesa), each in its own
// process.
//
//   village_frame [--frames N] [--renderer software|opengl] [--parts] [--plain] [--video driver] [--scene name]
//
// The game opens its display as it does by default: full screen. The
// software run's video driver is dummy (a 1024x768 desktop, nothing shown);
// --video x11 under xvfb-run shows the frames in a real window.
// --parts then times the draw's parts one by one: each visible widget, and
// each pass of the village's picture drawn alone, flushed and finished, over
// 60 more frames (the village widget holds all its passes). --plain draws
// the village through a view without short cuts (every picture, every pass
// whole), to show what they save.
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/app.h"
#include "bench_stop.h"
#include "frame_stats.h"
#include "driver/fake_clock.h"
#include "driver/threads_end.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/widgets/screen_switch.h"
#include "framework/widgets/widget_manager.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/sdl_internal.h"
#include "shell/app/startup.h"
#include "village/buildings/upgrades.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/village_view.h"
#include "village/villagers/villager.h"

namespace {

using Clock = std::chrono::steady_clock;

void (*gGlFinish)() = nullptr;

// The main loop's frame, split where the update ends and the draw begins.
void Frame(double* updateMs, double* drawMs, double* presentMs = nullptr) {
    EndIfStopped();
    // As the game's frame: the screen director watches its fades at the end.
    TScreenFrameScope frame;
    gTime = static_cast<int>(CurrentMillis() - static_cast<uint32_t>(gStartTime));
    RunLoopHooks();
    BeginInputFrame();
    Cls();
    if (gMouse) gMouse->Update(gFrameSync->dt);
    gFrameSync->Update();
    const auto t0 = Clock::now();
    gWidgetManager->Update(gFrameSync->dt);
    const auto t1 = Clock::now();
    gWidgetManager->Draw();
    if (gMouse) gMouse->Draw();
    PollSystem();
    const auto shown = Clock::now();
    Flip(gFlipSync);
    if (gGlFinish) gGlFinish();
    const auto t2 = Clock::now();
    EndInputFrame();
    if (presentMs) *presentMs = std::chrono::duration<double, std::milli>(t2 - shown).count();
    if (updateMs) *updateMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (drawMs) *drawMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

// --parts: where the draw goes.
void TimeParts(int frames) {
    std::map<std::string, std::vector<double>> t;
    std::vector<std::string> order;
    for (int f = 0; f < frames; ++f) {
        Frame(nullptr, nullptr);
        Cls();
        SDL_RenderFlush(PlatformRenderer());
        auto part = [&](const std::string& name, const std::function<void()>& draw) {
            const auto a = Clock::now();
            draw();
            SDL_RenderFlush(PlatformRenderer());
            if (gGlFinish) gGlFinish();
            if (!t.count(name)) order.push_back(name);
            t[name].push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        };
        for (const auto& w : gWidgetManager->WidgetsList) {
            if (!w->Visible) continue;
            const TWidget& r = *w;
            part(std::string("widget ") + typeid(r).name(), [&] { gWidgetManager->DrawWidget(w); });
        }
        SetViewport(0, 0, 800, 600);
        for (const TVillageDrawPass& pass : VillageDrawPasses())
            part(std::string("  village ") + pass.name, [&] { pass.draw(*gVillage); });
        SetScale(1, 1);
        SetAlpha(1);
        SetBlend(ALPHABLEND);
        SetOrigin(0, 0);
        Flip(0);
    }
    for (const std::string& k : order) {
        const double med = Percentile(t[k], 0.5);
        std::printf("  part %-40s median %7.3f ms %6.1f %%\n", k.c_str(), med, 100 * med / kFrameMs);
    }
    std::fflush(stdout);
}

void Report(const std::string& renderer, const char* scene, int frames, const std::vector<double>& update,
            const std::vector<double>& draw, const std::vector<double>& present) {
    std::vector<double> both(update.size());
    for (size_t i = 0; i < update.size(); ++i) both[i] = update[i] + draw[i];
    const int villagers = gCreatureList ? gCreatureList->Count() : 0;
    std::printf("%-9s %-13s %d frames, %d villagers\n", renderer.c_str(), scene, frames, villagers);
    const struct {
        const char* what;
        const std::vector<double>& v;
    } rows[] = {{"update", update}, {"draw", draw}, {"both", both}, {"present", present}};
    for (const auto& r : rows) {
        const double med = Percentile(r.v, 0.5), p99 = Percentile(r.v, 0.99);
        std::printf("%-9s %-13s %-7s median %7.3f ms %6.1f %%   p99 %7.3f ms %6.1f %%\n", renderer.c_str(), scene,
                    r.what, med, 100 * med / kFrameMs, p99, 100 * p99 / kFrameMs);
    }
    std::fflush(stdout);
}

// Opens the scene, lets the zoom-out and the panel settle, then times.
bool gParts = false;
bool gPlain = false;  // the village drawn through a view without short cuts
std::string gVideo = "dummy";  // the software run's video driver
std::string gScene;  // only this scene when set (to profile one)

bool Wanted(const char* scene) { return gScene.empty() || gScene == scene; }

void RunScene(const std::string& renderer, const char* scene, const TVillageStart& start, int frames,
              bool constructions, int parasites = 0) {
    TVillageCreature::Clear();  // each scene with its own villagers
    TVillageCreature::Init();
    OpenVillageStage(start);
    if (gPlain) gVillage->View = std::make_shared<TVillageDrawView>(false);
    for (int i = 0; i < 200; ++i) Frame(nullptr, nullptr);
    if (constructions) {
        int started = 0;
        for (const TUpgradePtr& u : gUpgradeList) {
            if (started == 3) break;
            if (u->built || u->building || u->Class == "road" || u->Class == "road2") continue;
            u->BuildStart();
            ++started;
        }
    }
    if (parasites > 0) {
        gVillage->ParaziteModeStart(parasites);
        for (int i = 0; i < 250; ++i) Frame(nullptr, nullptr);  // every parasite is out of the cave
    }
    std::vector<double> update, draw, present;
    for (int f = 0; f < frames; ++f) {
        InjectMouseMove(200 + (f * 3) % 400, 250 + (f % 120));
        double u = 0, d = 0, p = 0;
        Frame(&u, &d, &p);
        update.push_back(u);
        draw.push_back(d);
        present.push_back(p);
    }
    Report(renderer, scene, frames, update, draw, present);
    if (gParts) TimeParts(60);
    gVillage->SetHided(1);
    Frame(nullptr, nullptr);
}

// The process's resident memory at its peak since the peak was last reset,
// in kB; 0 where /proc does not tell.
long PeakKb() {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
        std::fclose(f);
    }
    return kb;
}

void ResetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void RunClosingZoom(const std::string& renderer) {
    TVillageCreature::Clear();
    TVillageCreature::Init();
    TVillageStart desert;
    desert.stage = 13;
    desert.type = 1;
    desert.everyBuilding = true;
    desert.dayPhase = TVillageMode::DAY;
    OpenVillageStage(desert);
    if (gPlain) gVillage->View = std::make_shared<TVillageDrawView>(false);
    for (int i = 0; i < 200; ++i) Frame(nullptr, nullptr);
    gBuiltThisVisit = 1;  // no nag about building first
    ResetPeak();
    const long before = PeakKb();
    gVillage->Panel->DePress(gVillage->Panel->Button_PLAY_ID);
    std::vector<double> update, draw, present;
    long peak = before;
    bool zooming = false;
    for (int f = 0; f < 2000 && gVillage->Visible; ++f) {
        double u = 0, d = 0, p = 0;
        Frame(&u, &d, &p);
        if (!gVillage->State.Closing) {
            if (zooming) break;  // the zoom ended: the game screen loads its level next
            continue;
        }
        zooming = true;
        update.push_back(u);
        draw.push_back(d);
        present.push_back(p);
        peak = PeakKb();
    }
    Report(renderer, "closing-zoom", static_cast<int>(draw.size()), update, draw, present);
    std::printf("%-9s %-13s peak memory %+.1f MB over the zoom\n", renderer.c_str(), "closing-zoom",
                static_cast<double>(peak - before) / 1024.0);
    std::fflush(stdout);
}

int RunOne(const std::string& renderer, int frames) {
    const bool gl = renderer == "opengl";
    unsetenv("SDL_RENDER_DRIVER");
    setenv("SDL_VIDEODRIVER", gl ? "offscreen" : gVideo.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LUMO_NO_DIALOGS", "1", 1);
    const std::string home = MakeBenchScratch();
    if (home.empty()) return 2;
    setenv("LUMO_HOME", home.c_str(), 1);
    ChangeDir(LUMO_GAME_DIR);

    TFakeClockScope clock;  // game time moves one frame per frame
    gBrandingFile = "none.xml";
    gStartLevel = 1;
    char prog[] = "lumo";
    char word[] = "ogl";
    char soft[] = "dx7";
    char* argv[] = {prog, gl ? word : soft, nullptr};
    StartUpGame(2, argv);
    const std::string name = RendererName();
    if (gl && name != "opengl") {
        std::printf("%-9s OpenGL cannot run here (the offscreen video driver gave the %s renderer): no figures\n",
                    "opengl", name.c_str());
        std::fflush(stdout);
        RemoveBenchScratch(home);
        std::_Exit(3);
    }
    if (gl) gGlFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    std::printf("%-9s %s\n", name.c_str(), OutputLine().c_str());
    SetUpScreens();
    StartMainLoop();

    TVillageStart snow;
    snow.stage = 20;
    snow.type = 2;
    snow.everyBuilding = true;
    snow.villagers = 60;
    snow.dayPhase = TVillageMode::NIGHT;
    snow.shower = true;
    if (Wanted("snow-night")) RunScene(name, "snow-night", snow, frames, false);

    TVillageStart desert;
    desert.stage = 13;
    desert.type = 1;
    desert.dayPhase = TVillageMode::NIGHT;
    if (Wanted("constructions")) RunScene(name, "constructions", desert, frames, true);

    TVillageStart raid;
    raid.stage = 33;
    raid.type = 2;
    raid.everyBuilding = true;
    raid.dayPhase = TVillageMode::DAY;
    if (Wanted("raid")) RunScene(name, "raid", raid, frames, false, 18);

    if (Wanted("closing-zoom")) RunClosingZoom(name);

    RemoveBenchScratch(home);
    std::_Exit(0);  // the game's singletons are not torn down
}

}  // namespace

int main(int argc, char** argv) {
    const TFrameworkThreadsEnd threads;
    InstallStopSignals();
    int frames = 600;
    std::string renderer;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--renderer" && i + 1 < argc) renderer = argv[++i];
        else if (a == "--parts") gParts = true;
        else if (a == "--plain") gPlain = true;
        else if (a == "--video" && i + 1 < argc) gVideo = argv[++i];
        else if (a == "--scene" && i + 1 < argc) gScene = argv[++i];
        else {
            std::fprintf(stderr, "usage: village_frame [--frames N] [--renderer software|opengl] [--parts] [--plain] [--video driver] [--scene name]\n");
            return 2;
        }
    }
    if (!renderer.empty()) {
        if (renderer != "software" && renderer != "opengl") {
            std::fprintf(stderr, "village_frame: the renderer is software or opengl\n");
            return 2;
        }
        return RunOne(renderer, frames);
    }
    std::string load = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char buf[64] = {};
        if (std::fgets(buf, sizeof buf, f)) load = std::string(buf).substr(0, std::string(buf).find(' '));
        std::fclose(f);
    }
    std::printf("frame budget %.2f ms (55 Hz); update = every widget's Update, draw = Draw + flip; load average %s\n",
                kFrameMs, load.c_str());
    std::fflush(stdout);
    int failed = 0;
    for (const char* r : {"software", "opengl"}) {
        const int code = RunInChild(argc, argv, {"--renderer", r});
        if (code == 3) continue;
        if (code != 0) {
            std::printf("%-9s the run failed (status %d)\n", r, code);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
