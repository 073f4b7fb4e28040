// lumo-playthrough: the whole game played headless from a new player, on a
// fake clock, through the real screens and input path.
//
//   lumo-playthrough --short | --full | --to-visit N [--restart-at V]...
//                    [--game DIR] [--shots DIR] [--seed S] [--cap MINUTES] [--tour] [--keep DIR]
//                    [--require-made FILE] [--reach] [--draw-every N]
//
// --short: a new player, the comics, levels 1-4, visits 1-3, then the
// program starts again after visit 3's stage save and resumes visit 3 from
// the main menu, START, the map and CONTINUE. --full: on to the credits and
// the main menu, starting again after the stage saves of visits 12 and 20.
// --to-visit N stops at visit N; --restart-at V starts again after visit V's
// stage save (may be given more than once). Every run uses a new, empty
// per-user folder. Pictures of every screen passed go to --shots
// (build/artefacts/playthrough by default; an earlier run's pictures there
// are removed first, nothing else; never a link, see output_folders.h).
// --tour first opens the high scores and level select from the main menu,
// for their pictures. --keep DIR plays in DIR (made when missing, refused
// when it is a link or holds anything) instead of a scratch folder and
// leaves it there, with the
// player's save and the options, for `LUMO_HOME=DIR ./build/lumo`. At the
// end it prints how many of each visual effect (by class) and each particle
// effect (by id) were made; --require-made names a file of kinds ("visual
// TName" or "effect id", a line each) the run must make.
// --reach (for tools/reach.sh) also draws every few frames through the main
// loop's own pass, and after a finished run starts the game once more as
// the program does and leaves it from the main menu by QUIT, through the
// game's own exit. --draw-every N draws every N-th frame through the main
// loop's own pass (1: every frame); the game played is the same as undrawn.
// Exit code 0 when the run reached its end, every resumed visit held the
// state saved before the restart, every purchase the village plan makes
// was made and every required kind was made; 1 otherwise; 2 for bad
// arguments or an unreadable list.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/arg_number.h"
#include "driver/scripted_driver.h"
#include "platform/coverage.h"
#include "platform/stop_signal.h"
#include "playthrough/output_folders.h"
#include "playthrough/playthrough.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lumo-playthrough --short | --full | --to-visit N [--restart-at V]...\n"
                 "                        [--game DIR] [--shots DIR] [--seed S] [--cap MINUTES] [--tour]\n"
                 "                        [--keep DIR] [--require-made FILE] [--reach] [--draw-every N]\n");
    return 2;
}

// The kinds a list file names ("visual TName" or "effect id" a line; '#'
// starts a comment); false when the file cannot be read or a line is not of
// that form.
bool ReadRequiredKinds(const std::string& path, std::vector<std::pair<std::string, std::string>>& kinds) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string kind, name, extra;
        if (!(words >> kind)) continue;
        if (!(words >> name) || (words >> extra) || (kind != "visual" && kind != "effect")) return false;
        kinds.emplace_back(kind, name);
    }
    return true;
}

// Prints what was made, a line a kind, and names each required kind that
// never was; true when none is missing.
bool ReportMade(const TPlaythroughResult& r, const std::vector<std::pair<std::string, std::string>>& required) {
    for (const auto& [name, n] : r.madeVisuals) std::printf("made visual %-28s %7d\n", name.c_str(), n);
    for (const auto& [name, n] : r.madeEffects) std::printf("made effect %-28s %7d\n", name.c_str(), n);
    bool all = true;
    for (const auto& [kind, name] : required) {
        const auto& made = kind == "visual" ? r.madeVisuals : r.madeEffects;
        if (made.count(name)) continue;
        std::printf("never made: %s %s\n", kind.c_str(), name.c_str());
        all = false;
    }
    return all;
}

// The per-user folder of a run that ends through the game's own exit goes
// when the process ends.
void RemoveAtExit(const std::string& folder) {
    static const std::string* gone = new std::string(folder);  // outlives the static destructors
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(*gone, ec);
    });
}

}  // namespace

