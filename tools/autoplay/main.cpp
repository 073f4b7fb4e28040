// lumo-autoplay: an automatic player for checking that levels can be won.
// It plays through the real game screen, headless, on a fake clock.
//
//   lumo-autoplay --level N | --all [--mode normal|relaxed] [--cap MINUTES]
//                 [--seed S] [--shots DIR [--every S]] [--levels DIR] [--draw] [--follow]
//                 [--trace]
//
// --level N plays level N; --all plays every level pack the game has (gaps
// in the numbering are skipped), in this one process, each on a game reset
// and started again. One line per level: "level NNN won|lost", its game time,
// score, the real seconds it took and the boxes dropped; then the count won.
// --cap is the game time after which a level counts as lost (40 minutes).
// --shots saves levelNNN_start.png and levelNNN_end.png in DIR, and with
// --every S a picture every S game seconds. --levels
// plays the level packs (levelNNN.lvl) or loose level members of DIR instead
// of the game's own. --follow plays on after a win until the game has
// started what comes next, and says what it was. --trace prints what the
// player sees and plans on stderr. --draw draws every frame (slower; the
// pictures are drawn anyway). Exit code 0 when every
// level played was won, 3 when one was lost, 1 on an error (a level the game
// refuses because its pack cannot be read counts as one).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "autoplay/autoplay.h"
#include "driver/arg_number.h"
#include "driver/scripted_driver.h"
#include "autoplay/level_overlay.h"
#include "framework/text/log.h"
#include "platform/coverage.h"
#include "platform/stop_signal.h"
#include "puzzle/level/level.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lumo-autoplay --level N | --all [--mode normal|relaxed] [--cap MINUTES]\n"
                 "                     [--seed S] [--shots DIR [--every S]] [--levels DIR] [--draw] [--follow] [--trace]\n");
    return 2;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Prints a level's line (and with --follow what came next); true when won.
bool Report(const TLevelResult& r, const TAutoplayOptions& options) {
    std::printf("%s\n", FormatResult(r).c_str());
    if (options.follow && r.won) std::printf("then %s\n", r.next.empty() ? "nothing" : r.next.c_str());
    std::fflush(stdout);
    return r.won;
}

}  // namespace

int main(int argc, char** argv) {
    TAutoplayOptions options;
    int level = 0;
    bool all = false;
    std::string levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (a == "--all") {
            all = true;
        } else if (a == "--draw") {
            options.draw = true;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--follow") {
            options.follow = true;
        } else if (a == "--level" && v && ArgNumber(v, 1, 999, n)) {
            level = static_cast<int>(n), ++i;
        } else if (a == "--cap" && v && ArgNumber(v, 1, 100000, n)) {
            options.capMinutes = static_cast<int>(n), ++i;
        } else if (a == "--every" && v && ArgNumber(v, 1, 100000, n)) {
            options.shotEvery = static_cast<int>(n), ++i;
        } else if (a == "--seed" && v && ArgNumber(v, 0, 0xffffffffL, n)) {
            options.seed = static_cast<uint32_t>(n), ++i;
        } else if (a == "--mode" && v && (std::strcmp(v, "normal") == 0 || std::strcmp(v, "relaxed") == 0)) {
            options.mode = std::strcmp(v, "relaxed") == 0 ? 1 : 0, ++i;
        } else if (a == "--shots" && v) {
            options.shots = std::filesystem::absolute(v).string(), ++i;
        } else if (a == "--levels" && v) {
            levels = std::filesystem::absolute(v).string(), ++i;
        } else {
            std::fprintf(stderr, "lumo-autoplay: bad argument %s\n", a.c_str());
            return Usage();
        }
    }
    if (all == (level > 0)) return Usage();
    InstallStopSignals();
    UseHeadlessDrivers();
    // The game's per-user folder is a scratch one unless the caller gave one:
    // no saved options, profiles or records of a real player are touched.
    std::string home;
    if (!std::getenv("LUMO_HOME")) {
        home = UseScratchHome("autoplay");
        if (home.empty()) {
            std::fprintf(stderr, "lumo-autoplay: no scratch folder\n");
            return 1;
        }
    }
    if (!options.shots.empty()) std::filesystem::create_directories(options.shots);

    std::string gameDir = LUMO_GAME_DIR;
    TLevelOverlay overlay;
    if (!levels.empty()) {
        std::string error;
        if (!overlay.Make(gameDir, levels, error)) {
            std::fprintf(stderr, "lumo-autoplay: %s\n", error.c_str());
            return 1;
        }
        gameDir = overlay.Root();
    }

    int code = 0;
    const auto began = std::chrono::steady_clock::now();
    if (!AutoplayStartUp(gameDir)) {
        code = 1;
    } else if (all) {
        std::printf("start-up %.1f s real\n", Seconds(began));
        // Every level starts from a game put back to its start: the globals
        // of every folder reset, then the start-up again, so that nothing a
        // level before left behind (timers, effects, the random generator)
        // changes how it goes. Each line is what --level N prints.
        int won = 0, played = 0, refused = 0;
        for (int n = 1; n <= kAutoplayMaxLevel && !StopSignal(); ++n) {
            if (!std::filesystem::is_regular_file(std::filesystem::path(gameDir) / LevelPackPath(n))) continue;
            if (played++ > 0 && !AutoplayRestart(gameDir)) {
                code = 1;
                break;
            }
            const TLevelResult r = PlayLevel(n, options);
            if (r.stopped) break;
            won += Report(r, options) ? 1 : 0;
            refused += r.refused ? 1 : 0;
        }
        if (!StopSignal()) std::printf("won %d of %d\n", won, played);
        if (code == 0) code = refused > 0 ? 1 : played > 0 && won == played ? 0 : 3;
    } else {
        std::printf("start-up %.1f s real\n", Seconds(began));
        if (!AutoplayLevelExists(level)) {
            std::fprintf(stderr, "lumo-autoplay: the game has no level %d\n", level);
            code = 1;
        } else {
            const TLevelResult r = PlayLevel(level, options);
            if (!r.stopped) {
                const bool won = Report(r, options);
                std::printf("won %d of 1\n", won ? 1 : 0);
                code = r.refused ? 1 : won ? 0 : 3;
            }
        }
    }
    std::fflush(stdout);
    LogClose();
    overlay.Remove();
    if (!home.empty()) std::filesystem::remove_all(home);
    // A run cut short by a stop signal reports no result: it ends by the
    // signal, as its caller expects.
    if (StopSignal()) {
        std::fprintf(stderr, "lumo-autoplay: stopped by signal %d\n", StopSignal());
        EndByStopSignal();
    }
    // The game's globals hold the display and the audio device: the process
    // ends here without running their destructors.
    WriteCoverageNow();
    std::_Exit(code);
}
