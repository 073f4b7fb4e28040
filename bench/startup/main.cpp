// lumo-bench-startup [runs] [software|opengl] [cap|damaged count]: runs the
// game's real start-up on the generated program folder, each run in a child
// process with a fresh per-user folder, and prints what each start-up's own
// work took (all but the splash logos), when the first main-menu frame was
// shown (counted from the child's start), the CPU time and the peak resident
// memory of the whole child. Without a renderer word it runs both renderers.
//
// With a folder word the per-user folder holds saves: `cap` gives `count`
// players' saves at the longest a save may be (every run starts on the same
// folder, as every start of the game does), `damaged` gives `count` damaged
// saves, each run on a fresh copy of them (the game's first start on them,
// which keeps a copy of each beside it); after the runs it says what the
// last run left in the folder.
//
// The software renderer is taken as the game takes it by default: chosen by
// its renderer word, full screen, on the video driver the environment gives
// (x11 under xvfb-run, where the window's pixels reach a real X server; the
// dummy driver when there is no display). OpenGL runs on the offscreen
// driver.
//
// A stop signal (SIGTERM, SIGINT, SIGHUP) ends it as it ends the tools: the
// run under way is ended with it and the scratch folders go.
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../bench_stop.h"
#include "app/app.h"
#include "framework/core/main_loop.h"
#include "framework/core/save_strings.h"
#include "frontend/persistence/save_codec.h"
#include "platform/files.h"
#include "platform/system.h"
#include "shell/app/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// The per-user folder's saves the runs start on.
struct TSavesFolder {
    enum Kind { None, AtCap, Damaged } kind = None;
    int count = 0;
    std::string folder;  // made once, before the runs
};

void PutBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    TStreamPtr out = WriteStream(path);
    if (!out) std::_Exit(4);
    WriteBytes(*out, bytes.data(), bytes.size());
    out->Close();
}

// A player's whole save as long as a save may be: villagers' names (which
// the game cuts when it reads them, each up to the longest text a save
// holds) take up what the header and the village leave.
std::vector<uint8_t> SaveAtCap(const std::string& name) {
    TSaveFile file;
    file.head = {gVersionText, name, true};
    file.header.Stage = 5;
    file.header.Level = 9;
    file.header.Island = 1;
    for (size_t size = EncodeSaveFile(file).size(); size + 100 < static_cast<size_t>(kMaxSaveFileSize);) {
        TVillagerRecord v;
        v.ID = 1000 + static_cast<int>(file.village.villagers.size());
        v.speed = 1;
        const size_t left = (static_cast<size_t>(kMaxSaveFileSize) - size - 100) / 2;
        v.name.assign(std::min<size_t>(left, kMaxSavedStringLength), 'a');
        file.village.villagers.push_back(v);
        size = EncodeSaveFile(file).size();
    }
    return EncodeSaveFile(file);
}

// The n-th damaged save: every third one cut inside its head, the others
// with a header the game cannot use (a game mode of 7), each a little
// different from the others.
std::vector<uint8_t> DamagedSave(int n) {
    TSaveFile file;
    file.head = {gVersionText, "p" + std::to_string(n), true};
    file.header.GameMode = 7;
    file.header.Scores = n;
    std::vector<uint8_t> bytes = EncodeSaveFile(file);
    if (n % 3 == 0) bytes.resize(6);
    return bytes;
}

void MakeSavesFolder(TSavesFolder& saves) {
    saves.folder = MakeBenchScratch();
    if (saves.folder.empty()) std::_Exit(2);
    for (int i = 0; i < saves.count; ++i) {
        const std::string name = "p" + std::to_string(i);
        PutBytes(saves.folder + "/" + name + ".dat", saves.kind == TSavesFolder::AtCap ? SaveAtCap(name) : DamagedSave(i));
    }
}

// The per-user folder of one run: the saves' own folder for saves at the
// cap, else a fresh folder (with a copy of the damaged saves).
std::string RunFolder(const TSavesFolder& saves) {
    if (saves.kind == TSavesFolder::AtCap) return saves.folder;
    const std::string home = MakeBenchScratch();
    if (home.empty()) std::_Exit(2);
    if (saves.kind == TSavesFolder::Damaged &&
        std::system(("cp -a " + saves.folder + "/. " + home).c_str()) != 0)
        std::_Exit(2);
    return home;
}

// What a run left in the folder: the saves, the copies kept beside them.
void SayWhatIsLeft(const std::string& folder) {
    int saves = 0, kept = 0;
    for (const std::string& entry : LoadDir(folder)) {
        if (ExtractExt(entry) == "dat") ++saves;
        if (entry.find(".dat.bad") != std::string::npos) ++kept;
    }
    std::printf("the folder holds %d saves and %d kept copies after the last run\n", saves, kept);
}

// One start-up in this process on the per-user folder `home`, up to the
// first main-menu frame shown; writes the start-up's work and that frame's
// time (ms after `forked`) to `fd` and ends.
[[noreturn]] void OneRun(int fd, bool gl, Clock::time_point forked, const std::string& home) {
    setenv("LUMO_HOME", home.c_str(), 1);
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
    std::_Exit(0);
}

// Runs `runs` start-ups on one renderer and prints them; false when one failed.
bool RunRenderer(int runs, bool gl, const TSavesFolder& saves) {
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
        const std::string home = RunFolder(saves);
        std::fflush(stdout);  // else the child's exit prints it again
        const Clock::time_point forked = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            OneRun(fds[1], gl, forked, home);
        }
        close(fds[1]);
        // A stop signal ends the run under way (a fork of this program,
        // holding nothing of its own) and then this program, its folders
        // removed.
        SetStopLastWords([pid] {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        });
        pollfd answer{fds[0], POLLIN, 0};
        for (;;) {
            if (StopSignal()) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                EndByStopSignal();
            }
            const int ready = poll(&answer, 1, 5);
            if (ready > 0 || (ready < 0 && errno != EINTR)) break;  // its answer, or the child gone
        }
        SetStopLastWords(nullptr);
        char buf[64] = {};
        const ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        int status = 0;
        struct rusage use {};
        wait4(pid, &status, 0, &use);
        if (i + 1 == runs && saves.kind != TSavesFolder::None) SayWhatIsLeft(home);
        if (home != saves.folder) RemoveBenchScratch(home);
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
    InstallStopSignals();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LUMO_NO_DIALOGS", "1", 1);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string only = argc > 2 ? argv[2] : "";
    const std::string kind = argc > 3 ? argv[3] : "";
    TSavesFolder saves;
    saves.kind = kind == "cap" ? TSavesFolder::AtCap : kind == "damaged" ? TSavesFolder::Damaged : TSavesFolder::None;
    saves.count = argc > 4 ? std::atoi(argv[4]) : 0;
    if ((!only.empty() && only != "software" && only != "opengl") || (!kind.empty() && saves.kind == TSavesFolder::None) ||
        (saves.kind != TSavesFolder::None && saves.count <= 0)) {
        std::fprintf(stderr, "usage: lumo-bench-startup [runs] [software|opengl] [cap|damaged count]\n");
        return 2;
    }
    if (saves.kind != TSavesFolder::None) {
        MakeSavesFolder(saves);
        std::printf("per-user folder: %d %s saves\n", saves.count, kind == "cap" ? "whole 16 MiB" : "damaged");
    }
    bool ok = true;
    if (only != "opengl") ok = RunRenderer(runs, false, saves) && ok;
    if (only != "software") ok = RunRenderer(runs, true, saves) && ok;
    RemoveBenchScratch(saves.folder);
    return ok ? 0 : 1;
}
