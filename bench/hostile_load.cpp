// hostile_load: what a player's save or a level pack from elsewhere costs the
// game, for audits of hostile files (run it under /usr/bin/time -v for the
// peak memory). The real game starts headless on the generated program
// folder with the per-user folder of $LUMO_HOME.
//
//   hostile_load save FILE [FRAMES]   FILE becomes the only player's save and
//                                     the saves are read again; the player
//                                     is chosen, the village is shown
//                                     at the saved stage and then at the
//                                     next, FRAMES frames each (100)
//   hostile_load pack FILE            FILE is read as level 1's pack
//   hostile_load level FILE [FRAMES]  FILE becomes level 1's pack and the
//                                     game starts on it as level select
//                                     does; FRAMES frames (600) are played
//                                     with a box dropped every 70
//   hostile_load archive FILE         FILE is read as the resource archive
//
// Prints the seconds the start-up took and, apart, the seconds the file took
// (read, and for a save the two visits), and the villagers after each visit;
// for a level, whether the game took it, its slowest frames (the first,
// which makes the level's pictures, and apart the slowest after it), the most
// emitters and particles at once, when the player's first box passed the
// critical line and stopped falling, where the level's highest box was 100,
// 200 and 300 frames on, whether and when it was won and how close its
// statics stand at the end. The game's log (in $LUMO_HOME/data) says what was refused
// or clamped. A stop signal ends it as it ends the tools, its level's
// scratch folder removed.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "driver/fake_clock.h"
#include "driver/level_folder.h"
#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "driver/threads_end.h"
#include "framework/core/main_loop.h"
#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "platform/files.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/app/data_folder.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"
#include "bench_stop.h"
#include "frame_stats.h"

namespace {

// Milliseconds the calling thread has run.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A stop signal ends the bench between frames as it ends the game: the log
// says so and ends well-formed (or the watchdog, busy saying it, ends it).
void EndIfStoppedClosingLog() {
    if (!StopSignal()) return;
    SetStopLastWords(nullptr);
    LogWrite("ended by signal " + std::to_string(StopSignal()), LOG_WARNING, "resources");
    LogClose();
    EndByStopSignal();
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        EndIfStoppedClosingLog();
        RunLoopHooks();
        FinishFrame(BeginFrame(true), true);
    }
}

