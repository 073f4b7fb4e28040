// The game's executable as a player starts it from a terminal, in a scrubbed
// environment with a temporary home: --help prints what the game accepts
// and ends; without any display the game says so and ends at once, leaving
// no per-user folder behind; without a sound card it says once that it
// plays silently, not the sound library's own complaints. Every run is cut
// short by `timeout`, so a game that keeps running fails instead of hanging.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "support/run_tool.h"
#include "support/test_env.h"

namespace {

// The game run with nothing in its environment but a home folder, a PATH
// and `env`; stopped after `seconds` (exit 124 then).
int RunGame(const TTempDir& home, const std::string& env, const std::string& args, int seconds,
            std::string* output) {
    return RunTool("env -i HOME='" + home.Path() + "' PATH=/usr/bin:/bin " + env + " timeout -k 5 " +
                       std::to_string(seconds) + " '" + LUMO_GAME_EXE + "' " + args,
                   output);
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(CommandLine, HelpPrintsWhatTheGameAcceptsAndEnds) {
    TTempDir home;
    for (const char* word : {"--help", "-h", "ogl --help"}) {
        std::string out;
        EXPECT_EQ(RunGame(home, "", word, 20, &out), 0) << word << "\n" << out;
        for (const char* accepted : {"ogl", "dx7", "LUMO_HOME", "SDL_VIDEODRIVER", "XDG_DATA_HOME"})
            EXPECT_NE(out.find(accepted), std::string::npos) << word << ": " << accepted << " missing\n" << out;
        EXPECT_EQ(FileType(home.File(".local")), FILETYPE_NONE) << word << " made a per-user folder";
    }
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoAndEnds) {
    TTempDir home;
    std::string out;
    EXPECT_EQ(RunGame(home, "", "", 20, &out), 1) << out;
    EXPECT_NE(out.find("no display found"), std::string::npos) << out;
    EXPECT_EQ(FileType(home.File(".local/share/lumo")), FILETYPE_NONE);
}

TEST(CommandLine, WithoutASoundCardTheGameSaysSoOnceInItsOwnWords) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempDir home;
    std::string out;
    // No window (dummy video), the sound library's own choice of device; the
    // game plays until `timeout` stops it.
    RunGame(home, "SDL_VIDEODRIVER=dummy LUMO_NO_DIALOGS=1 LUMO_HOME='" + home.File("lumo") + "'", "", 4, &out);
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
    EXPECT_LE(Count(out, "playing silently"), 1) << out;
}

}  // namespace
