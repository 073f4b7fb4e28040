// A file of the profile folder that is no save of this game (here the
// options file, put one folder too high) is no player: the real start-up
// greets the player who is one, or asks for a name.
#include <gtest/gtest.h>

#include <string>

#include "app/app_reset.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "frontend/persistence/profile.h"
#include "platform/files.h"
#include "puzzle/world/player.h"
#include "shell/app/data_folder.h"
#include "shell/dialogs/options.h"
#include "shell/shell_globals.h"
#include "support/persistence_fixture.h"
#include "support/test_env.h"

namespace {

TEST(refused_save, TheOptionsFileInTheProfileFolderIsNeverTheCurrentPlayer) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    const struct {
        float sound;       // 0.8 starts with no version text at all, 1.0 with an empty one
        const char* anna;  // a real player beside it, or none
    } cases[] = {{0.8f, ""}, {1.0f, ""}, {0.8f, "Anna"}, {1.0f, "Anna"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + " " + c.anna);
        TTempHome home;
        TFakeClockScope clock;
        ResetAllGlobals();
        if (*c.anna) {
            ASSERT_TRUE(TProfile::Create(c.anna, 1));
        }
        gSoundVolume = c.sound;
        ASSERT_EQ(TOptions::SaveOptions(), 0);
        const TBytes options = FileBytes(DataFolder() + "options.dat");
        ASSERT_FALSE(options.empty());
        PutFile(ProfileFolder() + "options.dat", options);
        // The last player was "options": the name it would be greeted by.
        PutFile(DataFolder() + "user.dat", {7, 'o', 'p', 't', 'i', 'o', 'n', 's'});
        gProfileList.Clear();

        ASSERT_GE(OpenGameScreens(), 1);
        const TProfilePtr current = gPlayer ? gPlayer->Profile : nullptr;
        EXPECT_EQ(current ? current->name : "", c.anna) << "the greeting names a real player or nobody";
        EXPECT_EQ(TProfile::SearchByName("options"), nullptr);
        EXPECT_EQ(FileBytes(ProfileFolder() + "options.dat"), options) << "the file is left alone";
        ResetAllGlobals();
    }
    ChangeDir(previous);
}

}  // namespace
