// Every test program runs headless, with its own per-user folder and a
// seeded random generator.
//
// A folder's test files link into one program. `--gtest_filter=source=NAME`
// (NAME a test file's name, e.g. comics_test.cpp) stands for the tests
// defined in that file, so that ctest can list each file's tests on their own.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "support/test_env.h"

namespace {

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
    std::string home = (std::filesystem::temp_directory_path() / "lumo-test-home-XXXXXX").string();
    if (mkdtemp(home.data())) setenv("LUMO_HOME", home.c_str(), 1);
    SeedRnd(12345);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    RemoveTree(home);
    return rc;
}
