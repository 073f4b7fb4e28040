// lumo-bench-startup [runs] [software|opengl]: runs the game's real start-up
// on the generated program folder, each run in a child process with a fresh
// per-user folder, and prints what each start-up's own work took (all but
// the splash logos), when the first main-menu frame was shown (counted from
// the child's start), the CPU time and the peak resident memory of the whole
// child. Without a renderer word it runs both renderers.
//
// The software renderer is taken as the game takes it by default: chosen by
// its renderer word, full screen, on the video driver the environment gives
// (x11 under xvfb-run, where the window's pixels reach a real X server; the
// dummy driver when there is no display). OpenGL runs on the offscreen
// driver.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "framework/core/main_loop.h"
#include "platform/files.h"
#include "platform/system.h"
#include "shell/app/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// One start-up in this process, up to the first main-menu frame shown;
// writes the start-up's work and that frame's time (ms after `forked`) to
// `fd` and ends.
[[noreturn]] void OneRun(int fd, bool gl, Clock::time_point forked) {
    char home[] = "/tmp/lumo-bench-XXXXXX";
    if (!mkdtemp(home)) std::_Exit(2);
    setenv("LUMO_HOME", home, 1);
    ChangeDir(LUMO_GAME_DIR);
    // No logos: their fades and holds are not the start-up's work.
    gBrandingFile = "none.xml";
    char prog[] = "lumo";
    char word[] = "ogl";
    char soft[] = "dx7";
    char* argv[] = {prog, gl ? word : soft, nullptr};
    StartUpGame(2, argv);
    SetUpScreens();
    StartMainLoop();
    MainLoopPass();
    const double firstFrame = MsSince(forked);
    const std::string line = std::to_string(gStartupWorkMillis) + " " + std::to_string(firstFrame) + "\n";
    if (write(fd, line.data(), line.size()) < 0) std::_Exit(3);
    std::system((std::string("rm -rf ") + home).c_str());
    std::_Exit(0);
}

// Runs `runs` start-ups on one renderer and prints them; false when one failed.
bool RunRenderer(int runs, bool gl) {
    // The game's own renderer word decides; OpenGL needs a video driver with GL.
    unsetenv("SDL_RENDER_DRIVER");
    if (gl) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    else if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    const char* name = gl ? "opengl" : "software";
    const char* video = std::getenv("SDL_VIDEODRIVER");
    std::vector<int> wall;
    std::vector<double> first;
    std::vector<long> rss;
    std::printf("%-8s video driver %s\n", name, video ? video : "SDL's choice");
    std::printf("%-8s run  start-up work (ms)  first menu frame (ms)  child cpu (ms)  peak RSS (MB)\n", name);
    for (int i = 0; i < runs; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        std::fflush(stdout);  // else the child's exit prints it again
        const Clock::time_point forked = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            OneRun(fds[1], gl, forked);
        }
        close(fds[1]);
        char buf[64] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int status = 0;
        struct rusage use {};
        wait4(pid, &status, 0, &use);
        if (n <= 0) {
            std::fprintf(stderr, "%s run %d failed\n", name, i + 1);
            return false;
        }
        int ms = 0;
        double frame = 0;
        std::sscanf(buf, "%d %lf", &ms, &frame);
        const long cpu = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000L +
                         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000L;
        wall.push_back(ms);
        first.push_back(frame);
        rss.push_back(use.ru_maxrss / 1024);  // kilobytes on Linux
        std::printf("%-8s %3d  %19d  %21.0f  %14ld  %13ld\n", name, i + 1, ms, frame, cpu, use.ru_maxrss / 1024);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(first.begin(), first.end());
    std::sort(rss.begin(), rss.end());
    std::printf("%-8s median start-up work: %d ms, first main-menu frame %.0f ms after start, median peak RSS %ld MB "
                "over %d runs\n",
                name, wall[wall.size() / 2], first[first.size() / 2], rss[rss.size() / 2], runs);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LUMO_NO_DIALOGS", "1", 1);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string only = argc > 2 ? argv[2] : "";
    if (!only.empty() && only != "software" && only != "opengl") {
        std::fprintf(stderr, "usage: lumo-bench-startup [runs] [software|opengl]\n");
        return 2;
    }
    bool ok = true;
    if (only != "opengl") ok = RunRenderer(runs, false) && ok;
    if (only != "software") ok = RunRenderer(runs, true) && ok;
    return ok ? 0 : 1;
}
