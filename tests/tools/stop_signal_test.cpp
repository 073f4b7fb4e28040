// SIGTERM ends the game, every tool that runs its loop and the benchmarks
// that play it, by the signal and not by a frame that may never come,
// wherever it finds them (in a level load, a start-up, a frame), and leaves
// none of their scratch folders behind; the game's log ends well-formed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

const std::string kTools = LUMO_TOOLS_DIR;

// One program, and the sign (read in its run folder) that it has reached
// the moment the signal is meant to find it in.
struct TStopCase {
    const char* name;
    std::vector<std::string> args;  // args[0] the program
    bool ownHome;                   // the game: LUMO_HOME given; the tools make their own
    std::function<bool(const std::string& run)> reached;
    bool bench = false;  // built only outside the checks
};

bool Holds(const std::string& path, const std::string& text) {
    return ReadTextFile(path).find(text) != std::string::npos;
}

bool HasEntry(const std::string& folder, const std::string& prefix) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}

// The names in a folder that start with prefix.
std::set<std::string> Entries(const std::string& folder, const std::string& prefix) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) names.insert(e.path().filename().string());
    return names;
}

bool OlderThan(const std::string& path, std::chrono::seconds age) {
    std::error_code ec;
    const auto written = fs::last_write_time(path, ec);
    return !ec && fs::file_time_type::clock::now() - written > age;
}

// The sources of levels 1 and 2, for a run on levels of its own.
void CopyTwoLevels(const std::string& dir) {
    CreateDir(dir, true);
    const std::string sources = std::string(LUMO_FIXTURES) + "/../../data-src/levels";
    for (const char* name : {"level001.xml", "level001_world.xml", "level001_blocks.xml", "level002.xml",
                             "level002_world.xml", "level002_blocks.xml"})
        CopyFile(sources + "/" + name, dir + "/" + name);
}

// "{run}" in an argument stands for the case's run folder.
const TStopCase kCases[] = {
    // In the start-up's loading of the resources.
    {"lumo", {kTools + "/../lumo"}, true,
     [](const std::string& r) { return Holds(r + "/home/data/log.xml", "loading resources"); }},
    // Level 1 played: the game starts again and loads level 2.
    {"lumo-autoplay", {kTools + "/lumo-autoplay", "--all", "--cap", "5", "--seed", "4", "--levels", "{run}/levels"},
     false, [](const std::string& r) { return Holds(r + "/out.txt", "level 001"); }},
    // Level 1's picture taken: level 2 loads.
    {"lumo-levelsheet", {kTools + "/lumo-levelsheet", kGameDir, "{run}/sheet.png", "4"}, false,
     [](const std::string& r) { return FileType(r + "/sheet/level001.png") == FILETYPE_FILE; }},
    // The busy level's folder made: the game starts and loads the level.
    {"lumo-driver", {kTools + "/lumo-driver", "100000", "--scene", "busy-level"}, false,
     [](const std::string& r) { return HasEntry(r + "/tmp", "lumo-levels-"); }},
    {"lumo-playthrough", {kTools + "/lumo-playthrough", "--short", "--shots", "{run}/shots"}, false,
     [](const std::string& r) { return HasEntry(r + "/shots", ""); }},
    // The demos a second after their start: their loops running.
    {"lumo-audiodemo", {kTools + "/lumo-audiodemo", "60"}, false,
     [](const std::string& r) { return OlderThan(r + "/out.txt", std::chrono::seconds(1)); }},
    {"lumo-visualsdemo", {kTools + "/lumo-visualsdemo"}, false,
     [](const std::string& r) { return OlderThan(r + "/out.txt", std::chrono::seconds(1)); }},
    {"lumo-fxdemo", {kTools + "/lumo-fxdemo"}, false,
     [](const std::string& r) { return OlderThan(r + "/out.txt", std::chrono::seconds(1)); }},
    {"lumo-gfxdemo", {kTools + "/lumo-gfxdemo"}, false,
     [](const std::string& r) { return OlderThan(r + "/out.txt", std::chrono::seconds(1)); }},
    // The benchmarks: a pack played as level 1 from a scratch program folder,
    // and the frame benchmarks' runs in a child with a scratch player's folder,
    // in their start-up or frames.
    {"hostile_load", {kTools + "/../bench/hostile_load", "level", kGameDir + "/data/levels/level001.lvl", "1000000"},
     true, [](const std::string& r) { return Holds(r + "/out.txt", "level started"); }, true},
    {"puzzle_frame", {kTools + "/../bench/puzzle_frame", "--level", "1", "--frames", "1000000"}, false,
     [](const std::string& r) {
         return HasEntry(r + "/tmp", "lumo-bench-") && OlderThan(r + "/out.txt", std::chrono::seconds(1));
     },
     true},
    {"village_frame", {kTools + "/../bench/village_frame", "--frames", "1000000"}, false,
     [](const std::string& r) {
         return HasEntry(r + "/tmp", "lumo-bench-") && OlderThan(r + "/out.txt", std::chrono::seconds(1));
     },
     true},
    // The start-up bench in its second run, a child starting the game on a
    // copy of the damaged saves.
    {"lumo-bench-startup", {kTools + "/../bench/lumo-bench-startup", "1000", "software", "damaged", "50"}, false,
     [](const std::string& r) { return Holds(r + "/out.txt", "software   1 "); }, true},
};

