// A save is wholly old or wholly new: killed at any moment, or refused by a
// full disk, the file still loads.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include <gtest/gtest.h>

#include "frontend/persistence/level_record.h"
#include "frontend/persistence/scores_file.h"
#include "shell/text/language.h"
#include "support/file_size_limit.h"
#include "support/persistence_fixture.h"
#include "support/test_env.h"

namespace {

constexpr int kNow = 50000;

// A village of `count` villagers, told apart by `tag`.
TVillageRecord LargeVillage(int count, int tag) {
    TVillageRecord v = FixtureVillage(kNow);
    v.ParaziteDamage = tag;
    for (int i = 0; i < count; ++i) {
        TVillagerRecord c = v.villagers[1];
        c.ID = 100 + i;
        c.x = i % 800;
        // Long names make a save of a few hundred kilobytes, slow enough to
        // be cut off mid-write, with no more villagers than a village holds.
        c.name = "Villager " + std::to_string(i) + " of village " + std::to_string(tag) + std::string(700, '.');
        v.villagers.push_back(c);
    }
    return v;
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPersistenceGlobals();
        store_ = StartFixtureGame(kNow);
        anna_ = FixtureProfile(home_.Path());
        gStrings = std::make_shared<TStrings>();
        gStrings->NamesArray = {"Pip"};
    }
    void TearDown() override {
        ResetPersistenceGlobals();
        gGame = nullptr;
        gVillage = nullptr;
        gPlayer = nullptr;
    }
    TBytes SavedBytes(const TVillageRecord& v) {
        store_->village = v;
        EXPECT_EQ(anna_->Save(), 1);
        return FileBytes(anna_->path);
    }

    TTempHome home_;
    std::shared_ptr<TMemoryVillageStore> store_;
    TProfilePtr anna_;
};

TEST_F(CrashSafety, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    const TVillageRecord a = LargeVillage(250, 1), b = LargeVillage(250, 2);
    const TBytes bytesA = SavedBytes(a);
    const auto begun = std::chrono::steady_clock::now();
    const TBytes bytesB = SavedBytes(b);
    const auto saveMicros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun).count();
    ASSERT_NE(bytesA, bytesB);
    // Moments spread over the first six saves of the child.
    std::mt19937 moments(41);
    std::uniform_int_distribution<int> moment(0, static_cast<int>(6 * saveMicros) + 1000);
    int sawA = 0, sawB = 0;
    for (int kill = 0; kill < 50; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                store_->village = a;
                anna_->Save();
                store_->village = b;
                anna_->Save();
            }
        }
        usleep(moment(moments));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const TBytes now = FileBytes(anna_->path);
        ASSERT_TRUE(now == bytesA || now == bytesB) << "a file of " << now.size() << " bytes";
        (now == bytesA ? sawA : sawB)++;
        store_->village = TVillageRecord();
        ASSERT_EQ(anna_->LoadData(), 1);
        EXPECT_EQ(store_->village.ParaziteDamage, now == bytesA ? 1 : 2);
        // As the village does when it resumes a saved stage.
        store_->SetDayPhase(NextDayPhase(store_->DayPhase()));
    }
    std::printf("a save takes %lld us; killed saves left the first village %d times, the second %d times\n",
                static_cast<long long>(saveMicros), sawA, sawB);
    // Temporary files a killed save left behind are no profiles.
    ASSERT_EQ(TProfile::LoadProfiles(), 1);
    EXPECT_EQ(gProfileList.Count(), 1u);
}

TEST_F(CrashSafety, AFullDiskFailsTheSaveAndLeavesTheOldFile) {
    const TBytes old = SavedBytes(FixtureVillage(kNow));
    store_->village = LargeVillage(250, 2);
    int saved;
    {
        TFileSizeLimit limit(4096);
        saved = anna_->Save();
    }
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(FileBytes(anna_->path), old);
}

TEST_F(CrashSafety, AFullDiskLeavesTheOldScoresAndRecords) {
    gPlayer->Profile = anna_;
    ASSERT_EQ(SubmitScore(), 1);
    const TBytes oldScores = FileBytes(ScoresFilePath()), oldRecords = FileBytes(RecordsFilePath());
    for (auto& rank : gScoreTable) rank[0][0] = std::string(1000, 'n');
    for (int level = 1; level <= 200; ++level) TLevelRecord::GetRecord(level, 0)->name[0] = std::string(200, 'r');
    int scores, records;
    {
        TFileSizeLimit limit(1024);
        scores = TScores::WriteScores();
        records = TLevelRecord::Save();
    }
    EXPECT_EQ(scores, 0);
    EXPECT_EQ(records, 0);
    EXPECT_EQ(FileBytes(ScoresFilePath()), oldScores);
    EXPECT_EQ(FileBytes(RecordsFilePath()), oldRecords);
}

}  // namespace
