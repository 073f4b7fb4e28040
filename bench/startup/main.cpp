// lumo-bench-startup [runs]: runs the game's real start-up headless on the
// generated program folder, each run in a child process with a fresh
// per-user folder, and prints what each start-up's own work took (all but
// the splash logos), with the CPU time of the whole child.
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
[[noreturn]] void OneRun(int fd) {
    char home[] = "/tmp/lumo-bench-XXXXXX";
    if (!mkdtemp(home)) std::_Exit(2);
    setenv("LUMO_HOME", home, 1);
    ChangeDir(LUMO_GAME_DIR);
    // No logos: their fades and holds are not the start-up's work.
    gBrandingFile = "none.xml";
    char prog[] = "lumo";
    char* argv[] = {prog, nullptr};
    StartUpGame(1, argv);
    const std::string line = std::to_string(gStartupWorkMillis) + "\n";
    if (write(fd, line.data(), line.size()) < 0) std::_Exit(3);
    std::system((std::string("rm -rf ") + home).c_str());
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    // As the game does (src/main.cpp): the heap on huge pages.
    if (!std::getenv("GLIBC_TUNABLES")) {
        setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
        execv("/proc/self/exe", argv);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("LUMO_NO_DIALOGS", "1", 1);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<int> wall;
    std::printf("run  start-up work (ms)  child cpu (ms)\n");
    for (int i = 0; i < runs; ++i) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            OneRun(fds[1]);
        }
        close(fds[1]);
        char buf[32] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int status = 0;
        struct rusage use {};
        wait4(pid, &status, 0, &use);
        if (n <= 0) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        const int ms = std::atoi(buf);
        const long cpu = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000L +
                         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000L;
        wall.push_back(ms);
        std::printf("%3d  %19d  %14ld\n", i + 1, ms, cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::printf("median start-up work: %d ms over %d runs\n", wall[wall.size() / 2], runs);
    return 0;
}
