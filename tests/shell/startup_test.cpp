// The start-up and the application flow: command-line words, the per-user
// folders, the splash configuration, the play-time line, one copy at a time,
// a display that cannot open, and the whole start-up run headless through
// the splash, the loading screen, the main menu, a focus pause and a close.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/comics/comics.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/trophies/trophy_room.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/hud/red_line.h"
#include "puzzle/hud/thermometer.h"
#include "puzzle/level/level.h"
#include "puzzle/world/world.h"
#include "puzzle/world/player.h"
#include "shell/app/data_folder.h"
#include "shell/app/single_instance.h"
#include "shell/app/startup.h"
#include "driver/scripted_driver.h"
#include "support/program_folder.h"
#include "support/test_env.h"
#include "village/screen/village_screen.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ArtefactsFolder() { return ExtractDir(ArtefactPath("startup_menu.png")); }

using TEnv = std::vector<std::pair<std::string, std::string>>;

// Takes from this process, and from what it runs, the rights by which root
// opens any file: a copy of the game started by root then meets the modes
// of files as a copy started by their owner does. True when it holds (at
// once for anyone else).
bool KeepOwnFileRights() {
    if (geteuid() != 0) return true;
    constexpr int kRights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
    for (const int cap : kRights)
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &head, data) != 0) return false;
    for (const int cap : kRights) {
        const uint32_t bit = 1u << (cap % 32);
        data[cap / 32].effective &= ~bit;
        data[cap / 32].permitted &= ~bit;
        data[cap / 32].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &head, data) == 0;
}

