// A level played whole through the real game: the game starts headless on a
// fake clock straight into a small fixture level (packed here from the
// sources in fixtures/levels), the scripted driver opens and closes the
// in-game menu and drops boxes until the level is won, and the next level
// opens. Pictures of the opening, play, the menu and the level's end go to
// build/artefacts.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "app/app.h"
#include "driver/scripted_driver.h"
#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "puzzle/blocks/block.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/level/level.h"
#include "shell/app/startup.h"
#include "driver/level_folder.h"
#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

constexpr int kFixtureLevel = 2;
const char* const kShots[] = {"level_run_opening.png", "level_run_menu.png", "level_run_play.png",
                              "level_run_end.png", "level_run_next.png"};

bool MenuOpen() {
    for (const auto& w : gWidgetManager->WidgetsList)
        if (std::dynamic_pointer_cast<TGameMenu>(w)) return true;
    return false;
}

// The child's part: the game's own start-up and main loop, frame by frame.
[[noreturn]] void PlayFixtureLevel(const std::string& folder, const std::string& art, const std::string& report) {
    TFakeClockScope clock;
    ChangeDir(folder);
    gBrandingFile = "none.xml";  // no logos before the game
    gStartLevel = kFixtureLevel;
    char prog[] = "lumo";
    char* argv[] = {prog, nullptr};
    StartUpGame(1, argv);
    SetUpScreens();
    StartMainLoop();

    std::ofstream out(report);
    TScriptedDriver driver(false);
    int frame = 0;
    auto run = [&](int frames) {
        driver.Run(frames);
        frame += frames;
    };
    auto shot = [&](const char* name) { driver.Add({frame, TDriverEvent::SHOT, 0, 0, 0, art + "/" + name}); };
    std::string error;

    // The opening: the screen fades in and the titles fly while the
    // critical line draws itself; nothing can be played yet.
    run(45);
    shot(kShots[0]);
    run(1);
    out << "opening " << (gGame->PauseState == 1 && gGame->Paused == 1) << "\n";
    const int openedAt = frame;
    while (frame < openedAt + 400 && (gGame->PauseState != 0 || gGame->Paused != 0)) run(1);
    out << "opening_frames " << frame << "\nplaying " << (gGame->PauseState == 0 && gGame->Paused == 0) << "\n";

    // The claw swings right and back; Escape opens the menu, which pauses
    // the level, and Escape again closes it.
    driver.ParseScript(std::to_string(frame + 2) + " move 430 300\n" + std::to_string(frame + 20) + " move 370 300\n" +
                           std::to_string(frame + 40) + " key 27 press\n",
                       error);
    run(70);
    shot(kShots[1]);
    run(1);
    out << "menu " << (MenuOpen() && gGame->Paused == 1) << "\n";
    driver.ParseScript(std::to_string(frame) + " key 27 press\n", error);
    run(60);
    out << "resumed " << (!MenuOpen() && gGame->Paused == 0) << "\n";

    // Drops over the two red boxes until the level is won.
    int drops = 0;
    int wonAt = -1;
    for (int i = 0; i < 20 && wonAt < 0; ++i) {
        driver.ParseScript(std::to_string(frame) + " click 400 300\n", error);
        ++drops;
        for (int f = 0; f < 70 && wonAt < 0; ++f) {
            if (i == 0 && f == 14) shot(kShots[2]);
            run(1);
            if (gGame->Complete) wonAt = frame;
        }
    }
    out << "drops " << drops << "\nwon " << (wonAt >= 0) << "\n";
    // The closing title, then the fade to the next level.
    run(30);
    shot(kShots[3]);
    run(1);
    for (int f = 0; f < 400 && gGame->Level == kFixtureLevel; ++f) run(1);
    run(40);
    shot(kShots[4]);
    run(1);
    out << "next " << gGame->Level << "\nnextpaused " << gGame->PauseState << "\n";
    out.close();
    std::_Exit(0);
}

}  // namespace

TEST(LevelRun, AFixtureLevelPlayedThroughTheMenuToItsEndAndTheNextLevel) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    GTEST_FLAG_SET(death_test_style, "fast");
    TTempHome home;
    // The pictures are taken into the test's own folder and checked there,
    // then shown under the artefacts: a run of this test in another process
    // (its own entry beside the whole program's) never takes them away.
    const std::string art = home.File("shots");
    ASSERT_TRUE(CreateDir(art, true));

    // Levels 1 to 3 of one stage from the fixture's sources: the run starts
    // at level 2, its second round, which has no story dialog.
    TLevelFolder folder(LUMO_GAME_DIR);
    ASSERT_FALSE(folder.Path().empty());
    const std::string src = FixturePath("levels/quick");
    const std::vector<TLevelFolder::TMember> members = {{".xml", ReadTextFile(src + ".xml")},
                                                        {"_world.xml", ReadTextFile(src + "_world.xml")},
                                                        {"_blocks.xml", ReadTextFile(src + "_blocks.xml")}};
    for (const auto& m : members) ASSERT_FALSE(m.second.empty()) << m.first;
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(folder.AddLevel(n, members)) << n;

    const std::string report = home.File("report.txt");
    StopGameThreads();
    EXPECT_EXIT(PlayFixtureLevel(folder.Path(), art, report), ::testing::ExitedWithCode(0), "");

    std::map<std::string, int> r;
    std::istringstream lines(ReadFileText(report));
    for (std::string key; lines >> key;) lines >> r[key];
    EXPECT_EQ(r["opening"], 1) << "the opening holds play";
    EXPECT_EQ(r["playing"], 1) << "play begins once the line has drawn itself";
    EXPECT_EQ(r["menu"], 1) << "Escape opens the menu and pauses the level";
    EXPECT_EQ(r["resumed"], 1) << "Escape in the menu resumes";
    EXPECT_EQ(r["won"], 1) << "after " << r["drops"] << " drops";
    EXPECT_LE(r["drops"], 3);
    EXPECT_EQ(r["next"], kFixtureLevel + 1);
    EXPECT_EQ(r["nextpaused"], 1) << "the next level is in its opening";
    const std::string log = ReadFileText(home.File("data/log.xml"));
    EXPECT_NE(log.find("Level 7 Round 2 Time:"), std::string::npos) << "the won level is logged";
    // The level's own members were read (the optional floor, bricks and
    // trolley members are absent from the fixture).
    for (const char* reader : {"[LoadLevel ERROR", "[TPhysEngine ERROR", "[LoadBlocks ERROR", "[TBlock ERROR"})
        EXPECT_EQ(log.find(reader), std::string::npos) << reader << "\n" << log;
    for (const char* f : kShots) {
        EXPECT_EQ(FileType(art + "/" + f), FILETYPE_FILE) << f;
        CopyFile(art + "/" + f, ArtefactPath(f));
    }
}
