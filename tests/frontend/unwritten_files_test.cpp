// The files the game keeps for the player besides the saves (the high
// scores, the level records, the last player) on a full disk and in a
// read-only folder, reached through the real screens: the player is told
// once, in words naming the file and the cause, and the old file stays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/persistence/level_record.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/scores_file.h"
#include "frontend/players/name_box.h"
#include "frontend/players/user_options.h"
#include "platform/input.h"
#include "puzzle/game/game.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/world/player.h"
#include "shell/app/data_folder.h"
#include "shell/shell_hooks.h"
#include "support/game_screens_fixture.h"
#include "support/persistence_fixture.h"
#include "support/refusing_folder.h"

namespace {

class unwritten_files : public GameScreensTest {
protected:
    // The game started afresh in a new per-user folder.
    void Fresh() {
        ResetAllGlobals();
        home_.reset();
        home_ = std::make_unique<TTempHome>();
        ASSERT_GE(OpenGameScreens(), 1);
    }
    // A player "Pip" with a save and a score, current and last played.
    static void MakePlayer(const std::string& name) {
        const TProfilePtr profile = TProfile::Create(name, 0);
        ASSERT_TRUE(profile);
        gPlayer->scores = 777777;
        ASSERT_EQ(profile->Save(), 1);
        ASSERT_EQ(profile->SetUser(), 1);
        gPlayer->Profile = profile;
    }
    // What the player is told about `file` of the data folder under `how`.
    // The full disk here is a limit on the size of files, which the system
    // reports as its own refusal (a disk out of room is "the disk is full").
    static std::string Told(const std::string& file, TRefusal how) {
        std::string folder = DataFolder();
        folder.pop_back();
        const std::string cause =
            how == TRefusal::Full ? "the computer refused to write it" : "the folder " + folder + " is read-only";
        return "The file " + DataFolder() + file + " could not be written: " + cause + ".";
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
    // Runs `act` with the data folder refusing writes as `how` says, and
    // gives what was written to stderr meanwhile; the files named keep their
    // bytes.
    std::string Refused(TRefusal how, const std::vector<std::string>& files, const std::function<void()>& act) {
        std::vector<TBytes> before;
        for (const std::string& f : files) before.push_back(FileBytes(DataFolder() + f));
        TStderrPipe err;
        TRefusingFolder refusing(DataFolder(), how);
        if (!refusing.Holds()) {
            refusing.Lift();
            err.Take();
            return "cannot refuse";
        }
        act();
        refusing.Lift();
        const std::string told = err.Take();
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(FileBytes(DataFolder() + files[i]), before[i]) << files[i] << " keeps its old bytes";
        return told;
    }
};

const TRefusal kRefusals[] = {TRefusal::Full, TRefusal::ReadOnly};
const char* RefusalName(TRefusal how) { return how == TRefusal::Full ? "full disk" : "read-only folder"; }

// Leaving a level for the main menu submits the score: the high scores
// (made with the default table first, when there were none) and the level
// records fail and each is told once; the exit's submission after it tells
// nothing new. With room again both are written, and a new refusal is told.
TEST_F(unwritten_files, TheHighScoresAndRecordsOfALeftLevelAreToldOnce) {
    for (const TRefusal how : kRefusals) {
        SCOPED_TRACE(RefusalName(how));
        Fresh();
        MakePlayer("Pip");
        TLevelRecord::SetRecord(1, 0, "Pip", 500);  // a level won before
        ASSERT_TRUE(StartLevelScreen(1, false));
        LoopFrames(30, false);
        std::string told = Refused(how, {"scores.dat", "records.dat"}, [] {
            gGame->LeaveToMainMenu();  // the game menu's MAIN MENU, answered Yes
            LoopFrames(30, false);
            gShellHooks.SubmitScore();  // the exit sequence's
        });
        if (told == "cannot refuse") GTEST_SKIP() << "this process cannot be kept from writing";
        EXPECT_EQ(Count(told, Told("scores.dat", how)), 1) << told;
        EXPECT_EQ(Count(told, Told("records.dat", how)), 1) << told;
        EXPECT_EQ(SubmitScore(), 1) << "with room again";
        told = Refused(how, {"scores.dat"}, [] { gShellHooks.SubmitScore(); });
        EXPECT_EQ(Count(told, Told("scores.dat", how)), 1) << "a new failure after a write is told: " << told;
    }
}

// A level won: the tally stores its record, which fails and is told.
TEST_F(unwritten_files, TheRecordOfAWonLevelIsTold) {
    for (const TRefusal how : kRefusals) {
        SCOPED_TRACE(RefusalName(how));
        Fresh();
        MakePlayer("Pip");
        ASSERT_TRUE(StartLevelScreen(1, false));
        LoopFrames(30, false);
        const std::string told = Refused(how, {"records.dat"}, [] {
            // What the game does when the level's goal is reached.
            gGame->LevelCompleteForm();
            ASSERT_TRUE(gPuzzleHooks.ShowLevelComplete());
            LoopFrames(5, false);
        });
        if (told == "cannot refuse") GTEST_SKIP() << "this process cannot be kept from writing";
        EXPECT_EQ(Count(told, Told("records.dat", how)), 1) << told;
    }
}

// The last player: a new name typed in the name box of a first run, and
// OK in the players dialog.
TEST_F(unwritten_files, TheLastPlayerIsTold) {
    for (const TRefusal how : kRefusals) {
        for (const bool nameBox : {true, false}) {
            SCOPED_TRACE(std::string(RefusalName(how)) + (nameBox ? ", the name box" : ", the players dialog"));
            Fresh();
            if (!nameBox) MakePlayer("Ann");
            LoopFrames(80, false);
            TWidgetPtr dialog;
            if (nameBox) {
                dialog = std::dynamic_pointer_cast<TInputBox2>(gWidgetManager->TopModalWidget);
                ASSERT_TRUE(dialog) << "the name box is open";
            } else {
                dialog = ShowUserOptions();
                LoopFrames(80, false);
            }
            const std::string told = Refused(how, {"user.dat"}, [&] {
                if (nameBox) {
                    for (const int key : {KEY_A + 'P' - 'A', KEY_A + 'I' - 'A', KEY_A + 'P' - 'A', int{KEY_ENTER}}) {
                        InjectKeyPress(key);
                        LoopFrames(2, false);
                    }
                } else {
                    Click(std::static_pointer_cast<TUserOptions>(dialog)->BUTTON_OK);
                }
                LoopFrames(60, false);
            });
            if (told == "cannot refuse") GTEST_SKIP() << "this process cannot be kept from writing";
            EXPECT_EQ(Count(told, Told("user.dat", how)), 1) << told;
            if (nameBox) {
                EXPECT_TRUE(TProfile::SearchByName("pip")) << "the player is made all the same";
            }
        }
    }
}

}  // namespace
