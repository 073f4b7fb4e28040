// puzzle_frame: what one frame of the puzzle screen costs on its busiest
// level. The real game starts headless straight into the level, the opening
// plays out untimed, then a scripted claw swings from side to side and drops
// a box every 40 frames while each frame's update (every widget's Update) and
// draw (every widget's Draw, the pointer and the flip, finished on the GPU
// side) are timed, and within the draw the present (the flip: the frame
// shown in the window, stretched where the window is larger). Prints the
// median and 99th percentile of each, in ms and as a share of the 18.18 ms
// frame (55 Hz), once for the software renderer and once for the OpenGL back
// end (offscreen, Mesa), each in its own process.
//
//   puzzle_frame [--fixture | --level N] [--frames N] [--renderer software|opengl] [--png stem] [--parts]
//                [--video driver] [--pictures KIND]
//
// The game opens its display as it does by default: full screen. The
// software run's video driver is dummy (a 1024x768 desktop, nothing shown);
// --video x11 under xvfb-run shows the frames in a real window.
// --fixture (the default) is the busy level of the shared scenes
// (tools/driver/scenes.h), 171 boxes packed on the spot; --level N plays
// level N of the generated program folder.
// --pictures KIND plays the busy level with 64 image lines of hostile
// pictures over it (written into the level folder): dot (a 1x1 picture at
// scale 2000, turned), thread (1x2000, turned 45 degrees), large (one
// 2000x2000 picture, upright), large-turned (one 2048x2048 picture, turned),
// many (64 pictures of 256x256 at scale 7.8); it prints the slowest frame
// too. --png saves
// one more frame after the timed ones as stem.software.png and
// stem.opengl.png; --parts then times the draw's parts one by one. Each run
// ends with the process's peak resident memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/app.h"
#include "bench_stop.h"
#include "frame_stats.h"
#include "driver/fake_clock.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/poly_anim.h"
#include "framework/core/screen_size.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/sdl_internal.h"
#include "puzzle/blocks/block.h"
#include "puzzle/blocks/rope.h"
#include "puzzle/world/pushers.h"
#include "shell/app/resource_binding.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/backdrop.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/level/world_image.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/level/level.h"
#include "puzzle/world/player.h"
#include "puzzle/world/water.h"
#include "puzzle/world/world.h"
#include "shell/app/startup.h"
#include "shell/visuals/cloud.h"
#include "driver/scenes.h"
#include "driver/threads_end.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TOptions {
    int level = 0;  // 0: the busy level
    std::string pictures;  // the busy level with 64 image lines of hostile pictures
    int frames = 1000;
    std::string renderer;  // empty: both, each in a child process
    std::string png;       // the last frame is saved here, per renderer
    bool parts = false;    // then the draw's parts one by one
    std::string video = "dummy";  // the software run's video driver
};

int BoxesOnScreen() {
    int n = 0;
    for (const TBlockPtr& b : gBlockList)
        if (b->RenderX > 0 && b->RenderX < kScreenW && b->RenderY > 0 && b->RenderY < kScreenH) ++n;
    return n;
}

