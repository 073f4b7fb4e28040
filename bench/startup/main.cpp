// lumo-bench-startup [runs] [software|opengl]: runs the game's real start-up
// headless on the generated program folder, each run in a child process with
// a fresh per-user folder, and prints what each start-up's own work took (all
// but the splash logos), with the CPU time and the peak resident memory of
// the whole child. Without a renderer word it runs both renderers.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/files.h"
#include "platform/system.h"
#include "shell/app/startup.h"

namespace {

// One start-up in this process; writes the figure to `fd` and ends.
[[noreturn]] void OneRun(int fd, bool gl) {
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
    const std::string line = std::to_string(gStartupWorkMillis) + "\n";
    if (write(fd, line.data(), line.size()) < 0) std::_Exit(3);
    std::system((std::string("rm -rf ") + home).c_str());
    std::_Exit(0);
}

// Runs `runs` start-ups on one renderer and prints them; false when one failed.
bool RunRenderer(int runs, bool gl) {
    // The game's own renderer word decides; OpenGL needs a video driver with GL.
    unsetenv("SDL_RENDER_DRIVER");
    setenv("SDL_VIDEODRIVER", gl ? "offscreen" : "dummy", 1);
    const char* name = gl ? "opengl" : "software";
    std::vector<int> wall;
    std::vector<long> rss;
    std::printf("%-8s run  start-up work (ms)  child cpu (ms)  peak RSS (MB)\n", name);
    for (int i = 0; i < runs; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            OneRun(fds[1], gl);
        }
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int status = 0;
        struct rusage use {};
        wait4(pid, &status, 0, &use);
        if (n <= 0) {
            std::fprintf(stderr, "%s run %d failed\n", name, i + 1);
            return false;
        }
        const int ms = std::atoi(buf);
        const long cpu = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000L +
                         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000L;
        wall.push_back(ms);
        rss.push_back(use.ru_maxrss / 1024);  // kilobytes on Linux
        std::printf("%-8s %3d  %19d  %14ld  %13ld\n", name, i + 1, ms, cpu, use.ru_maxrss / 1024);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(rss.begin(), rss.end());
    std::printf("%-8s median start-up work: %d ms, median peak RSS %ld MB over %d runs\n", name,
                wall[wall.size() / 2], rss[rss.size() / 2], runs);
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