// Whether a process holding only its own rights is refused writing `file`.
bool WritingIsRefused(const std::string& file) {
    const pid_t pid = fork();
    if (pid == 0) {
        const bool refused = KeepOwnFileRights() && open(file.c_str(), O_RDWR | O_CREAT, 0644) < 0 && errno == EACCES;
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts the game binary with the environment given (on top of this one)
// and the command-line words given, in `folder` (empty: this process's), its
// standard output and error going to the files named. `ownRights`: with only
// the rights of the files' owner (KeepOwnFileRights).
pid_t StartGame(const TEnv& env, const std::string& outFile, const std::string& errFile,
                const std::vector<std::string>& words = {}, const std::string& folder = {}, bool ownRights = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        if (!freopen(errFile.c_str(), "w", stderr) || !freopen(outFile.c_str(), "w", stdout)) _exit(120);
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(122);
        if (ownRights && !KeepOwnFileRights()) _exit(123);
        const std::string game = std::string(LUMO_TOOLS_DIR) + "/../lumo";
        std::vector<char*> argv = {const_cast<char*>(game.c_str())};
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execv(game.c_str(), argv.data());
        _exit(121);
    }
    return pid;
}

// Waits for a game StartGame started and returns its exit status; -1 when
// it had to be stopped after `timeoutMs`, -2 when a signal ended it.
int WaitGame(pid_t pid, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    bool stopped = false;
    while (!stopped && waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            stopped = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (stopped) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// Runs the game binary as StartGame does and returns its exit status as
// WaitGame does, with what it wrote on its standard error and output.
int RunGame(const TEnv& env, int timeoutMs, std::string* err, const std::vector<std::string>& words = {},
            const std::string& folder = {}, std::string* out = nullptr, bool ownRights = false) {
    const std::string errFile = TTempDir().Path() + ".stderr", outFile = TTempDir().Path() + ".stdout";
    const int rc = WaitGame(StartGame(env, outFile, errFile, words, folder, ownRights), timeoutMs);
    if (err) *err = ReadText(errFile);
    if (out) *out = ReadText(outFile);
    DeleteFile(errFile);
    DeleteFile(outFile);
    return rc;
}

// Every file under folder with its size and time of last change.
std::map<std::string, std::pair<int64_t, int64_t>> FolderState(const std::string& folder) {
    std::map<std::string, std::pair<int64_t, int64_t>> state;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
        struct stat st {};
        if (lstat(e.path().c_str(), &st) == 0)
            state[e.path().string()] = {st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    return state;
}

// Mean brightness (0..255) of a screen rectangle.
double Brightness(const TPixmapPtr& screen, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = screen->ReadPixel(x, y);
            sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
        }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

}  // namespace

TEST(Startup, CommandLineWords) {
    const struct {
        std::vector<std::string> words;
        int renderer, depth;
    } cases[] = {
        {{}, 2, 32},          {{"ogl"}, 0, 32},        {{"OGL"}, 0, 32},      {{"dx7"}, 1, 32},
        {{"Dx7", "16"}, 1, 16}, {{"16"}, 2, 32},       {{"x", "16"}, 2, 16},  {{"vulkan", "24"}, 2, 32},
        {{"ogl", "16", "more"}, 0, 16},
    };
    for (const auto& c : cases) {
        const TCommandLine cl = ParseCommandLine(c.words);
        EXPECT_EQ(cl.renderer, c.renderer) << testing::PrintToString(c.words);
        EXPECT_EQ(cl.colorDepth, c.depth) << testing::PrintToString(c.words);
    }
}

// The words as the game answers them: --help and -h in any case print the
// usage and end; a word the game does not take there is named on stderr and
// the game goes on (here to the copy holding the lock, which ends it).
TEST(Startup, TheGameAnswersHelpInAnyCaseAndNamesWordsItIgnores) {
    const struct {
        std::vector<std::string> words;
        bool help;
        std::vector<std::string> ignored;
    } cases[] = {
        {{"--HELP"}, true, {}},           {{"-H"}, true, {}},
        {{"ogl", "--Help"}, true, {}},    {{"OGL", "16"}, false, {}},
        {{"--version"}, false, {"--version"}}, {{"16"}, false, {"16"}},
        {{"Dx7", "24", "x"}, false, {"24", "x"}},
    };
    TTempHome home;
    ASSERT_EQ(AcquireSingleInstance(), TInstanceLock::Held);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        std::string out, err;
        EXPECT_EQ(RunGame({{"LUMO_HOME", home.Path()}}, 20000, &err, c.words, {}, &out), 0);
        EXPECT_EQ(out.rfind("Usage: lumo", 0) == 0, c.help) << out;
        EXPECT_EQ(err.find("already running") != std::string::npos, !c.help) << err;
        size_t named = 0;
        for (size_t at = 0; (at = err.find("lumo: ignoring ", at)) != std::string::npos; ++at) ++named;
        EXPECT_EQ(named, c.ignored.size()) << err;
        for (const std::string& w : c.ignored)
            EXPECT_NE(err.find("lumo: ignoring \"" + w + "\""), std::string::npos) << err;
    }
    ReleaseSingleInstance();
}

TEST(Startup, PlayTimeLine) {
    EXPECT_EQ(PlayTimeLine(125000), "Total play time: 2 min 5 sec");
    EXPECT_EQ(PlayTimeLine(59999), "Total play time: 0 min 59 sec");
    EXPECT_EQ(PlayTimeLine(0), "Total play time: 0 min 0 sec");
}

TEST(Startup, ProfilesLiveInTheUserFolderAndEverythingElseOneLevelDown) {
    TTempHome home;
    EXPECT_EQ(ProfileFolder(), home.Path() + "/");
    EXPECT_EQ(DataFolder(), home.Path() + "/data/");
    EXPECT_EQ(FileType(home.Path() + "/data"), FILETYPE_DIR);
    RemoveTree(home.Path() + "/data");
    EXPECT_EQ(DataFolder(), home.Path() + "/data/");  // made again on the next use
    EXPECT_EQ(FileType(home.Path() + "/data"), FILETYPE_DIR);
}

TEST(Startup, SplashConfigurationReadsLogosInOrderWithDefaults) {
    TTempDir dir;
    WriteText(dir.File("config.xml"),
              "<whatever>\n"
              "  <LOGO image=\"screenbranding\\a.png\" r=\"10\" g=\"20\" b=\"30\" time=\"700\" scale=\"0.5\" skip=\"256\"/>\n"
              "  <picture image=\"b.png\"/>\n"
              "  <logo image=\"c.png\"/>\n"
              "</whatever>\n");
    const auto logos = ReadSplashConfig(dir.File("config.xml"));
    ASSERT_EQ(logos.size(), 2u);
    EXPECT_EQ(logos[0].image, "screenbranding/a.png");
    EXPECT_EQ(logos[0].r + logos[0].g + logos[0].b, 60);
    EXPECT_EQ(logos[0].time, 700);
    EXPECT_FLOAT_EQ(logos[0].scale, 0.5f);
    EXPECT_EQ(logos[0].skip & 0xFF, 0);  // 256 is not skippable: only the low 8 bits count
    EXPECT_EQ(logos[1].image, "c.png");
    EXPECT_EQ(logos[1].time, 0);
    EXPECT_FLOAT_EQ(logos[1].scale, 0);  // no scale: drawn at 0, invisible
}

TEST(Startup, SplashConfigurationThatIsMissingDamagedOrPointsOutsideShowsNothing) {
    TTempDir dir;
    const struct {
        const char* name;
        const char* text;  // null: no file
    } cases[] = {
        {"missing.xml", nullptr},
        {"empty.xml", ""},
        {"binary.xml", "\x89PNG\r\n\x1a\n\xff\xfe"},
        {"cut.xml", "<branding><logo image=\"a.png"},
        {"absolute.xml", "<b><logo image=\"/etc/passwd\" scale=\"1\"/></b>"},
        {"climbing.xml", "<b><logo image=\"screenbranding/../../x.png\" scale=\"1\"/></b>"},
        {"climbing2.xml", "<b><logo image=\"..\\x.png\" scale=\"1\"/></b>"},
        {"noimage.xml", "<b><logo scale=\"1\"/></b>"},
    };
    for (const auto& c : cases) {
        if (c.text) WriteText(dir.File(c.name), c.text);
        EXPECT_TRUE(ReadSplashConfig(dir.File(c.name)).empty()) << c.name;
    }
    // A name that merely starts with two dots stays inside the folder.
    WriteText(dir.File("dots.xml"), "<b><logo image=\"..logo.png\"/></b>");
    EXPECT_EQ(ReadSplashConfig(dir.File("dots.xml")).size(), 1u);
}

TEST(Startup, ASecondCopyEndsAtOnceWithExitCodeZero) {
    TTempHome home;
    ASSERT_EQ(AcquireSingleInstance(), TInstanceLock::Held);
    std::string err;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = RunGame({{"LUMO_HOME", home.Path()}}, 20000, &err);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    ReleaseSingleInstance();
    EXPECT_EQ(rc, 0);
    EXPECT_NE(err.find("already running"), std::string::npos) << err;
    EXPECT_LT(ms, 10000);
    // It left the running copy's log alone.
    EXPECT_EQ(FileType(home.File("data/log.xml")), FILETYPE_NONE);
}

// Something other than a plain file planted under the lock's name: the game
// cannot tell whether another copy runs, so it ends at once with a message
// and exit code 1; a link is never followed, a pipe never blocks, and
// nothing is created or changed, not even the log.
TEST(StartupLockFile, APlantedLinkPipeOrFolderIsRefusedUntouched) {
    enum Kind { DANGLING_LINK, LINK_TO_FILE, LINK_TO_FOLDER, PIPE, FOLDER };
    for (const Kind kind : {DANGLING_LINK, LINK_TO_FILE, LINK_TO_FOLDER, PIPE, FOLDER}) {
        SCOPED_TRACE(kind);
        TTempHome home;
        TTempDir elsewhere;
        const std::string target = elsewhere.File("target");
        const std::string lock = home.File("lumo.lock");
        if (kind == LINK_TO_FILE) WriteText(target, "keep");
        if (kind == LINK_TO_FOLDER) CreateDir(target, false);
        if (kind == DANGLING_LINK || kind == LINK_TO_FILE || kind == LINK_TO_FOLDER) {
            ASSERT_EQ(symlink(target.c_str(), lock.c_str()), 0);
        } else if (kind == PIPE) {
            ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0);
        } else {
            CreateDir(lock, false);
        }
        std::string err;
        EXPECT_EQ(RunGame({{"LUMO_HOME", home.Path()}}, 60000, &err), 1);
        EXPECT_NE(err.find("The file " + lock + " is a link or no plain file."), std::string::npos) << err;
        EXPECT_EQ(LoadDir(home.Path()), std::vector<std::string>{"lumo.lock"});
        const int made = kind == LINK_TO_FILE ? FILETYPE_FILE : kind == LINK_TO_FOLDER ? FILETYPE_DIR : FILETYPE_NONE;
        EXPECT_EQ(FileType(target), made);
        if (kind == LINK_TO_FILE) {
            EXPECT_EQ(ReadText(target), "keep");
        }
        if (kind == LINK_TO_FOLDER) {
            EXPECT_TRUE(LoadDir(target).empty());
        }
    }
}

// A lock file this copy may read but not write (left by a run under another
// user): it still holds the lock. The first copy plays; a second one,
// started once the first sits in its main menu, ends at once and writes
// nothing in the folder; the first copy's log is its own to the end.
TEST(StartupLockFile, ALockThatCannotBeWrittenStillKeepsASecondCopyOut) {
    TTempHome home;
    const std::string lock = home.File("lumo.lock");
    WriteText(lock, "");
    ASSERT_EQ(chmod(lock.c_str(), 0444), 0);
    if (!WritingIsRefused(lock)) GTEST_SKIP() << "this process's rights cannot be narrowed to its own";
    const TEnv env = {{"LUMO_HOME", home.Path()}};
    TTempDir outs;
    const pid_t first = StartGame(env, outs.File("out1"), outs.File("err1"), {}, {}, true);
    // Ended by the test below; stopped here when the test stops early.
    struct TStopLeftRunning {
        pid_t pid;
        ~TStopLeftRunning() {
            if (waitpid(pid, nullptr, WNOHANG) == 0) WaitGame(pid, 0);
        }
    } const stopLeftRunning{first};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const std::string log = home.File("data/log.xml");
    while (ReadText(log).find("Main Menu") == std::string::npos && std::chrono::steady_clock::now() < until &&
           waitpid(first, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadText(log).find("Main Menu"), std::string::npos) << ReadText(outs.File("err1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the menu at rest: nothing more is written
    const auto before = FolderState(home.Path());

    std::string err;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = RunGame(env, 20000, &err, {}, {}, nullptr, true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(rc, 0) << err;
    EXPECT_NE(err.find("another copy is already running"), std::string::npos) << err;
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(FolderState(home.Path()), before) << "the second copy wrote in the folder";

    kill(first, SIGTERM);
    EXPECT_NE(WaitGame(first, 20000), -1);
    EXPECT_NE(ReadText(log).find("Main Menu"), std::string::npos) << "the first copy's log is its own";
    std::printf("the second copy ended %.2f s after its start\n", seconds);
}

// A lock file this copy may not even read (another user's, kept to that
// user), or no lock file in a folder it may not write: whether another copy
// runs cannot be known. Each copy says so in a box and ends, and neither
// writes anything in the folder.
TEST(StartupLockFile, ALockThatCannotBeOpenedEndsEveryCopyWithAMessage) {
    const struct {
        const char* what;
        bool lockFile;     // a lock file, mode 0000; else none, the folder 0555
    } cases[] = {{"an unreadable lock file", true}, {"a folder that cannot be written", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTempHome home;
        const std::string lock = home.File("lumo.lock");
        if (c.lockFile) {
            WriteText(lock, "");
            ASSERT_EQ(chmod(lock.c_str(), 0), 0);
        } else {
            ASSERT_EQ(chmod(home.Path().c_str(), 0555), 0);
        }
        if (!WritingIsRefused(c.lockFile ? lock : home.File("probe"))) {
            chmod(home.Path().c_str(), 0755);
            GTEST_SKIP() << "this process's rights cannot be narrowed to its own";
        }
        for (const char* copy : {"first", "second"}) {
            SCOPED_TRACE(copy);
            std::string err;
            EXPECT_EQ(RunGame({{"LUMO_HOME", home.Path()}}, 30000, &err, {}, {}, nullptr, true), 1) << err;
            // Without a lock file the folder that refused to make it is named.
            const std::string told = c.lockFile ? "The file " + lock + " cannot be opened (Permission denied)."
                                                : "The folder " + home.Path() + " cannot be written (Permission denied)";
            EXPECT_NE(err.find(told), std::string::npos) << err;
        }
        using TNames = std::vector<std::string>;
        EXPECT_EQ(LoadDir(home.Path()), c.lockFile ? TNames{"lumo.lock"} : TNames{}) << "nothing written";
        chmod(home.Path().c_str(), 0755);
    }
}

// The lock file deleted, or deleted and made anew, while a copy runs: a
// second copy still finds the first and ends at once, leaving the first
// copy's log alone.
TEST(StartupLockFile, ALockFileDeletedOrReplacedWhileACopyRunsStillKeepsASecondCopyOut) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        TTempHome home;
        ASSERT_EQ(AcquireSingleInstance(), TInstanceLock::Held);
        const std::string lock = home.File("lumo.lock");
        ASSERT_TRUE(DeleteFile(lock));
        if (replaced) WriteText(lock, "");
        std::string err;
        const int rc = RunGame({{"LUMO_HOME", home.Path()}}, 20000, &err);
        ReleaseSingleInstance();
        EXPECT_EQ(rc, 0) << err;
        EXPECT_NE(err.find("already running"), std::string::npos) << err;
        EXPECT_EQ(FileType(home.File("data/log.xml")), FILETYPE_NONE);
    }
}

// A relative LUMO_HOME counts from the folder the game was started in, not
// from the program folder it moves into; a relative XDG_DATA_HOME is
// ignored, so the folder under HOME serves. The copy holding the lock there
// is found, and nothing is made in the program folder.
TEST(Startup, ARelativePerUserFolderCountsFromWhereTheGameWasStarted) {
    const struct {
        const char* variable;
        const char* value;   // relative
        const char* folder;  // where the per-user folder must be, in the start folder
        const char* stray;   // what the value would make in the program folder
    } cases[] = {
        {"LUMO_HOME", "lumo-relative-home", "lumo-relative-home", "lumo-relative-home"},
        {"LUMO_HOME", "./lumo-saves/home", "lumo-saves/home", "lumo-saves"},
        {"XDG_DATA_HOME", "lumo-relative-xdg", "home/.local/share/lumo", "lumo-relative-xdg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string strayed = JoinPath(kGameDir, c.stray);
        ASSERT_EQ(FileType(strayed), FILETYPE_NONE);
        TTempHome home;  // puts LUMO_HOME back afterwards
        TTempDir start;
        setenv("LUMO_HOME", start.File(c.folder).c_str(), 1);
        ASSERT_EQ(AcquireSingleInstance(), TInstanceLock::Held);  // makes the folder
        std::vector<std::pair<std::string, std::string>> env = {{"LUMO_HOME", ""}, {"HOME", start.File("home")}};
        env.push_back({c.variable, c.value});
        std::string err;
        const int rc = RunGame(env, 20000, &err, {}, start.Path());
        ReleaseSingleInstance();
        EXPECT_EQ(rc, 0);
        EXPECT_NE(err.find("already running"), std::string::npos) << err;
        EXPECT_EQ(FileType(strayed), FILETYPE_NONE);
        RemoveTree(strayed);  // only a faulty run makes it
    }
}

// The per-user data folder planted as a link to another folder (or a file
// in its place): the game ends at once with a message and writes, changes
// and deletes nothing there, not its log nor an unfinished save's leftovers.
TEST(Startup, ADataFolderThatIsALinkOrAFileIsRefused) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        TTempHome home;
        TTempDir elsewhere;
        const std::map<std::string, std::string> files = {
            {"log.xml", "someone's log"}, {"options.dat", "opts"}, {".scores.dat.tmpA1b2C3", "half a save"}};
        for (const auto& [name, text] : files) WriteText(elsewhere.File(name), text);
        const std::string data = home.File("data");
        if (link) {
            ASSERT_EQ(symlink(elsewhere.Path().c_str(), data.c_str()), 0);
        } else {
            WriteText(data, "a file");
        }
        std::string err;
        EXPECT_EQ(RunGame({{"LUMO_HOME", home.Path()}}, 60000, &err), 1);
        EXPECT_NE(err.find("The folder " + data + " is a link or no folder at all."), std::string::npos) << err;
        EXPECT_EQ(LoadDir(elsewhere.Path()).size(), files.size());
        for (const auto& [name, text] : files) EXPECT_EQ(ReadText(elsewhere.File(name)), text) << name;
        EXPECT_EQ(link ? IsSymbolicLink(data) : ReadText(data) == "a file", true);
    }
}

TEST(Startup, ADisplayThatCannotOpenEndsWithAMessageAndALogLine) {
    TTempHome home;
    std::string err;
    const int rc = RunGame({{"LUMO_HOME", home.Path()}, {"SDL_VIDEODRIVER", "no-such-driver"}}, 60000, &err);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("display could not be opened"), std::string::npos) << err;
    EXPECT_NE(ReadText(home.File("data/log.xml")).find("display could not be opened"), std::string::npos);
}

// The child's part of the run below; ends the process through the game's
// own exit sequence.
[[noreturn]] void RunWholeGame(const std::string& art, const std::string& report) {
    TFakeClockScope clock;
    ChangeDir(LUMO_GAME_DIR);
    std::map<std::string, int> frames;
    gLoopFrameObserver = [&](const char* loop) {
        const int n = ++frames[loop];
        if (std::string(loop) == "splash" && n == 60) SaveScreenPNG(art + "/startup_splash.png");
        if (std::string(loop) == "loading" && n == 5) SaveScreenPNG(art + "/startup_loading.png");
        if (std::string(loop) == "pause" && n == 9) {
            SaveScreenPNG(art + "/startup_paused.png");
            CreateDir(art + "/player_view", true);
            SaveScreenPNG(art + "/player_view/paused.png");
        }
    };
    char prog[] = "lumo";
    char* argv[] = {prog, nullptr};
    StartUpGame(1, argv);
    SetUpScreens();
    StartMainLoop();
    TScriptedDriver driver(false);
    driver.Add({26, TDriverEvent::SHOT, 0, 0, 0, art + "/startup_menu.png"});
    std::string error;
    // The first run asks for a name once the menu has faded in; then the
    // START board and NORMAL in the mode choice lead into the new game's
    // opening comics.
    driver.ParseScript("30 key 65 press\n80 key 13 press\n120 move 400 196\n126 click 400 196\n"
                       "170 move 400 265\n176 click 400 265\n",
                       error);
    driver.Run(28);
    const bool menuShown = gMainMenu->Visible && !gGame->Visible;
    const TPixmapPtr before = GrabScreen();  // the lit menu: the game opens from black
    driver.Run(200);

    std::ofstream out(report);
    out << "splash " << frames["splash"] << "\nloading " << frames["loading"] << "\n";
    out << "menu " << menuShown << "\n";
    bool comics = false;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList) comics = comics || std::dynamic_pointer_cast<TComics>(w);
    out << "played " << (!gMainMenu->Visible && comics) << "\n";
    const int timeBefore = gTime;
    InjectFocus(false);
    driver.Run(1);  // the frame hook pauses
    out << "paused " << gAltScreen << "\n";
    clock->Advance(10000);  // ten seconds away
    driver.Run(5);
    const TPixmapPtr frozen = GrabScreen();
    out << "darker " << (Brightness(frozen, 0, 0, kScreenW, 280) < Brightness(before, 0, 0, kScreenW, 280) * 0.5)
        << "\n";
    out << "text " << (Brightness(frozen, 360, 300, 440, 330) > Brightness(frozen, 360, 340, 440, 370))
        << "\n";
    InjectFocus(true);
    driver.Run(2);  // the frame hook resumes
    out << "resumed " << (gAltScreen == 0) << "\n";
    out << "held " << (gTime - timeBefore < 1000) << "\n";
    out.close();
    InjectQuit();
    driver.Run(1);  // the close request ends the game here
    std::_Exit(3);
}

// The real start-up, headless on a fake clock, in a child process (the game
// ends the process on close): splash, loading screen, main menu, a focus
// pause, a close request. Pictures go to build/artefacts.
TEST(StartupRun, SplashLoadingMenuPauseAndClose) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    GTEST_FLAG_SET(death_test_style, "fast");
    TTempHome home;
    // Taken into the test's own folder and checked there, then shown under
    // the artefacts: a run of this test in another process never takes them.
    const std::string art = home.File("shots");
    ASSERT_TRUE(CreateDir(art, true));
    const std::string report = home.File("report.txt");

    StopGameThreads();
    EXPECT_EXIT(RunWholeGame(art, report), ::testing::ExitedWithCode(0), "");

    std::map<std::string, int> r;
    std::istringstream lines(ReadText(report));
    for (std::string key; lines >> key;) lines >> r[key];
    EXPECT_GT(r["splash"], 100);  // two fades of 50 frames and the hold
    // The clock stands still while loading, so the bar is redrawn at the
    // first and last resource of each scope of the five groups.
    EXPECT_GE(r["loading"], 10);
    EXPECT_EQ(r["menu"], 1);
    EXPECT_EQ(r["played"], 1) << "Play leaves the menu for the opening comics";
    EXPECT_EQ(r["paused"], 1);
    EXPECT_EQ(r["darker"], 1);
    EXPECT_EQ(r["text"], 1);
    EXPECT_EQ(r["resumed"], 1);
    EXPECT_EQ(r["held"], 1);
    const std::string log = ReadText(home.File("data/log.xml"));
    EXPECT_NE(log.find("<divider>Total play time: 0 min 0 sec</divider>"), std::string::npos) << log;
    EXPECT_NE(log.find("</log>"), std::string::npos);
    EXPECT_NE(log.find("Player: "), std::string::npos) << "the menu logged the player of the new game";
    for (const char* f : {"startup_splash.png", "startup_loading.png", "startup_menu.png", "startup_paused.png"}) {
        EXPECT_EQ(FileType(art + "/" + f), FILETYPE_FILE) << f;
        CopyFile(art + "/" + f, ArtefactsFolder() + "/" + f);
    }
}

