// The game ended at many moments, each in a process of its own that runs
// the real start-up and main loop: closed during the start-up's loading
// (the pictures of the scopes just loaded queued to be decoded), at the main
// menu, in level select's page turns, in a level, at a village visit with a
// dialog up and at the raid-failure box; stopped by a signal in a level; and
// refused at start-up by a display that cannot open. Every end leaves only
// the stop-signal watchdog running while the globals are destroyed (the
// checked builds' leak and race checks read the same end), and a close ends
// through the exit sequence with exit code 0: the high score it enters is
// in scores.dat, the records were written, the log ends whole and the
// player's save reads back as it was. The X server ended under a level (a
// real one, started for the case) ends the game with exit code 1 and the
// same writes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/app_reset.h"
#include "driver/level_start.h"
#include "driver/village_chain.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/level_select/level_select.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/scores_file.h"
#include "platform/audio.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/stop_signal.h"
#include "platform/stream.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/app/startup.h"
#include "shell/dialogs/message_box.h"
#include "support/frame_steps.h"
#include "support/test_env.h"
#include "support/x_server.h"
#include "village/screen/raid.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"

namespace {

enum class TMoment {
    Loading,
    MainMenu,
    LevelSelectPages,
    Level,
    VillageDialog,
    RaidFailedBox,
    StopSignalInLevel,
    DisplayRefused,
    DisplayGoneInLevel,
};

struct TEndCase {
    const char* name;
    TMoment moment;
    int exitCode;   // the code the game ends with, or
    int signal;     // the signal that ends it
    bool exitSequence;  // the exit sequence runs (and enters the high score)
};

const TEndCase kEndCases[] = {
    {"Loading", TMoment::Loading, 0, 0, true},
    {"MainMenu", TMoment::MainMenu, 0, 0, true},
    {"LevelSelectPages", TMoment::LevelSelectPages, 0, 0, true},
    {"Level", TMoment::Level, 0, 0, true},
    {"VillageDialog", TMoment::VillageDialog, 0, 0, true},
    {"RaidFailedBox", TMoment::RaidFailedBox, 0, 0, true},
    {"StopSignalInLevel", TMoment::StopSignalInLevel, 0, SIGTERM, true},
    {"DisplayRefused", TMoment::DisplayRefused, 1, 0, false},
    {"DisplayGoneInLevel", TMoment::DisplayGoneInLevel, 1, 0, true},
};

// The player the game finds when it starts: a save at level 5 with a score
// that enters the high-score table.
constexpr const char* kPlayer = "Anna";
constexpr int kScore = 123456;
// The child's exit codes when the game did not end the process itself.
constexpr int kNotReached = 3, kNotEnded = 4;

std::string WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Threads the process runs now.
int ThreadCount() { return static_cast<int>(LoadDir("/proc/self/task").size()); }

// The names of the threads the process runs now, joined by commas.
std::string ThreadNames() {
    std::string names;
    for (const std::string& task : LoadDir("/proc/self/task")) {
        std::string comm = WholeFile("/proc/self/task/" + task + "/comm");
        names += (names.empty() ? "" : ",") + comm.substr(0, comm.find('\n'));
    }
    return names;
}

// Where the child notes what it saw; a plain array, as it is written while
// the process ends.
char gEndReport[4096];

// The X server a case runs the game on, started by the test.
TXServer gXServer;

// Starts the X server and points the x11 video driver at it; false when
// there is none to start.
bool StartXServer() {
    if (!gXServer.Start()) return false;
    setenv("DISPLAY", gXServer.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    return true;
}

void NoteThreadsAtExit() {
    std::ofstream(gEndReport, std::ios::app) << "threads_at_exit " << ThreadCount() << "\nthreads " << ThreadNames()
                                             << "\n";
}

bool EndFramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) LoopFrames(1, false);
    return done();
}

template <class T>
std::shared_ptr<T> ListedScreen() {
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto found = std::dynamic_pointer_cast<T>(w)) return found;
    return nullptr;
}

// The village's dialog `id` with its phrase typed out, or null.
std::shared_ptr<TDialogVillage> DialogSaid(int id) {
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto d = std::dynamic_pointer_cast<TDialogVillage>(w);
            d && (id == 0 || d->id == id) && d->Phrase && d->PhrasePrinter && d->PhrasePrinter->done)
            return d;
    return nullptr;
}

bool FailureBoxUp() {
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto box = std::dynamic_pointer_cast<TMessageBox>(w); box && box->ID == RAID_FAILED_BOX_ID) return true;
    return false;
}