// The main loop's frame, split where the update ends and the draw begins.
// The draw includes the flip and, on OpenGL, waits until the GPU is done.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void Frame(double* updateMs, double* drawMs, void (*finish)(), const std::string& png = "", double* cpuMs = nullptr,
           double* presentMs = nullptr) {
    EndIfStopped();
    gTime = static_cast<int>(CurrentMillis() - static_cast<uint32_t>(gStartTime));
    if (gFrameTimer) WaitTimer(*gFrameTimer);
    RunLoopHooks();
    BeginInputFrame();
    Cls();
    if (gMouse) gMouse->Update(gFrameSync->dt);
    gFrameSync->Update();
    const double cpu0 = CpuMs();
    const auto t0 = Clock::now();
    gWidgetManager->Update(gFrameSync->dt);
    const auto t1 = Clock::now();
    gWidgetManager->Draw();
    if (gMouse) gMouse->Draw();
    PollSystem();
    if (!png.empty()) SaveScreenPNG(png);
    const auto shown = Clock::now();
    Flip(gFlipSync);
    if (finish) finish();
    const auto t2 = Clock::now();
    if (presentMs) *presentMs = std::chrono::duration<double, std::milli>(t2 - shown).count();
    if (cpuMs) *cpuMs = CpuMs() - cpu0;
    EndInputFrame();
    if (updateMs) *updateMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (drawMs) *drawMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

// The process's resident memory now, in MB (the peak less this is what
// loading and the busiest moments held only for a while).
long ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// --pictures: writes the pictures of `kind` into the level folder and gives
// the image lines that show them; empty for an unknown kind.
std::string HostilePictures(const std::string& kind, const std::string& folder) {
    CreateDir(folder + "/data/levels/pictures", true);
    // Half clear, with colours across: every pixel is blended.
    auto picture = [&](int w, int h, int n) {
        TPixmapPtr pix = CreatePixmap(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pix->WritePixel(x, y, 0x80000000u | uint32_t((x * 7 + n) & 255) << 16 | uint32_t((y * 5) & 255) << 8 | 0x40);
        const std::string path = "data/levels/pictures/p" + std::to_string(n) + ".png";
        SavePixmapPNG(pix, folder + "/" + path);
        return path;
    };
    auto line = [](const std::string& path, const char* scale, const char* angle) {
        return "<image path=\"" + path + "\" x=\"-100\" y=\"-100\" scale=\"" + scale + "\" alpha=\"1\" angle=\"" +
               angle + "\" layer=\"1\"/>\n";
    };
    std::string lines;
    if (kind == "many") {
        for (int i = 0; i < 64; ++i) lines += line(picture(256, 256, i), "7.8", "0");
        return lines;
    }
    std::string one;
    const char *scale = "1", *angle = "30";
    if (kind == "dot") one = picture(1, 1, 0), scale = "2000";
    else if (kind == "thread") one = picture(1, 2000, 0), angle = "45";
    else if (kind == "large") one = picture(2000, 2000, 0), angle = "0";
    else if (kind == "large-turned") one = picture(2048, 2048, 0);
    else return "";
    for (int i = 0; i < 64; ++i) lines += line(one, scale, angle);
    return lines;
}

void (*gGlFinish)() = nullptr;
void GlFinish() {
    if (gGlFinish) gGlFinish();
}


// --parts: where the draw goes. Each part of the puzzle screen's picture is
// drawn on its own, flushed and finished, over 60 more frames; prints the
// median of each (the parts overlap: a widget holds the layers after it).
void TimeParts(int frames, bool gl) {
    std::map<std::string, std::vector<double>> t;
    for (int f = 0; f < frames; ++f) {
        Frame(nullptr, nullptr, nullptr);
        Cls();
        SDL_RenderFlush(PlatformRenderer());
        auto part = [&](const std::string& name, const std::function<void()>& draw) {
            const auto a = Clock::now();
            draw();
            SDL_RenderFlush(PlatformRenderer());
            if (gl) GlFinish();
            t[name].push_back(std::chrono::duration<double, std::milli>(Clock::now() - a).count());
        };
        for (const auto& w : gWidgetManager->WidgetsList) {
            if (!w->Visible) continue;
            const TWidget& r = *w;
            part(std::string("widget ") + typeid(r).name(), [&] { gWidgetManager->DrawWidget(w); });
        }
        part("world", [] { gWorld->Draw(); });
        part("  sky", [] { TileImage(gInGameInterface->Sky, 0, 0); });
        part("  clouds", [] { TCloud::DrawClouds(0); });
        part("  background", [] { DrawImage(gInGameInterface->Back, -5, -5); });
        // With what the world draws over it, as the world does: the canvas
        // then redraws only what moved since the world drew it.
        part("  scenery as drawn (composed)", [] {
            gInGameInterface->DrawScenery([] {
                TWorldImage::Draw(0);
                TPolyAnim::DrawAnim(0);
                gInGameInterface->Draw(-1);
            });
        });
        for (int l = 0; l <= 4; ++l)
            part("  world pictures " + std::to_string(l), [l] { TWorldImage::Draw(l); });
        part("  bricks", [] { TBrick::DrawBricks(); });
        part("  pusher", [] { TPusher::DrawPusher(); });
        part("  ropes", [] {
            for (const auto& g : gWorld->Physics->Groups)
                if (g->name == "rope" && g->frstc) DrawRope(g, gImageRopeTex, nullptr);
        });
        part("  rails", [] { DrawImage(gImageRels, 120, 12); });
        part("  trolleys", [] {
            if (gTrolleyList.Count() != 0) {
                TTrolley::DrawTrolleyBack();
                TTrolley::DrawTrolleyFront();
            }
        });
        for (int l = -1; l <= 3; ++l)
            part("  frame layer " + std::to_string(l), [l] { gInGameInterface->Draw(l); });
        part("box shadows", [] { TBlock::DrawBlockLights(); });
        part("boxes", [] { TBlock::DrawBlocks(); });
        part("claw", [] { gPlayer->Draw(); });
        part("world over", [] { gWorld->DrawOver(); });
        part("  water", [] {
            if (gWorld->Water) gWorld->Water->Draw();
        });
        Flip(0);
    }
    for (auto& [k, v] : t) std::printf("  part %-36s median %7.3f ms\n", k.c_str(), Percentile(v, 0.5));
}

// What the slowest 1 % of the frames (at least one) spent their time on,
// beside the mean frame, and the longest upload of one frame.
void PrintSlowestFrames(const std::string& name, const std::vector<double>& total, const std::vector<double>& update,
                        const std::vector<double>& cpu, const std::vector<TDrawCounters>& steps,
                        const std::vector<int64_t>& redrawn) {
    std::vector<size_t> order(total.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return total[a] > total[b]; });
    const size_t slow = std::max<size_t>(1, order.size() / 100);
    auto row = [&](const char* what, size_t from, size_t count) {
        double ms = 0, up = 0, cp = 0, upMs = 0, sc = 0, scMs = 0, px = 0;
        for (size_t k = from; k < from + count; ++k) {
            const size_t i = order[k];
            ms += total[i], up += update[i], cp += cpu[i];
            upMs += steps[i].uploadMs, sc += steps[i].scaledCopies, scMs += steps[i].scaledMs;
            px += static_cast<double>(redrawn[i]);
        }
        const double n = static_cast<double>(std::max<size_t>(1, count));
        std::printf("%-9s %-14s both %7.3f ms (update %6.3f, cpu %6.3f), uploads %6.3f ms, stretched copies made "
                    "%5.1f in %6.3f ms, scenery redrawn %7.0f pixels\n",
                    name.c_str(), what, ms / n, up / n, cp / n, upMs / n, sc / n, scMs / n, px / n);
    };
    row("slowest 1 %", 0, slow);
    std::printf("%-9s slowest frames (frames after the last drop):", name.c_str());
    for (size_t k = 0; k < slow; ++k) std::printf(" %zu (%zu)", order[k], (order[k] + 20) % 40);
    std::printf("\n");
    row("all frames", 0, order.size());
    double longest = 0, longestFrame = 0, turned = 0, triangles = 0, ownTriangles = 0;
    for (const TDrawCounters& c : steps) {
        longest = std::max(longest, c.longestUploadMs);
        longestFrame = std::max(longestFrame, c.uploadMs);
        turned += c.turnedCopies;
        triangles += c.triangleDrawings;
        ownTriangles += c.ownTriangleDrawings;
    }
    const double n = static_cast<double>(std::max<size_t>(1, steps.size()));
    std::printf("%-9s a frame draws %.1f pictures turned by the drawing layer, %.1f textured polygons by its own "
                "triangle walk and %.1f as the renderer's triangles\n",
                name.c_str(), turned / n, ownTriangles / n, triangles / n);
    std::printf("%-9s uploads (decoding released pixels again included): longest one %.3f ms, most in one frame "
                "%.3f ms (goal: no frame stalls over 5 ms)\n",
                name.c_str(), longest, longestFrame);
}

// One renderer, in this process; the exit code tells the parent how it went.
int RunOne(const TOptions& o) {
    const bool gl = o.renderer == "opengl";
    unsetenv("SDL_RENDER_DRIVER");  // the game's own renderer word decides
    setenv("SDL_VIDEODRIVER", gl ? "offscreen" : o.video.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LUMO_NO_DIALOGS", "1", 1);
    const std::string home = MakeBenchScratch();
    if (home.empty()) return 2;
    setenv("LUMO_HOME", home.c_str(), 1);

    std::unique_ptr<TLevelFolder> folder;
    int level = o.level;
    if (level == 0) {
        folder = std::make_unique<TLevelFolder>(LUMO_GAME_DIR);
        level = AddBusyLevel(*folder);  // a round without a story dialog
        if (!o.pictures.empty()) {
            auto members = BusyLevelMembers();
            const std::string lines = HostilePictures(o.pictures, folder->Path());
            if (lines.empty()) {
                std::printf("%-9s no pictures called %s\n", o.renderer.c_str(), o.pictures.c_str());
                RemoveBenchScratch(home);
                return 1;
            }
            members[0].second += lines;
            level = folder->AddLevel(1, members) && folder->AddLevel(2, members) ? 2 : 0;
        }
        if (level == 0) {
            std::printf("%-9s the busy level could not be packed\n", o.renderer.c_str());
            RemoveBenchScratch(home);
            return 1;
        }
        ChangeDir(folder->Path());
    } else {
        ChangeDir(LUMO_GAME_DIR);
    }

    TFakeClockScope clock;  // game time moves one frame per frame, however long it took
    gBrandingFile = "none.xml";
    gStartLevel = level;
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
    if (level < 2) {
        gStartLevel = 1;
        gGame->GameMode = TGame::RELAXED;
        SetUpScreens();  // the main menu: start level 1 from it
        gMainMenu->SetHided(1);
        gGame->SetHided(0);
        gGame->Start();
    } else {
        gGame->GameMode = TGame::RELAXED;  // no clock to run out
        SetUpScreens();
    }
    gRedLineLimit = 1 << 30;  // a crowded pile never loses the level here
    StartMainLoop();

    // The opening, untimed.
    for (int i = 0; i < 600 && (gGame->Paused || gGame->PauseState); ++i) Frame(nullptr, nullptr, nullptr);

    std::vector<double> update, draw, total, cpu, present;
    // Per frame: the drawing layer's costly steps and the scenery redrawn,
    // to tell what the slowest frames spent their time on.
    std::vector<TDrawCounters> steps;
    std::vector<int64_t> redrawnPixels;
    TakeDrawCounters();
    int64_t sceneryPixels = 0;
    int composedFrames = 0, wholeFrames = 0;
    int fewest = 1 << 30, most = 0;
    long sum = 0;
    for (int f = 0; f < o.frames; ++f) {
        // The claw: pushed right for 60 frames, then left for 60, and a drop
        // every 40 frames.
        const int push = (f / 60) % 2 ? -12 : 12;
        int x = 0, y = 0;
        InjectedPointerPlace(x, y);
        InjectMouseMove(x + push, y);
        if (f % 40 == 20) InjectMouseButton(1, true, x, y);
        if (f % 40 == 21) InjectMouseButton(1, false, x, y);
        double u = 0, d = 0, c = 0, p = 0;
        Frame(&u, &d, gl ? GlFinish : nullptr, "", &c, &p);
        cpu.push_back(c);
        present.push_back(p);
        steps.push_back(TakeDrawCounters());
        int64_t pixels = 0;
        for (const TScreenBox& b : PuzzleScenery().LastRedrawn()) pixels += static_cast<int64_t>(b.w) * b.h;
        sceneryPixels += pixels;
        redrawnPixels.push_back(pixels);
        if (pixels >= kScreenW * kScreenH) ++wholeFrames;
        if (PuzzleScenery().LastComposed()) ++composedFrames;
        update.push_back(u);
        draw.push_back(d);
        total.push_back(u + d);
        const int boxes = BoxesOnScreen();
        fewest = std::min(fewest, boxes);
        most = std::max(most, boxes);
        sum += boxes;
    }
    if (!o.png.empty()) Frame(nullptr, nullptr, nullptr, o.png + "." + o.renderer + ".png");  // untimed
    if (o.parts) TimeParts(60, gl);
    auto share = [](double ms) { return 100.0 * ms / kFrameMs; };
    std::printf("%-9s level %d%s, %d frames, boxes on screen %d..%d (mean %ld), level %s\n", name.c_str(),
                o.level ? o.level : 2, o.level ? "" : " (fixture)", o.frames, fewest, most, sum / std::max(1, o.frames),
                gGame->Over ? "lost" : gGame->Complete ? "won" : "still in play");
    const struct {
        const char* what;
        const std::vector<double>& v;
    } rows[] = {{"update", update}, {"draw", draw}, {"both", total}, {"cpu", cpu}, {"present", present}};
    for (const auto& r : rows) {
        const double med = Percentile(r.v, 0.5), p99 = Percentile(r.v, 0.99);
        std::printf("%-9s %-7s median %7.3f ms %6.1f %%   p99 %7.3f ms %6.1f %%\n", name.c_str(), r.what, med,
                    share(med), p99, share(p99));
    }
    std::printf("%-9s %s\n", name.c_str(), OutputLine().c_str());
    std::printf("%-9s scenery composed in %d of %d frames (%d of them redrawn whole), redrawn %lld pixels a frame "
                "(the screen is %d)\n",
                name.c_str(), composedFrames, o.frames, wholeFrames,
                static_cast<long long>(sceneryPixels / std::max(1, o.frames)), kScreenW * kScreenH);
    PrintSlowestFrames(name, total, update, cpu, steps, redrawnPixels);
    if (!o.pictures.empty())
        std::printf("%-9s pictures %s: slowest frame %.3f ms, %zu image lines drawn\n", name.c_str(),
                    o.pictures.c_str(), *std::max_element(total.begin(), total.end()), gWorldImageList.Count());
    struct rusage use {};
    getrusage(RUSAGE_SELF, &use);
    // ru_maxrss counts kilobytes on Linux.
    std::printf("%-9s peak RSS %ld MB, now %ld MB (kept stretched copies now %.1f MB, with the pixels held to turn "
                "them)\n",
                name.c_str(), use.ru_maxrss / 1024, ResidentMB(),
                static_cast<double>(KeptScaledCopyBytes()) / (1024.0 * 1024.0));
    const double goal = gl ? 20 : 100;
    const double med = share(Percentile(total, 0.5));
    std::printf("%-9s goal: update + draw under %.0f %% of the frame: %s (median %.1f %%)\n", name.c_str(), goal,
                med < goal ? "met" : "not met", med);
    std::fflush(stdout);
    RemoveBenchScratch(home);
    std::_Exit(0);  // the game's singletons are not torn down
}

}  // namespace

int main(int argc, char** argv) {
    const TFrameworkThreadsEnd threads;
    InstallStopSignals();
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--fixture") o.level = 0;
        else if (a == "--level" && i + 1 < argc) o.level = std::max(1, std::atoi(argv[++i]));
        else if (a == "--frames" && i + 1 < argc) o.frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--renderer" && i + 1 < argc) o.renderer = argv[++i];
        else if (a == "--png" && i + 1 < argc) o.png = argv[++i];
        else if (a == "--parts") o.parts = true;
        else if (a == "--video" && i + 1 < argc) o.video = argv[++i];
        else if (a == "--pictures" && i + 1 < argc) o.pictures = argv[++i];
        else {
            std::fprintf(stderr, "usage: puzzle_frame [--fixture | --level N] [--frames N] [--renderer software|opengl] [--png stem] [--parts] [--video driver] [--pictures KIND]\n");
            return 2;
        }
    }
    if (!o.renderer.empty()) {
        if (o.renderer != "software" && o.renderer != "opengl") {
            std::fprintf(stderr, "puzzle_frame: the renderer is software or opengl\n");
            return 2;
        }
        return RunOne(o);
    }
    std::string load = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        char buf[64] = {};
        if (std::fgets(buf, sizeof buf, f)) load = std::string(buf).substr(0, std::string(buf).find(' '));
        std::fclose(f);
    }
    std::printf("frame budget %.2f ms (55 Hz); update = every widget's Update, draw = Draw + flip; "
                "cpu = the process's CPU time in both; load average %s\n",
                kFrameMs, load.c_str());
    std::fflush(stdout);
    int failed = 0;
    for (const char* r : {"software", "opengl"}) {
        const int code = RunInChild(argc, argv, {"--renderer", r});
        if (code == 3) continue;  // said why itself
        if (code != 0) {
            std::printf("%-9s the run failed (status %d)\n", r, code);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