TEST(Startup, AStartLevelAboveOneWithoutAProfileStartsThatLevel) {
    // Level 3's members, in a program folder of the test's own: a level the
    // game cannot read is not started.
    TProgramFolder folder;
    ASSERT_TRUE(WriteTextFile("data/levels/level003.xml", "<level>\n<params stage=\"1\" time=\"60000\"/>\n"));
    // An empty world and box list: a level without them is refused.
    ASSERT_TRUE(WriteTextFile("data/levels/level003_world.xml", "<world gravity=\"100\">\n"));
    ASSERT_TRUE(WriteTextFile("data/levels/level003_blocks.xml", "<blocks>\n"));
    FrameworkInit();
    gWidgetManager = std::make_shared<TWidgetManager>();
    gPlayer = std::make_shared<TPlayer>();
    gWorld = std::make_shared<TWorld>();
    gLevel = std::make_shared<TLevel>();
    gInGameInterface = std::make_shared<TInGameInterface>();
    gRedLine = std::make_shared<TRedLine>();
    gThermometer = std::make_shared<TThermometer>();
    gVillage = std::make_shared<TVillageMode>();
    gTrophyRoom = std::make_shared<TTrophyRoom>();
    gGame = std::make_shared<TGame>();
    gMainMenu = std::make_shared<TMainMenu>();
    gMapMode = std::make_shared<TMapMode>();
    gStartLevel = 3;
    SetUpScreens();  // no profile has been made yet: nothing to erase or save
    EXPECT_EQ(gGame->Level, 3);
    EXPECT_TRUE(gGame->Visible);
    EXPECT_FALSE(gMainMenu->Visible);
    EXPECT_FALSE(gVillage->Visible);
    EXPECT_TRUE(gWidgetManager->WidgetsList.Contains(gGameInterface)) << "the game's head-up display is listed";
    ResetStartupGlobals();
    gWidgetManager = std::make_shared<TWidgetManager>();
}
