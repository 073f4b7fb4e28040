// The folders lumo-playthrough writes into: --keep and --shots never reach
// through a link, --keep never plays over a folder in use, and --shots
// clears only the pictures an earlier run of the tool left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "playthrough/output_folders.h"
#include "support/program_folder.h"
#include "support/run_tool.h"
#include "support/test_env.h"

namespace {

TEST(PlaythroughFolders, PicturesOfTheToolsOwnForm) {
    for (const char* name : {"0001_menu.png", "0123_visit_3.png", "12345_tally.png"})
        EXPECT_TRUE(IsPlaythroughPicture(name)) << name;
    for (const char* name : {"menu.png", "001_menu.png", "0001_.png", "0001_menu.png.txt", "0001-menu.png",
                             "notes.txt", kShotsMark})
        EXPECT_FALSE(IsPlaythroughPicture(name)) << name;
}

// Each folder --shots may be given, and what is left in it afterwards.
TEST(PlaythroughFolders, ShotsTakesOnlyItsOwnFolderAndClearsOnlyItsPictures) {
    const struct {
        const char* what;
        std::vector<std::string> files;  // in the folder before ("=" for the mark)
        bool taken;
        std::vector<std::string> left;
    } cases[] = {
        {"a new folder", {}, true, {kShotsMark}},
        {"an earlier run's pictures, unmarked", {"0001_menu.png", "0002_map.png"}, true, {kShotsMark}},
        {"a marked folder with a note of someone's", {kShotsMark, "0001_menu.png", "notes.txt"}, true,
         {kShotsMark, "notes.txt"}},
        {"someone's folder", {"0001_menu.png", "holiday.jpg"}, false, {"0001_menu.png", "holiday.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTempDir dir;
        const std::string shots = dir.File("shots");
        if (!c.files.empty()) CreateDir(shots);
        for (const std::string& f : c.files) ASSERT_TRUE(WriteTextFile(JoinPath(shots, f), "x"));
        std::string absolute, why;
        EXPECT_EQ(PrepareShotsFolder(shots, absolute, why), c.taken) << why;
        EXPECT_EQ(why.empty(), c.taken) << why;
        if (c.taken) {
            EXPECT_EQ(absolute, shots);
        }
        EXPECT_EQ(LoadDir(shots), c.left);
    }
}

// Given a link (to a folder, to nothing) or a file, neither option takes it,
// and nothing behind the link is touched: the tool itself stops with code 2
// before it plays.
TEST(PlaythroughFolders, ALinkOrAFileIsRefusedByTheTool) {
    TTempDir dir;
    const std::string target = dir.File("target");
    CreateDir(target);
    ASSERT_TRUE(WriteTextFile(JoinPath(target, "0001_menu.png"), "someone's picture"));
    ASSERT_EQ(symlink(target.c_str(), dir.File("to-folder").c_str()), 0);
    ASSERT_EQ(symlink(dir.File("nothing").c_str(), dir.File("to-nothing").c_str()), 0);
    ASSERT_TRUE(WriteTextFile(dir.File("a-file"), "x"));
    for (const char* given : {"to-folder", "to-nothing", "a-file"}) {
        for (const char* option : {"--keep", "--shots"}) {
            SCOPED_TRACE(std::string(option) + " " + given);
            std::string output;
            EXPECT_EQ(RunTool(std::string(LUMO_TOOLS_DIR) + "/lumo-playthrough --to-visit 1 " + option + " " +
                                  dir.File(given),
                              &output),
                      2);
            EXPECT_NE(output.find(std::string(option) + " " + dir.File(given)), std::string::npos) << output;
        }
    }
    EXPECT_EQ(LoadDir(target), std::vector<std::string>{"0001_menu.png"});
    EXPECT_EQ(FileType(dir.File("nothing")), FILETYPE_NONE);
    std::string absolute, why;
    ASSERT_TRUE(WriteTextFile(JoinPath(dir.File("kept"), "save.dat"), "a player's save"));
    EXPECT_FALSE(PrepareKeepFolder(dir.File("kept"), absolute, why)) << "a folder in use";
    EXPECT_TRUE(PrepareKeepFolder(dir.File("new/keep"), absolute, why)) << why;
    EXPECT_EQ(absolute, dir.File("new/keep"));
}

}  // namespace
