// Every test program runs headless, with its own per-user folder and a
// seeded random generator.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "support/test_env.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("LUMO_NO_DIALOGS", "1", 1);
    std::string home = (std::filesystem::temp_directory_path() / "lumo-test-home-XXXXXX").string();
    if (mkdtemp(home.data())) setenv("LUMO_HOME", home.c_str(), 1);
    SeedRnd(12345);
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    RemoveTree(home);
    return rc;
}