// Plays on from the opened screens to the moment; false when it never came.
bool ReachMoment(TMoment moment) {
    LoopFrames(60, false);  // the main menu fades in
    if (moment == TMoment::MainMenu) return gMainMenu->Visible;
    if (moment == TMoment::VillageDialog || moment == TMoment::RaidFailedBox) {
        // A visit whose entry talks, then its raid, lost by a player who
        // reads every phrase and then does not click.
        TVillageChain chain;
        if (!chain.BeginAt(16) || !EndFramesUntil([] { return DialogSaid(1041) != nullptr; }, 3000)) return false;
        if (moment == TMoment::VillageDialog) return true;
        return EndFramesUntil(
            [] {
                if (auto d = DialogSaid(0)) d->DePress(TDialogVillage::ButtonSkip_ID);
                return FailureBoxUp();
            },
            12000);
    }
    gMainMenu->DePress(TMainMenu::Button_LEVEL_ID);
    TLevelSelectPtr select;
    if (!EndFramesUntil([&] { return (select = ListedScreen<TLevelSelect>()) != nullptr; }, 300)) return false;
    LoopFrames(60, false);
    if (moment == TMoment::LevelSelectPages) {
        // Page after page, faster than the pictures drop in.
        for (int turn = 0; turn < 4; ++turn) {
            select->DePress(select->BUTTON_ARROW_R_ID);
            LoopFrames(3, true);
        }
        return true;
    }
    select->Icon[2]->DePress(1);
    select->DePress(TLevelSelect::BUTTON_PLAY_ID);
    if (!EndFramesUntil([] { return gGame->Visible != 0; }, 600)) return false;
    LoopFrames(300, false);  // the opening over, boxes falling
    return true;
}

// The child: the game as main() starts it, ended at the moment. Whatever
// ends the process here is the game's own end; the child's own exit codes
// say the moment or the end never came.
[[noreturn]] void EndAt(TMoment moment, const std::string& report) {
    std::snprintf(gEndReport, sizeof gEndReport, "%s", report.c_str());
    TFakeClockScope clock;
    InstallStopSignals();
    std::ofstream(report) << "threads_at_start " << ThreadCount() << "\n";
    if (!ChangeDir(LUMO_GAME_DIR)) std::_Exit(kNotReached);
    // The display this process had is let go, as the game puts back a run.
    if (moment == TMoment::DisplayRefused) setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    ResetAllGlobals();
    gBrandingFile.clear();  // no splash logos: the loading comes first
    if (moment == TMoment::Loading)
        gLoopFrameObserver = [](const char* loop) {
            if (std::strcmp(loop, "loading") == 0) InjectQuit();
        };
    // Last in, so first when the process ends: before any global goes.
    std::atexit(NoteThreadsAtExit);
    char name[] = "lumo";
    char* argv[] = {name, nullptr};
    StartUpGame(1, argv);
    if (moment == TMoment::Loading) {
        ::RunGame();  // its first pass takes the close
        std::_Exit(kNotEnded);
    }
    SetUpScreens();
    StartMainLoop();
    const bool inLevel = moment == TMoment::StopSignalInLevel || moment == TMoment::DisplayGoneInLevel;
    if (!ReachMoment(inLevel ? TMoment::Level : moment)) std::_Exit(kNotReached);
    const auto profile = gPlayer->Profile;
    if (!profile || !profile->data) std::_Exit(kNotReached);
    // The visits' own player carries the score of the one who made the save.
    profile->data->Scores = kScore;
    std::ofstream(report, std::ios::app) << "player " << profile->name << "\nmode " << profile->data->GameMode << "\n";
    if (moment == TMoment::StopSignalInLevel) {
        std::raise(SIGTERM);
    } else if (moment == TMoment::DisplayGoneInLevel) {
        // The X server ends under the game; its next frames meet the loss.
        kill(gXServer.pid, SIGKILL);
    } else {
        InjectQuit();
        // A close that finds purchases unsaved asks first; a second close goes on.
        LoopFrames(5, true);
        InjectQuit();
    }
    LoopFrames(600, true);
    std::_Exit(kNotEnded);
}

