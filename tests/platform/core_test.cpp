#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "support/file_size_limit.h"
#include "support/test_env.h"
#include "platform/system.h"

TEST(Random, RandHitsBothBoundsAndNothingOutside) {
    SeedTestRandom(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Rand(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Rand(5, 5), 5);
    int swapped = Rand(4, 2);
    EXPECT_TRUE(swapped >= 2 && swapped <= 4);
    for (int i = 0; i < 1000; ++i) {
        double f = Rnd(1.5, 2.5);
        ASSERT_GE(f, 1.5);
        ASSERT_LT(f, 2.5);
    }
}

TEST(Random, SameSeedSameSequence) {
    SeedRnd(99);
    int a = Rand(0, 1000000), b = Rand(0, 1000000);
    SeedRnd(99);
    EXPECT_EQ(Rand(0, 1000000), a);
    EXPECT_EQ(Rand(0, 1000000), b);
}

TEST(Clock, WaitTimerPaces18MillisecondsAt55Hertz) {
    TFakeClockScope clock;
    auto timer = CreateTimer(55);
    EXPECT_EQ(timer->PeriodMillis(), 18);
    uint32_t start = CurrentMillis();
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(WaitTimer(*timer), 1);
        EXPECT_EQ(CurrentMillis() - start, uint32_t(18 * frame));
    }
    // A frame that overran by two periods reports the ticks it missed.
    clock->Advance(40);
    EXPECT_EQ(WaitTimer(*timer), 2);
    // The next tick still falls on the old grid: 18 * 8 from the start.
    EXPECT_EQ(WaitTimer(*timer), 1);
    EXPECT_EQ(CurrentMillis() - start, uint32_t(18 * 8));
}

TEST(Clock, WaitTimerStartsAfreshAfterALongStall) {
    TFakeClockScope clock;
    auto timer = CreateTimer(55);
    clock->Advance(5005);  // loading, or a window being dragged
    EXPECT_EQ(WaitTimer(*timer), 278);
    uint32_t resumed = CurrentMillis();
    // Paced from the moment it resumed, not caught up with a burst of frames.
    EXPECT_EQ(WaitTimer(*timer), 1);
    EXPECT_EQ(CurrentMillis() - resumed, 18u);
    EXPECT_EQ(WaitTimer(*timer), 1);
    EXPECT_EQ(CurrentMillis() - resumed, 36u);
}

TEST(Clock, RealClockNeverStartsAtZero) { EXPECT_GE(CurrentMillis(), 1000000u); }

TEST(Files, PathHelpers) {
    EXPECT_EQ(StripDir("data/img/box.png"), "box.png");
    EXPECT_EQ(StripExt("data/img/box.png"), "data/img/box");
    EXPECT_EQ(StripExt("data.d/readme"), "data.d/readme");
    EXPECT_EQ(ExtractDir("data/img/box.png"), "data/img");
    EXPECT_EQ(ExtractDir("box.png"), "");
    EXPECT_EQ(ExtractExt("data/img/box.png"), "png");
    EXPECT_EQ(ExtractExt("data.d/readme"), "");
}

TEST(Files, TypesSizesFoldersAndCopies) {
    TTempDir dir;
    EXPECT_EQ(FileType(dir.Path()), FILETYPE_DIR);
    EXPECT_EQ(FileType(dir.File("none")), FILETYPE_NONE);
    ASSERT_TRUE(CreateDir(dir.File("a/b/c"), true));
    EXPECT_EQ(FileType(dir.File("a/b/c")), FILETYPE_DIR);
    ASSERT_TRUE(WriteFileAtomic(dir.File("a/f.txt"), [](TStream& s) { WriteString(s, "hello"); }));
    EXPECT_EQ(FileType(dir.File("a/f.txt")), FILETYPE_FILE);
    EXPECT_EQ(FileSize(dir.File("a/f.txt")), 5);
    ASSERT_TRUE(CopyFile(dir.File("a/f.txt"), dir.File("g.txt")));
    EXPECT_EQ(FileSize(dir.File("g.txt")), 5);
    EXPECT_EQ(LoadDir(dir.File("a")), (std::vector<std::string>{"b", "f.txt"}));
}

TEST(Files, AtomicWriterLeavesTheOldFileWholeWhenAWriteFails) {
    TTempDir dir;
    std::string path = dir.File("save.dat");
    ASSERT_TRUE(WriteFileAtomic(path, [](TStream& s) { WriteString(s, "old contents"); }));
    bool ok = WriteFileAtomic(path, [](TStream& s) {
        WriteString(s, "new");
        throw TStreamError("disk full");
    });
    EXPECT_FALSE(ok);
    auto in = ReadStream(path);
    ASSERT_TRUE(in);
    EXPECT_EQ(ReadLine(*in), "old contents");
    EXPECT_EQ(LoadDir(dir.Path()), (std::vector<std::string>{"save.dat"}));  // no temporary left
    // A folder that does not exist fails cleanly too.
    EXPECT_FALSE(WriteFileAtomic(dir.File("nope/x.dat"), [](TStream& s) { WriteString(s, "x"); }));
}

