#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
    }).ok;
    EXPECT_FALSE(ok);
    auto in = ReadStream(path);
    ASSERT_TRUE(in);
    EXPECT_EQ(ReadLine(*in), "old contents");
    EXPECT_EQ(LoadDir(dir.Path()), (std::vector<std::string>{"save.dat"}));  // no temporary left
    // A folder that does not exist fails cleanly too, and says so.
    const TFileWrite nowhere = WriteFileAtomic(dir.File("nope/x.dat"), [](TStream& s) { WriteString(s, "x"); });
    EXPECT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error, ENOENT);
}

// Asked not to replace, the writer leaves a file (or a link) already there
// as it was and says EEXIST; a free name is written as usual.
TEST(Files, AWriteThatMayNotReplaceLeavesWhatIsThere) {
    TTempDir dir;
    ASSERT_TRUE(WriteFileAtomic(dir.File("a.bad"), [](TStream& s) { WriteString(s, "first"); }));
    ASSERT_EQ(symlink("nowhere", dir.File("b.bad").c_str()), 0);
    for (const char* name : {"a.bad", "b.bad"}) {
        const TFileWrite w = WriteFileAtomic(dir.File(name), [](TStream& s) { WriteString(s, "second"); }, false);
        EXPECT_FALSE(w) << name;
        EXPECT_EQ(w.error, EEXIST) << name;
    }
    EXPECT_TRUE(WriteFileAtomic(dir.File("c.bad"), [](TStream& s) { WriteString(s, "third"); }, false));
    EXPECT_EQ(FileSize(dir.File("a.bad")), 5);
    EXPECT_TRUE(IsSymbolicLink(dir.File("b.bad")));
    EXPECT_EQ(LoadDir(dir.Path()), (std::vector<std::string>{"a.bad", "b.bad", "c.bad"}));
    EXPECT_FALSE(RenameFileNoReplace(dir.File("c.bad"), dir.File("a.bad")));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(FileSize(dir.File("a.bad")), 5);
}

// A folder of the per-user folder planted as a link to another folder: no
// file behind it is opened, written, made, renamed or deleted, and no
// unfinished save there is removed.
TEST(Files, NothingIsDoneThroughALinkedFolderInTheUserFolder) {
    TTempHome home;
    TTempDir elsewhere;
    for (const char* name : {"log.xml", "options.dat", ".scores.dat.tmpA1b2C3"})
        ASSERT_TRUE(WriteFileAtomic(elsewhere.File(name), [](TStream& s) { WriteString(s, "keep"); })) << name;
    const std::vector<std::string> before = LoadDir(elsewhere.Path());
    const std::string data = JoinPath(home.Path(), "data");
    ASSERT_EQ(symlink(elsewhere.Path().c_str(), data.c_str()), 0);

    EXPECT_TRUE(ThroughUserFolderLink(data + "/log.xml"));
    EXPECT_FALSE(ThroughUserFolderLink(data));  // the link itself
    EXPECT_FALSE(ThroughUserFolderLink(elsewhere.File("log.xml")));
    EXPECT_FALSE(WriteStream(data + "/log.xml"));
    EXPECT_FALSE(ReadStream(data + "/options.dat"));
    const TFileWrite w = WriteFileAtomic(data + "/scores.dat", [](TStream& s) { WriteString(s, "x"); });
    EXPECT_FALSE(w);
    EXPECT_EQ(w.error, ELOOP);
    EXPECT_FALSE(CreateDir(data + "/sub", true));
    EXPECT_FALSE(DeleteFile(data + "/options.dat"));
    EXPECT_FALSE(RenameFile(data + "/options.dat", data + "/options.old"));
    EXPECT_FALSE(RenameFileNoReplace(data + "/options.dat", JoinPath(home.Path(), "options.dat")));
    EXPECT_EQ(RemoveInterruptedSaves(data), 0);
    EXPECT_EQ(RemoveInterruptedSaves(data + "/"), 0);

    EXPECT_EQ(LoadDir(elsewhere.Path()), before);
    for (const std::string& name : before) EXPECT_EQ(FileSize(elsewhere.File(name)), 4) << name;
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
    const TFileWrite written = WriteFileAtomic(path, [](TStream& s) { WriteString(s, std::string(100, 'n')); });
    full.Lift();
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error, EFBIG);
    EXPECT_EQ(FileSize(path), 3);
    EXPECT_EQ(LoadDir(dir.Path()), (std::vector<std::string>{"options.dat"}));
}

// A system message box is as wide as its longest line: notices are broken
// into lines that fit the game's window, a long path after a '/'.
TEST(System, NoticesAreWrappedToLinesThatFitTheWindow) {
    const struct {
        std::string text;
        int columns;
        std::string wrapped;
    } cases[] = {
        {"short", 10, "short"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"kept\nbreaks  and  blanks", 20, "kept\nbreaks and blanks"},
        {"in /home/someone/.local/share/lumo now", 12, "in\n/home/\nsomeone/\n.local/\nshare/lumo\nnow"},
        {"abcdefghij", 4, "abcd\nefgh\nij"},
        {"caf\xC3\xA9s caf\xC3\xA9s", 5, "caf\xC3\xA9s\ncaf\xC3\xA9s"},  // letters, not bytes
    };
    for (const auto& c : cases) EXPECT_EQ(WrapNoticeText(c.text, c.columns), c.wrapped) << c.text;
    const std::string told =
        WrapNoticeText("The progress of WWWWWWWW could not be saved: the folder "
                       "/home/a-rather-long-user-name/.local/share/lumo/ is read-only. The last saved "
                       "progress is kept.");
    for (size_t at = 0, end; at <= told.size(); at = end + 1) {
        end = std::min(told.find('\n', at), told.size());
        EXPECT_LE(static_cast<int>(end - at), kNoticeColumns) << told;
    }
}

// What goes to the terminal: every control character, DEL, the C1 controls
// and bytes that are no UTF-8 written out; letters of any script stay.
TEST(System, TerminalTextWritesOutWhatWouldDriveTheTerminal) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain name 1.dat", "plain name 1.dat"},
        {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {"a\nb\tc\rd\x7f", "a\\x0ab\\x09c\\x0dd\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},            // CSI as a C1 control
        {"\x9b" "31m", "\\x9b31m"},                        // the same byte alone: no UTF-8
        {"\xc0\xaf \xed\xa0\x80 \xe2\x82", "\\xc0\\xaf \\xed\\xa0\\x80 \\xe2\\x82"},  // overlong, surrogate, cut short
        {"\xc2\xa0", "\xc2\xa0"},                          // the first character past the C1 controls
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalText(c.text), c.shown) << c.text;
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
