// lumo-monkey: the whole game played headless by the playthrough's hands,
// with the input monkey taking over for stretches on every screen it passes.
//
//   lumo-monkey [--seed S] [--frames N | --minutes M] [--to-visit V] [--from DIR [--coins N]] [--game DIR]
//
// --from DIR starts from a player's per-user folder (one that
// `lumo-playthrough --keep` leaves, or a copy of it) instead of a new
// player: its files are copied into the run's own scratch folder, so DIR is
// never written to, and the game resumes the stage saved there through the
// main menu and the map. --coins N gives that player N coins in the save (a
// player who comes to the stage poorer). The same seed plays the same run. Every breach of what must always hold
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
#include "shell/app/user_files.h"
#include "monkey/monkey.h"
#include "platform/coverage.h"
#include "platform/stop_signal.h"
#include "playthrough/playthrough.h"
#include "puzzle/world/player.h"
#include "shell/app/startup.h"
#include "village/save_limits.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: lumo-monkey [--seed S] [--frames N | --minutes M] [--to-visit V] [--from DIR [--coins N]]\n"
                 "                   [--game DIR]\n");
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

// The player's files of a per-user folder (its top level and data/, regular
// files only, no links) copied into the run's scratch folder; false (with
// `why`) when there is no such folder or nothing was copied.
bool CopyPlayerFolder(const std::string& from, const std::string& to, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_symlink(from, ec) || !fs::is_directory(from, ec)) {
        why = from + " is no folder";
        return false;
    }
    int copied = 0;
    for (const char* sub : {"", "data"}) {
        const fs::path dir = fs::path(from) / sub;
        if (fs::is_symlink(dir, ec) || !fs::is_directory(dir, ec)) continue;
        fs::create_directories(fs::path(to) / sub, ec);
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            if (e.is_symlink(ec) || !e.is_regular_file(ec)) continue;
            const std::string name = e.path().filename().string();
            if (name == "lumo.lock" || name.rfind("log.", 0) == 0) continue;  // the game's own, made anew
            if (!fs::copy_file(e.path(), fs::path(to) / sub / name, ec)) {
                why = "cannot copy " + e.path().string();
                return false;
            }
            ++copied;
        }
    }
    if (copied == 0) why = "nothing to copy in " + from;
    return copied > 0;
}

// The coins of every player's save in the folder (its top level) set to
// `coins` through the game's own save format: a player who comes to the
// saved stage with that many. False when no save was changed.
bool SetSavedCoins(const std::string& home, int coins) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int changed = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(home, ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != ".dat") continue;
        std::vector<uint8_t> bytes;
        if (ReadUserFile(e.path().string(), kMaxSaveFileSize, bytes) != TFileRead::Read) continue;
        TSaveFile file;
        try {
            DecodeSaveFile(bytes, gVersionText, file);
        } catch (const std::exception&) {
            continue;
        }
        if (!file.head.hasData) continue;
        file.header.Money = coins;
        const std::vector<uint8_t> out = EncodeSaveFile(file);
        if (WriteUserFile(e.path().string(), [&out](TStream& s) { s.Write(out.data(), out.size()); })) ++changed;
    }
    return changed > 0;
}

// Why a finished run ended before what it was to play: its frames, or the
// visit it was to reach when one was named; "" when it played them.
std::string EndedEarly(const TPlaythroughResult& r, int lastVisit, int frame, int frames) {
    if (lastVisit > 0 && r.endedBy != "visit")
        return "the run ended at frame " + std::to_string(frame) + " before visit " + std::to_string(lastVisit) +
               " (" + r.endedBy + ")";
    if (lastVisit == 0 && frame < frames)
        return "the run ended at frame " + std::to_string(frame) + " of " + std::to_string(frames) + " (" +
               r.endedBy + ")";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    TMonkeyOptions m;
    TPlaythroughOptions o;
    std::string from;
    int coins = -1;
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
        } else if (a == "--from" && v && *v) {
            from = v;
        } else if (a == "--coins" && ArgNumber(v, 0, 100000, n)) {
            coins = static_cast<int>(n);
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
    if (std::string why; !from.empty() && !CopyPlayerFolder(from, home, why)) {
        std::fprintf(stderr, "lumo-monkey: --from: %s\n", why.c_str());
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        return 2;
    }
    if (coins >= 0 && (from.empty() || !SetSavedCoins(home, coins))) {
        std::fprintf(stderr, "lumo-monkey: --coins needs --from with a player's save\n");
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        return 2;
    }
    UseHeadlessDrivers();
    std::printf("monkey seed %u, %d frames%s\n", m.seed, m.frames, from.empty() ? "" : (", from " + from).c_str());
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
    } else if (const std::string early = EndedEarly(r, o.lastVisit, monkey.Frame(), m.frames); !early.empty()) {
        std::printf("MONKEY way-on: %s  (seed %u, screen %s)\n", early.c_str(), m.seed, monkey.Screen().c_str());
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
    std::printf("frames %d, stretches %d, button clicks checked %d, names typed and compared %d, quick taps on "
                "dialogs %d, questions judged %d, trophy room visits %d, close questions %d; levels won %d, lost %d; "
                "visits %d; stage saves read back %d\n",
                monkey.Frame(), monkey.stretches, monkey.buttonsChecked, monkey.namesChecked, monkey.dialogTapsChecked,
                monkey.questionsJudged, monkey.trophyVisits, monkey.closesChecked, r.levelsWon, r.levelsLost, r.visits,
                r.savesRead);
    for (const auto& [answer, n] : monkey.playAnswers) std::printf("PLAY led to %s: %d\n", answer.c_str(), n);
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