pid_t Start(const TStopCase& c, const std::string& run) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("TMPDIR", (run + "/tmp").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("LUMO_NO_DIALOGS", "1", 1);
    if (c.ownHome) setenv("LUMO_HOME", (run + "/home").c_str(), 1);
    else unsetenv("LUMO_HOME");
    const std::string out = run + "/out.txt";
    if (!freopen(out.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(126);
    std::vector<std::string> args = c.args;
    for (std::string& a : args)
        if (a.rfind("{run}", 0) == 0) a = run + a.substr(5);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Waits at most limit for the child; true with its status when it ended,
// else kills it.
bool Reap(pid_t pid, TClock::duration limit, int& status) {
    const auto until = TClock::now() + limit;
    while (TClock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

TEST(StopSignalTools, SigtermEndsTheGameAndEveryTool) {
    if (FileType(kGameDir + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempDir scratch;
    int n = 0;
    for (const TStopCase& c : kCases) {
#ifdef __SANITIZE_ADDRESS__
        if (c.bench) continue;  // the checked build makes no benchmarks
#endif
        SCOPED_TRACE(c.name);
        ASSERT_EQ(FileType(c.args[0]), FILETYPE_FILE) << "build " << c.name << " first";
        const std::string run = scratch.File("run" + std::to_string(++n));
        CreateDir(run + "/tmp", true);
        CopyTwoLevels(run + "/levels");
        // A program that ignores TMPDIR leaves its scratch in /tmp: only the
        // benchmarks name folders so, and only this test runs them.
        const std::set<std::string> benchScratch = Entries("/tmp", "lumo-bench-");
        const pid_t pid = Start(c, run);
        ASSERT_GT(pid, 0);
        // Start-up under the sanitizer is slow; the moment is reached long
        // before this.
        const auto until = TClock::now() + std::chrono::seconds(120);
        int status = 0;
        bool ended = false;
        while (!c.reached(run) && TClock::now() < until) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!ended && !c.reached(run)) Reap(pid, std::chrono::seconds(0), status);
        ASSERT_FALSE(ended) << "ended before the moment: " << ReadTextFile(run + "/out.txt");
        ASSERT_TRUE(c.reached(run)) << ReadTextFile(run + "/out.txt");
        const auto signalled = TClock::now();
        kill(pid, SIGTERM);
        const bool reaped = Reap(pid, std::chrono::seconds(5), status);
        const double seconds = std::chrono::duration<double>(TClock::now() - signalled).count();
        // The time is printed below; on a loaded machine it may take a while.
        ASSERT_TRUE(reaped) << "still running 5 s after SIGTERM";
        std::printf("%s: ended %.3f s after SIGTERM\n", c.name, seconds);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            << "status " << status << "\n" << ReadTextFile(run + "/out.txt");
        EXPECT_FALSE(HasEntry(run + "/tmp", "lumo-")) << "a scratch folder was left behind";
        EXPECT_EQ(Entries("/tmp", "lumo-bench-"), benchScratch) << "a scratch folder was left behind in /tmp";
        // In the sanitizer build: nothing it found on the way out.
        const std::string out = ReadTextFile(run + "/out.txt");
        EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
        EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
        // The game's log, kept in the player's folder, still ends well.
        if (c.ownHome) {
            const std::string log = ReadTextFile(run + "/home/data/log.xml");
            EXPECT_EQ(log.substr(log.size() - std::min<size_t>(log.size(), 8)), "</log>\r\n") << log;
        }
    }
}

}  // namespace