TEST(Files, UserFolderFollowsLumoHome) {
    TTempHome home;
    EXPECT_EQ(UserDataFolder(), home.Path());
}

// A named pipe or a folder put where a file is expected is refused at once:
// reading it would block the game or read nothing.
TEST(Files, OnlyRegularFilesAreOpened) {
    TTempDir dir;
    ASSERT_EQ(mkfifo(dir.File("options.dat").c_str(), 0644), 0);
    CreateDir(dir.File("folder"));
    for (const char* name : {"options.dat", "folder"}) {
        EXPECT_FALSE(ReadStream(dir.File(name))) << name;
        EXPECT_FALSE(OpenStream(dir.File(name), true, true)) << name;
    }
    EXPECT_FALSE(WriteStream(dir.File("options.dat")));  // no reader: refused, not waited for
}

// In the player's folder a file is never opened through a symbolic link, so
// writing it cannot truncate the link's target; elsewhere links are followed.
TEST(Files, LinksInTheUserFolderAreNotFollowed) {
    TTempHome home;
    TTempDir elsewhere;
    const std::string target = elsewhere.File("precious.txt");
    ASSERT_TRUE(WriteFileAtomic(target, [](TStream& s) { WriteString(s, "keep me"); }));
    ASSERT_EQ(symlink(target.c_str(), JoinPath(home.Path(), "log.xml").c_str()), 0);
    EXPECT_FALSE(WriteStream(JoinPath(home.Path(), "log.xml")));
    EXPECT_FALSE(ReadStream(JoinPath(home.Path(), "log.xml")));
    EXPECT_EQ(FileSize(target), 7);
    ASSERT_EQ(symlink(target.c_str(), elsewhere.File("link.txt").c_str()), 0);
    TStreamPtr viaLink = ReadStream(elsewhere.File("link.txt"));
    ASSERT_TRUE(viaLink);
    EXPECT_EQ(ReadLine(*viaLink), "keep me");
    EXPECT_TRUE(InUserDataFolder(JoinPath(home.Path(), "data/options.dat")));
    EXPECT_FALSE(InUserDataFolder(home.Path() + "x/options.dat"));
}

// The temporary files of saves cut short are removed; nothing else is.
TEST(Files, InterruptedSavesAreRemoved) {
    TTempDir dir;
    for (const char* name : {".options.dat.tmpA1b2C3", ".scores.dat.tmpxyzXYZ", "options.dat", ".tmpabcdef",
                             "notes.tmp123456", ".options.dat.tmpshort"})
        ASSERT_TRUE(WriteFileAtomic(dir.File(name), [](TStream& s) { WriteString(s, "x"); })) << name;
    CreateDir(dir.File(".folder.dat.tmpQWERTY"));
    EXPECT_EQ(RemoveInterruptedSaves(dir.Path()), 2);
    EXPECT_EQ(LoadDir(dir.Path()), (std::vector<std::string>{".folder.dat.tmpQWERTY", ".options.dat.tmpshort",
                                                             ".tmpabcdef", "notes.tmp123456", "options.dat"}));
}

// A full disk (a file size limit, its signal ignored): the write fails, the
// old file stays whole and no temporary file is left.
TEST(Files, AFullDiskKeepsTheOldFile) {
    TTempDir dir;
    const std::string path = dir.File("options.dat");
    ASSERT_TRUE(WriteFileAtomic(path, [](TStream& s) { WriteString(s, "old"); }));
    TFileSizeLimit full(16);
    const bool ok = WriteFileAtomic(path, [](TStream& s) { WriteString(s, std::string(100, 'n')); });
    const int why = errno;
    full.Lift();
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, EFBIG) << "the file system's refusal is told, not taken for the content's";
    EXPECT_EQ(FileSize(path), 3);
    EXPECT_EQ(LoadDir(dir.Path()), (std::vector<std::string>{"options.dat"}));
}

TEST(System, EnvironmentDateAndTime) {
    setenv("LUMO_TEST_VALUE", "abc", 1);
    EXPECT_EQ(GetEnvString("LUMO_TEST_VALUE"), "abc");
    EXPECT_EQ(GetEnvString("LUMO_TEST_UNSET_VALUE"), "");
    // "14 Dec 2026" and "21:05:09", the local date and time of now.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%d %b %Y", &local);  // month names of the C locale
    EXPECT_EQ(CurrentDate(), date);
    const std::string time = CurrentTime();
    ASSERT_EQ(time.size(), 8u);
    int h = -1, m = -1, s = -1;
    ASSERT_EQ(std::sscanf(time.c_str(), "%2d:%2d:%2d", &h, &m, &s), 3) << time;
    const int seconds = h * 3600 + m * 60 + s;
    const int expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    EXPECT_LE((seconds - expected + 86400) % 86400, 2) << time;
    EXPECT_TRUE(DialogsSuppressed());
    Notify("headless notices go to the error stream");
}
