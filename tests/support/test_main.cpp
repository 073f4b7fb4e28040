// Every test program runs headless, with its own per-user folder and a
// seeded random generator, and each test leaves nothing behind it: a
// listener puts the game and the process back after every test (see
// TIsolation below), so a folder's program passes run whole, in any order
// (CI runs it shuffled).
//
// A folder's test files link into one program. `--gtest_filter=source=NAME`
// (NAME a test file's name, e.g. comics_test.cpp) stands for the tests
// defined in that file, so that ctest can list each file's tests on their own.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_reset.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "support/test_env.h"

extern char** environ;

namespace {

using TEnvironment = std::map<std::string, std::string>;

TEnvironment ReadEnvironment() {
    TEnvironment vars;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq) vars.emplace(std::string(*e, static_cast<size_t>(eq - *e)), std::string(eq + 1));
    }
    return vars;
}

// Puts back what a test changed of the process: the environment variables
// (SDL's drivers among them) and the working folder first, then every
// folder's globals through the game's one reset, which also closes the
// display, forgets the graphics driver a test chose and the input (a release
// held back for a later frame would otherwise hold back the next test's events).
// The random generator starts each test from the same seed, whatever ran
// before.
class TIsolation : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        environment_ = ReadEnvironment();
        std::error_code ec;
        folder_ = std::filesystem::current_path(ec);
        SeedRnd(12345);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const TEnvironment now = ReadEnvironment();
        for (const auto& [name, value] : now)
            if (!environment_.count(name)) unsetenv(name.c_str());
        for (const auto& [name, value] : environment_) {
            auto it = now.find(name);
            if (it == now.end() || it->second != value) setenv(name.c_str(), value.c_str(), 1);
        }
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::current_path(folder_, ec);
        ResetAllGlobals();
    }
    TEnvironment environment_;
    std::filesystem::path folder_;
};

// The gtest filter naming every test defined in the file `name`, or one that
// matches nothing.
std::string FilterForSource(const std::string& name) {
    std::string filter;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (std::filesystem::path(info.file()).filename() != name) continue;
            if (!filter.empty()) filter += ':';
            filter += std::string(info.test_suite_name()) + "." + info.name();
        }
    }
    return filter.empty() ? "-*" : filter;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("LUMO_NO_DIALOGS", "1", 1);
    static const char kSourceFilter[] = "--gtest_filter=source=";
    std::vector<std::string> rewritten;
    rewritten.reserve(argc);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kSourceFilter, sizeof kSourceFilter - 1) == 0) {
            rewritten.push_back("--gtest_filter=" + FilterForSource(argv[i] + sizeof kSourceFilter - 1));
            argv[i] = rewritten.back().data();
        }
    // The child that runs one death test afresh ("threadsafe") ends inside
    // it, never reaching the removal below: it keeps the per-user folder of
    // the program that started it, which removes it.
    bool deathTestChild = false;
    for (int i = 1; i < argc; ++i)
        deathTestChild = deathTestChild || std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0;
    std::string home = (std::filesystem::temp_directory_path() / "lumo-test-home-XXXXXX").string();
    if (deathTestChild && std::getenv("LUMO_HOME")) home.clear();
    else if (mkdtemp(home.data())) setenv("LUMO_HOME", home.c_str(), 1);
    SeedRnd(12345);
    // Most tests start the game, and a program of them decodes the same
    // pictures again at every start: each is decoded once per program.
    SetPictureMemo(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TIsolation);
    int rc = RUN_ALL_TESTS();
    RemoveTree(home);
    return rc;
}