int Save(const std::string& file, int frames, std::chrono::steady_clock::time_point& began) {
    if (OpenGameScreens() < 0) return 1;
    std::printf("start-up %.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    began = std::chrono::steady_clock::now();
    // The player's save read as the start-up reads the saves.
    if (!CopyFile(file, ProfileFolder() + "Anna.dat")) return 1;
    TProfile::LoadProfiles();
    TProfilePtr player = TProfile::SearchByName("Anna");
    if (!player) {
        std::printf("the save gives no player\n");
        player = TProfile::Create("Anna", 0);
    }
    gPlayer->Profile = player;
    player->SetUser();
    const int stage = player->data ? player->data->Stage : 0;
    std::printf("saved stage %d, level %d\n", stage, player->data ? player->data->Level : 0);
    for (int s : {stage, stage + 1}) {
        if (s < 1 || s > 9999) s = 2;
        gMainMenu->SetHided(1);
        gGame->Stage = s;
        gVillage->Load(1);
        gVillage->SetHided(0);
        Frames(frames);
        gVillage->SetHided(1);
        std::printf("visit at stage %d: %u villagers, game stage %d, level %d\n", s,
                    gCreatureList ? static_cast<unsigned>(gCreatureList->Count()) : 0u, gGame->Stage, gGame->Level);
    }
    return 0;
}

// The level of the pack at file played through the real game screen.
int Level(const std::string& file, int frames, std::chrono::steady_clock::time_point& began) {
    TLevelFolder folder(LUMO_GAME_DIR);
    if (folder.Path().empty() || !CopyFile(file, folder.Path() + "/data/levels/level001.lvl") ||
        !ChangeDir(folder.Path()) || OpenGameScreens() < 0)
        return 1;
    std::printf("start-up %.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    began = std::chrono::steady_clock::now();
    const bool taken = StartLevelScreen(1, true);
    std::printf("level %s in %.2f s\n", taken ? "started" : "refused",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    if (!taken) return 0;
    TScriptedDriver driver(false);  // the clock of main() stays in charge
    std::string error;
    for (int f = 100; f < frames; f += 70) driver.ParseScript(std::to_string(f) + " click 400 300\n", error);
    // Wall time, and the time the game's thread ran (what a shared machine
    // does not add to).
    std::vector<double> ms, cpu;
    int wonAt = -1;
    size_t emitters = 0, particles = 0;
    // The player's first box, from its drop to where it stops falling: the
    // frame its centre passes the critical line and the first frame it moves
    // less than half a pixel down.
    TBlockPtr first, highest;
    float highestFrom = 0, highestY[3] = {0, 0, 0};
    int highestAt = 0;
    int droppedAt = -1, belowLineAt = -1, restAt = -1;
    float lastY = 0;
    for (int f = 0; f < frames; ++f) {
        EndIfStoppedClosingLog();
        const auto t = std::chrono::steady_clock::now();
        const double c = ThreadMs();
        driver.Run(1);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
        cpu.push_back(ThreadMs() - c);
        if (wonAt < 0 && gGame->Complete) wonAt = f;
        if (!highest) {
            // The level's boxes are in place once its opening has shown them.
            for (const TBlockPtr& b : gBlockList)
                if (b->Released && b->Center && (!highest || b->Center->y < highest->Center->y)) highest = b;
            if (highest) highestFrom = highest->Center->y, highestAt = f;
        }
        for (int k = 0; k < 3; ++k)
            if (highest && f <= highestAt + 100 * (k + 1) && highest->Center) highestY[k] = highest->Center->y;
        if (!first) {
            for (const TBlockPtr& b : gBlockList)
                if (b->Dropped && b->Center) {
                    first = b;
                    droppedAt = f;
                    lastY = b->Center->y;
                }
        } else if (restAt < 0 && first->Center) {
            const float y = first->Center->y;
            if (belowLineAt < 0 && y > static_cast<float>(gWorld->CriticalLine + 20)) belowLineAt = f;
            if (y - lastY < 0.5f) restAt = f;
            lastY = y;
        }
        if (!gGameInterface) continue;
        size_t alive = 0;
        for (const auto& e : gGameInterface->Emitters) alive += e->Particles.Count();
        emitters = std::max(emitters, gGameInterface->Emitters.Count());
        particles = std::max(particles, alive);
    }
    std::printf("%d frames: median %.2f ms, 99%% %.2f ms, slowest %.2f ms\n", frames, Percentile(ms, 0.5),
                Percentile(ms, 0.99), Percentile(ms, 1.0));
    std::printf("  on the thread: median %.2f ms, 99%% %.2f ms, slowest %.2f ms (frame %d)\n", Percentile(cpu, 0.5),
                Percentile(cpu, 0.99), Percentile(cpu, 1.0),
                static_cast<int>(std::max_element(cpu.begin(), cpu.end()) - cpu.begin()));
    // The first frame makes the level's pictures, as any level's does;
    // play is what follows it.
    if (frames > 1) {
        const auto rest = [](const std::vector<double>& v) { return std::vector<double>(v.begin() + 1, v.end()); };
        const std::vector<double> playCpu = rest(cpu);
        std::printf("  first frame %.2f ms (%.2f ms on the thread); slowest after it %.2f ms (%.2f ms on the thread, "
                    "frame %d)\n",
                    ms[0], cpu[0], Percentile(rest(ms), 1.0), Percentile(playCpu, 1.0),
                    static_cast<int>(std::max_element(playCpu.begin(), playCpu.end()) - playCpu.begin()) + 1);
    }
    std::printf("at most %zu emitters and %zu particles at once\n", emitters, particles);
    if (highest)
        std::printf("the level's highest box: at y %.0f at frame %d, then %.0f, %.0f and %.0f 100, 200 and 300 "
                    "frames later\n",
                    static_cast<double>(highestFrom), highestAt, static_cast<double>(highestY[0]),
                    static_cast<double>(highestY[1]), static_cast<double>(highestY[2]));
    if (droppedAt >= 0)
        std::printf("first drop at frame %d: below the critical line %d frames later, stopped falling at y %.0f %d "
                    "frames later\n",
                    droppedAt, belowLineAt < 0 ? -1 : belowLineAt - droppedAt, static_cast<double>(lastY),
                    restAt < 0 ? -1 : restAt - droppedAt);
    if (wonAt >= 0) std::printf("won at frame %d\n", wonAt);
    else std::printf("not won\n");
    // Where the level's statics stand at the end: the most within 24 px of
    // one of them (their midpoints).
    std::vector<std::pair<float, float>> mids;
    for (const auto& s : gWorld->Physics->Statics) mids.push_back({(s->x1 + s->x2) / 2, (s->y1 + s->y2) / 2});
    size_t most = 0;
    for (const auto& a : mids) {
        size_t near = 0;
        for (const auto& b : mids) near += std::hypot(a.first - b.first, a.second - b.second) <= 24;
        most = std::max(most, near);
    }
    std::printf("%zu statics, at most %zu within 24 px of one\n", mids.size(), most);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const TFrameworkThreadsEnd threads;
    InstallStopSignals();
    if (argc < 3) {
        std::fprintf(stderr, "usage: hostile_load save|pack|archive|level FILE [FRAMES]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shows as it comes, even if the run is cut short
    const std::string mode = argv[1], file = std::filesystem::absolute(argv[2]).string();
    const int frames = argc > 3 ? std::atoi(argv[3]) : 100;
    if (!ChangeDir(LUMO_GAME_DIR)) return 1;
    TFakeClockScope clock;
    auto began = std::chrono::steady_clock::now();
    int code = 0;
    if (mode == "save") {
        code = Save(file, frames, began);
    } else if (mode == "level") {
        code = Level(file, argc > 3 ? frames : 600, began);
    } else if (mode == "pack") {
        LogOpen(DataFolder());
        gSmallPakName = file;
        TPak::Init();
        std::printf("%u members\n", static_cast<unsigned>(gSmallPakList.Count()));
    } else if (mode == "archive") {
        LogOpen(DataFolder());
        gPakPath = file;
        std::printf("%d entries\n", ReadPakDirectory());
    } else {
        return 2;
    }
    std::printf("%.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    LogClose();
    return code;
}
