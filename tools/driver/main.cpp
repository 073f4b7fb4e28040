// lumo-driver <frames> [script] [--scene busy-level]: runs that many frames
// of the main loop headless (unless SDL_VIDEODRIVER says otherwise), feeding
// the script's timed input events and writing its screenshots. See
// scripted_driver.h for the script lines. With --scene the game starts up
// first and shows a named scene of scenes.h (busy-level: the busy level's
// game screen, Relaxed mode) for the script to play on. Exit code 0 when
// every screenshot was written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "driver/level_start.h"
#include "driver/scenes.h"
#include "driver/scripted_driver.h"
#include "driver/threads_end.h"
#include "platform/files.h"
#include "platform/stop_signal.h"
#include "platform/system.h"
#include "puzzle/game/game.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: lumo-driver <frames> [script] [--scene busy-level]\n");
    return 2;
}

// The game started on the busy level in a program folder of its own; the
// per-user folder a scratch one unless the caller gave one.
class TBusyScene {
public:
    bool Open() {
        if (!std::getenv("LUMO_HOME")) {
            home_ = UseScratchHome("driver");
            if (home_.empty()) return false;
        }
        folder_ = std::make_unique<TLevelFolder>(LUMO_GAME_DIR);
        const int level = AddBusyLevel(*folder_);
        if (level == 0 || !ChangeDir(folder_->Path()) || OpenGameScreens() < level) return false;
        gGame->GameMode = TGame::RELAXED;
        return StartLevelScreen(level, true);
    }
    ~TBusyScene() {
        if (!home_.empty()) std::filesystem::remove_all(home_);
    }

private:
    std::unique_ptr<TLevelFolder> folder_;
    std::string home_;
};

}  // namespace

int main(int argc, char** argv) {
    const TFrameworkThreadsEnd threads;
    int frames = 0;
    std::string script, scene;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--scene" && i + 1 < argc) scene = argv[++i];
        else if (frames == 0 && std::atoi(a.c_str()) > 0) frames = std::atoi(a.c_str());
        else if (frames > 0 && script.empty()) script = a;
        else return Usage();
    }
    if (frames <= 0 || (!scene.empty() && scene != "busy-level")) return Usage();
    InstallStopSignals();
    UseHeadlessDrivers();

    TScriptedDriver driver;
    std::string error;
    if (!script.empty() && !driver.LoadScript(script, error)) {
        std::fprintf(stderr, "lumo-driver: bad script line: %s\n", error.c_str());
        return 2;
    }
    TBusyScene busy;
    if (!scene.empty()) {
        if (!busy.Open()) {
            std::fprintf(stderr, "lumo-driver: the scene %s could not be opened\n", scene.c_str());
            return 1;
        }
    } else if (!ResetFramework()) {
        std::fprintf(stderr, "lumo-driver: the display could not be opened\n");
        return 1;
    }
    driver.Run(frames);
    if (StopSignal()) EndByStopSignal();
    for (const auto& path : driver.ShotsWritten()) std::printf("%s\n", path.c_str());
    for (const auto& path : driver.ShotsFailed()) std::fprintf(stderr, "lumo-driver: not written: %s\n", path.c_str());
    std::fflush(stdout);
    return driver.ShotsFailed().empty() ? 0 : 1;
}
