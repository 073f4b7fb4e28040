// lumo-monkey: the whole game played headless by the playthrough's hands,
// with the input monkey taking over for stretches on every screen it passes.
//
//   lumo-monkey [--seed S] [--frames N | --minutes M] [--to-visit V] [--game DIR]
//
// The same seed plays the same run. Every breach of what must always hold
// is printed with the seed, the screen and the frame; at the end the
// player's save must read back through the game's own reader. Exit code 0
// when nothing was breached, 1 otherwise, 2 for bad arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/arg_number.h"
#include "driver/scripted_driver.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/save_codec.h"
#include "frontend/persistence/user_files.h"
#include "monkey/monkey.h"
#include "platform/coverage.h"
#include "platform/stop_signal.h"
#include "playthrough/playthrough.h"
#include "puzzle/world/player.h"
#include "shell/app/startup.h"
#include "village/save_limits.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: lumo-monkey [--seed S] [--frames N | --minutes M] [--to-visit V] [--game DIR]\n");
    return 2;
}

TMonkey* gRunningMonkey = nullptr;  // while the run is under way
std::string* gScratchHome = nullptr;

// The game ends the process only when asked to: an end during the run is a breach.
void EndedDuringRun() {
    if (!gRunningMonkey) return;
    std::printf("MONKEY exit: the game ended the process  (screen %s, frame %d)\n", gRunningMonkey->Screen().c_str(),
                gRunningMonkey->Frame());
    std::fflush(stdout);
    std::error_code ec;
    if (gScratchHome) std::filesystem::remove_all(*gScratchHome, ec);
    std::_Exit(1);
}

// The player's save as the game reads it; "" when it reads back.
std::string SaveFault() {
    const TProfilePtr player = gPlayer ? gPlayer->Profile : nullptr;
    if (!player) return "";  // no player yet: nothing was saved
    std::vector<uint8_t> bytes;
    if (ReadUserFile(player->path, kMaxSaveFileSize, bytes) != TFileRead::Read) return "the save cannot be read";
    try {
        TSaveFile file;
        DecodeSaveFile(bytes, gVersionText, file);
    } catch (const std::exception& e) {
        return std::string("the reader refuses it: ") + e.what();
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    TMonkeyOptions m;
    TPlaythroughOptions o;
    o.gameDir = LUMO_GAME_DIR;
    o.shots.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (a == "--seed" && ArgNumber(v, 0, 1000000000, n)) {
            m.seed = static_cast<uint32_t>(n);
        } else if (a == "--frames" && ArgNumber(v, 1, 100000000, n)) {
            m.frames = static_cast<int>(n);
        } else if (a == "--minutes" && ArgNumber(v, 1, 10000, n)) {
            m.frames = static_cast<int>(n) * 60 * 55;
        } else if (a == "--to-visit" && ArgNumber(v, 1, 36, n)) {
            o.lastVisit = static_cast<int>(n);
        } else if (a == "--game" && v) {
            o.gameDir = v;
        } else {
            return Usage();
        }
        ++i;
    }
    o.seed = m.seed;

    InstallStopSignals();
    std::string home = UseScratchHome("monkey");
    if (home.empty()) {
        std::fprintf(stderr, "lumo-monkey: no temporary folder\n");
        return 1;
    }
    UseHeadlessDrivers();
    std::printf("monkey seed %u, %d frames\n", m.seed, m.frames);
    std::fflush(stdout);

    TMonkey monkey(m);
    o.guest = &monkey;
    gRunningMonkey = &monkey;
    gScratchHome = &home;
    std::atexit(EndedDuringRun);
    const TPlaythroughResult r = RunPlaythrough(o);
    gRunningMonkey = nullptr;

    int breaches = 0;
    for (const auto& [check, n] : monkey.Breaches()) breaches += n;
    if (!r.finished) {
        std::printf("MONKEY way-on: the run stopped: %s  (seed %u, screen %s, frame %d)\n", r.stoppedAt.c_str(),
                    m.seed, monkey.Screen().c_str(), monkey.Frame());
        ++breaches;
    }
    if (r.savesMatched != r.savesRead) {
        std::printf("MONKEY save: %d of %d stage saves did not read back as saved  (seed %u)\n",
                    r.savesRead - r.savesMatched, r.savesRead, m.seed);
        ++breaches;
    }
    if (const std::string fault = SaveFault(); !fault.empty()) {
        std::printf("MONKEY save: at the end, %s  (seed %u, frame %d)\n", fault.c_str(), m.seed, monkey.Frame());
        ++breaches;
    }
    std::printf("frames %d, stretches %d, button clicks checked %d, PLAY presses %d, close questions %d; "
                "levels won %d, lost %d; visits %d; stage saves read back %d\n",
                monkey.Frame(), monkey.stretches, monkey.buttonsChecked, monkey.playsChecked, monkey.closesChecked,
                r.levelsWon, r.levelsLost, r.visits, r.savesRead);
    for (const auto& [check, n] : monkey.Breaches()) std::printf("breached %-6s %d times\n", check.c_str(), n);
    std::printf("%s (seed %u)\n", breaches ? "BREACHED" : "held", m.seed);
    std::fflush(stdout);
    std::error_code ec;
    if (breaches) std::printf("the per-user folder (with the game's log) is kept: %s\n", home.c_str());
    else std::filesystem::remove_all(home, ec);
    std::fflush(stdout);
    WriteCoverageNow();
    // The game's globals hold the display and the audio device: no destructors.
    std::_Exit(breaches ? 1 : 0);
}
