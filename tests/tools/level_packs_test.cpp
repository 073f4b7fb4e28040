// Every level pack of the generated program folder loads through the real
// catalogue and game screen, one after the other as play goes on, without a
// single warning or error line in the log. While the campaign is being
// written, packs past a gap are loaded too (the catalogue counts only those
// before it). With no pack yet it checks the count alone.
#include <string>
#include <vector>

#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "platform/files.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/world/world.h"
#include "shell/app/data_folder.h"
#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

// The log's warning and error lines.
std::vector<std::string> Complaints(const std::string& log) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < log.size()) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        if (line.find("<error>") != std::string::npos || line.find("<warning>") != std::string::npos)
            out.push_back(line.substr(line.find('<')));
        at = end + 1;
    }
    return out;
}

TEST(LevelPacks, EveryShippedLevelLoadsWithoutAWarning) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    TScriptedDriver driver;
    const int count = OpenGameScreens();
    ASSERT_GE(count, 0) << "the display did not open";
    int packs = 0;
    while (FileType(LevelPackPath(packs + 1)) == FILETYPE_FILE) ++packs;
    EXPECT_EQ(count, packs) << "CountLevels finds every consecutive pack";
    std::vector<int> present;
    for (int n = 1; n < LEVEL_INFO_ROWS; ++n)
        if (FileType(LevelPackPath(n)) == FILETYPE_FILE) present.push_back(n);
    const std::string logDir = DataFolder();
    TakeLog(logDir);  // the start-up's own lines are not the levels' business
    for (int n : present) {
        StartLevelScreen(n, false);
        driver.Run(3);
        EXPECT_EQ(gGame->Level, n);
        EXPECT_FALSE(gWorld->Physics->Statics.IsEmpty()) << "level " << n << " has a world";
        for (const std::string& line : Complaints(TakeLog(logDir))) ADD_FAILURE() << "level " << n << ": " << line;
    }
    ChangeDir(previous);
}

}  // namespace