int main(int argc, char** argv) {
    TPlaythroughOptions o;
    std::vector<std::pair<std::string, std::string>> required;
    o.gameDir = LUMO_GAME_DIR;
    o.shots = std::string(LUMO_BUILD_DIR) + "/artefacts/playthrough";
    bool chosen = false;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (a == "--short") {
            o.lastVisit = 3;
            o.restarts = {3};
            chosen = true;
        } else if (a == "--full") {
            o.lastVisit = 0;
            o.restarts = {12, 20};
            chosen = true;
        } else if (a == "--to-visit" && ArgNumber(v, 1, 36, n)) {
            o.lastVisit = static_cast<int>(n);
            chosen = true;
            ++i;
        } else if (a == "--restart-at" && ArgNumber(v, 2, 36, n)) {
            o.restarts.push_back(static_cast<int>(n));
            ++i;
        } else if (a == "--tour") {
            o.tour = true;
        } else if (a == "--reach") {
            o.reach = true;
        } else if (a == "--draw-every" && ArgNumber(v, 1, 1000000, n)) {
            o.drawEvery = static_cast<int>(n);
            ++i;
        } else if (a == "--seed" && ArgNumber(v, 0, 1000000, n)) {
            o.seed = static_cast<uint32_t>(n);
            ++i;
        } else if (a == "--cap" && ArgNumber(v, 1, 600, n)) {
            o.levelCapMinutes = static_cast<int>(n);
            ++i;
        } else if (a == "--keep" && v && *v) {
            keep = v;
            ++i;
        } else if (a == "--require-made" && v) {
            if (!ReadRequiredKinds(v, required)) {
                std::fprintf(stderr, "lumo-playthrough: cannot read the list of kinds %s\n", v);
                return 2;
            }
            ++i;
        } else if ((a == "--game" || a == "--shots") && v) {
            (a == "--game" ? o.gameDir : o.shots) = v;
            ++i;
        } else {
            return Usage();
        }
    }
    if (!chosen) return Usage();

    // A fresh install: an empty per-user folder of its own.
    InstallStopSignals();
    std::error_code ec;
    std::string home;
    if (!keep.empty()) {
        // Never a folder in use: a player's saves there would be played over.
        std::string why;
        if (!PrepareKeepFolder(keep, home, why)) {
            std::fprintf(stderr, "lumo-playthrough: %s\n", why.c_str());
            return 2;
        }
        setenv("LUMO_HOME", home.c_str(), 1);
    } else {
        home = UseScratchHome("playthrough");
    }
    if (home.empty()) {
        std::fprintf(stderr, "lumo-playthrough: no temporary folder\n");
        return 1;
    }
    UseHeadlessDrivers();
    if (!o.shots.empty()) {
        // The game changes into its program folder: a relative folder is
        // taken from where the run was started. Only the pictures an
        // earlier run wrote there are cleared.
        std::string why;
        if (!PrepareShotsFolder(o.shots, o.shots, why)) {
            std::fprintf(stderr, "lumo-playthrough: %s\n", why.c_str());
            return 2;
        }
    }

    const TPlaythroughResult r = RunPlaythrough(o);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("levels won %d (retried %d), lost %d, skipped %d; visits %d, planned purchases missed %d; "
                "restarts %d, state kept at %d\n",
                r.levelsWon, r.levelsRetried, r.levelsLost, r.levelsSkipped, r.visits, r.purchasesMissed,
                r.restartsDone, r.restartsMatched);
    std::printf("stage saves read back %d, state kept at %d\n", r.savesRead, r.savesMatched);
    std::printf("game %d:%02d:%02d  real %.1f s  peak memory %ld MB  pictures %d\n", r.gameSeconds / 3600,
                r.gameSeconds / 60 % 60, r.gameSeconds % 60, r.realSeconds, use.ru_maxrss / 1024, r.screenshots);
    const bool allMade = ReportMade(r, required);
    std::printf("%s\n", r.finished ? "finished" : ("stopped at " + r.stoppedAt).c_str());
    const bool ok = r.finished && r.restartsMatched == r.restartsDone && r.savesMatched == r.savesRead &&
                    r.purchasesMissed == 0 && allMade;
    // A run that went wrong keeps its per-user folder: the game's log is there.
    if (!keep.empty()) std::printf("the per-user folder is kept: LUMO_HOME=%s ./build/lumo\n", home.c_str());
    else if (ok && o.reach) RemoveAtExit(home);
    else if (ok) std::filesystem::remove_all(home, ec);
    else std::printf("the per-user folder (with the game's log) is kept: %s\n", home.c_str());
    std::fflush(stdout);
    if (ok && o.reach) QuitThroughGame(o);
    // The game's globals hold the display and the audio device: the process
    // ends here without running their destructors.
    WriteCoverageNow();
    std::_Exit(ok ? 0 : 1);
}