// The files the game keeps of a player who has played before (by their
// path in the per-user folder): the game started once in this process, a
// player made and saved, and the game put back as a run leaves it, with
// nothing of it left running (the forks below inherit no thread). Made by
// the first test that asks; empty when that failed.
using TPlayerFiles = std::map<std::string, std::string>;
const TPlayerFiles& PlayedBefore() {
    static TPlayerFiles files;
    static bool tried = false;
    if (tried) return files;
    tried = true;
    TTempHome home;
    const std::string previous = CurrentDir();
    // Counted with no sound device open (an earlier test's goes here), and
    // after a thread started and joined: a checker's own helper thread, made
    // with the first thread a program starts, is then counted before.
    CloseAudio();
    std::thread([] {}).join();
    const int threadsBefore = ThreadCount();
    if (!ChangeDir(LUMO_GAME_DIR)) return files;
    {
        TFakeClockScope clock;
        if (OpenGameScreens() < 0) return files;
        const auto profile = TProfile::Create(kPlayer, 0);
        if (!profile) return files;
        // A save takes the running game's level and score.
        gGame->Level = 5;
        gPlayer->scores = kScore;
        if (profile->Save() != 1 || profile->SetUser() != 1) return files;
        ResetAllGlobals();
        CloseAudio();  // the sound device's thread goes with it
    }
    ChangeDir(previous);
    EXPECT_EQ(ThreadCount(), threadsBefore) << "the game's run left a thread running: " << ThreadNames();
    if (ThreadCount() != threadsBefore) return files;
    for (const std::string& name : {std::string(kPlayer) + ".dat", std::string("data/user.dat")})
        files[name] = WholeFile(home.File(name));
    return files;
}

void PrintTo(const TEndCase& c, std::ostream* os) { *os << c.name; }

class game_end : public ::testing::TestWithParam<TEndCase> {};

TEST_P(game_end, EndsWithNoThreadOfTheGameLeftAndTheExitSequencesFiles) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const TEndCase& c = GetParam();
    const TPlayerFiles& before = PlayedBefore();
    ASSERT_FALSE(before.empty()) << "no player who played before";
    TTempHome home;
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(CreateDir(ExtractDir(home.File(name)), true));
        std::ofstream(home.File(name), std::ios::binary) << bytes;
    }
    StopGameThreads();
    const std::string report = home.File("report.txt");
    const std::string save = WholeFile(home.File(std::string(kPlayer) + ".dat"));
    GTEST_FLAG_SET(death_test_style, "fast");
    if (c.moment == TMoment::DisplayGoneInLevel && !StartXServer()) {
        gXServer.End();
        GTEST_SKIP() << "no X server to start";
    }
    if (c.signal) EXPECT_EXIT(EndAt(c.moment, report), ::testing::KilledBySignal(c.signal), "");
    else EXPECT_EXIT(EndAt(c.moment, report), ::testing::ExitedWithCode(c.exitCode), "");

    std::map<std::string, std::string> seen;
    std::istringstream lines(WholeFile(report));
    for (std::string key, value; lines >> key >> value;) seen[key] = value;
    gXServer.End();
    // A signal ends the process without running its destructors, and so
    // does a display gone: its windows can no longer be let go.
    if (!c.signal && c.moment != TMoment::DisplayGoneInLevel) {
        EXPECT_EQ(seen["threads_at_exit"], seen["threads_at_start"]) << "only the watchdog may stay: " << seen["threads"];
    }

    const std::string log = WholeFile(home.File("data/log.xml"));
    EXPECT_EQ(log.rfind("</log>"), log.find_last_not_of("\r\n") - 5) << "the log ends whole";
    if (!c.exitSequence) return;
    EXPECT_NE(log.find("<divider>Total play time:"), std::string::npos);
    if (c.moment == TMoment::DisplayGoneInLevel) {
        EXPECT_NE(log.find("the display has gone away"), std::string::npos);
    }
    const std::string player = seen.count("player") ? seen["player"] : kPlayer;
    const int mode = std::atoi(seen["mode"].c_str());
    if (player == kPlayer) {
        EXPECT_EQ(WholeFile(home.File(std::string(kPlayer) + ".dat")), save);
    }
    const auto saved = TProfile::Create(player, 0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LoadHeader(ReadStream(saved->path), 1), 1) << "the save reads back";
    EXPECT_EQ(FileType(home.File("data/records.dat")), FILETYPE_FILE);
    TStreamPtr scores = ReadStream(home.File("data/scores.dat"));
    ASSERT_TRUE(scores) << "no high scores written";
    TScoreTable table;
    EXPECT_EQ(ReadScoreTable(*scores, table), kScoreRanks);
    bool entered = false;
    for (const auto& rank : table)
        entered = entered || (rank[0][mode] == player && rank[1][mode] == std::to_string(kScore));
    EXPECT_TRUE(entered) << player << " with " << kScore << " in the table of mode " << mode;
}

INSTANTIATE_TEST_SUITE_P(, game_end, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<TEndCase>& info) { return std::string(info.param.name); });

}  // namespace
