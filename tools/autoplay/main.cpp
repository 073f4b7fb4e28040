// lumo-autoplay: an automatic player for checking that levels can be won.
// It plays through the real game screen, headless, on a fake clock.
//
//   lumo-autoplay --level N | --all [--mode normal|relaxed] [--cap MINUTES]
//                 [--seed S] [--shots DIR [--every S]] [--levels DIR] [--draw] [--follow]
//                 [--trace]
//
// --level N plays level N; --all plays every level pack the game has (gaps
// in the numbering are skipped), each started afresh. One line per level: "level NNN won|lost", its game time,
// score, the real seconds it took and the boxes dropped; then the count won.
// --cap is the game time after which a level counts as lost (40 minutes).
// --shots saves levelNNN_start.png and levelNNN_end.png in DIR, and with
// --every S a picture every S game seconds. --levels
// plays the level packs (levelNNN.lvl) or loose level members of DIR instead
// of the game's own. --follow plays on after a win until the game has
// started what comes next, and says what it was. --trace prints what the
// player sees and plans on stderr. --draw draws every frame (slower; the
// pictures are drawn anyway). Exit code 0 when every
// level played was won.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/autoplay.h"
#include "driver/scripted_driver.h"
#include "autoplay/level_overlay.h"
#include "framework/text/log.h"
#include "puzzle/level/level.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lumo-autoplay --level N | --all [--mode normal|relaxed] [--cap MINUTES]\n"
                 "                     [--seed S] [--shots DIR [--every S]] [--levels DIR] [--draw] [--follow] [--trace]\n");
    return 2;
}

bool Number(const char* text, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == 0 && out >= lo && out <= hi;
}

// Plays level n in a fresh copy of this program (the same options, --level n
// for --all), so that nothing a level before left behind (timers, effects, the
// shared random generator's state) changes how it goes: every level of a run
// of all plays as it does alone. Prints the copy's lines about the level and
// says whether it was won.
bool PlayApart(int n, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"lumo-autoplay", "--level", std::to_string(n)};
    argv.insert(argv.end(), args.begin(), args.end());
    int out[2];
    if (pipe(out) != 0) {
        std::fprintf(stderr, "lumo-autoplay: no pipe for level %d\n", n);
        return false;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> list;
        for (std::string& a : argv) list.push_back(a.data());
        list.push_back(nullptr);
        execv("/proc/self/exe", list.data());
        std::_Exit(127);
    }
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        std::fprintf(stderr, "lumo-autoplay: level %d not started\n", n);
        return false;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    bool reported = false, won = false;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.rfind("level ", 0) == 0 || line.rfind("then ", 0) == 0) {
            std::printf("%s\n", line.c_str());
            reported = true;
            won = won || line.find(" won ") != std::string::npos;
        }
        at = end + 1;
    }
    if (!reported) std::printf("level %03d lost  (the player stopped, status %d)\n", n, status);
    std::fflush(stdout);
    return won && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    TAutoplayOptions options;
    int level = 0;
    bool all = false;
    std::string levels;
    std::vector<std::string> passOn;  // what a level played apart is given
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
        } else if (a == "--level" && v && Number(v, 1, 999, n)) {
            level = static_cast<int>(n), ++i;
        } else if (a == "--cap" && v && Number(v, 1, 100000, n)) {
            options.capMinutes = static_cast<int>(n), ++i;
        } else if (a == "--every" && v && Number(v, 1, 100000, n)) {
            options.shotEvery = static_cast<int>(n), ++i;
        } else if (a == "--seed" && v && Number(v, 0, 0xffffffffL, n)) {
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
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--all") continue;
        const bool valued = a == "--cap" || a == "--seed" || a == "--mode" || a == "--every";
        if (a == "--shots" || a == "--levels") {
            passOn.push_back(a);
            passOn.push_back(a == "--shots" ? options.shots : levels);
            ++i;
        } else {
            passOn.push_back(a);
            if (valued) passOn.push_back(argv[++i]);
        }
    }

    UseHeadlessDrivers();
    // The game's per-user folder is a scratch one unless the caller gave one:
    // no saved options, profiles or records of a real player are touched.
    std::string home;
    if (!std::getenv("LUMO_HOME")) {
        char pattern[] = "/tmp/lumo-autoplay-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::fprintf(stderr, "lumo-autoplay: no scratch folder\n");
            return 1;
        }
        home = pattern;
        setenv("LUMO_HOME", home.c_str(), 1);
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
    if (all) {
        // Every level in a fresh copy of the program: the game runs one copy
        // at a time, so this one never starts it and finds the packs itself.
        int won = 0, played = 0;
        for (int n = 1; n <= kAutoplayMaxLevel; ++n) {
            if (!std::filesystem::is_regular_file(std::filesystem::path(gameDir) / LevelPackPath(n))) continue;
            ++played;
            won += PlayApart(n, passOn) ? 1 : 0;
        }
        std::printf("won %d of %d\n", won, played);
        code = played > 0 && won == played ? 0 : 3;
    } else if (const auto began = std::chrono::steady_clock::now(); !AutoplayStartUp(gameDir)) {
        code = 1;
    } else {
        std::printf("start-up %.1f s real\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (level > 0 && !AutoplayLevelExists(level)) {
            std::fprintf(stderr, "lumo-autoplay: the game has no level %d\n", level);
            code = 1;
        } else {
            const TLevelResult r = PlayLevel(level, options);
            std::printf("%s\n", FormatResult(r).c_str());
            if (options.follow && r.won) std::printf("then %s\n", r.next.empty() ? "nothing" : r.next.c_str());
            std::printf("won %d of 1\n", r.won ? 1 : 0);
            code = r.won ? 0 : 3;
        }
    }
    std::fflush(stdout);
    LogClose();
    overlay.Remove();
    if (!home.empty()) std::filesystem::remove_all(home);
    // The game's globals hold the display and the audio device: the process
    // ends here without running their destructors.
    std::_Exit(code);
}
