// Save files and profiles: the layout byte for byte, the resume rules, the
// profile folder, and damaged files that never stop the game nor lose data.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "app/app_reset.h"
#include "framework/text/log.h"
#include "frontend/players/dialog_parts.h"
#include "platform/files.h"
#include "shell/app/data_folder.h"
#include "shell/text/language.h"
#include "support/persistence_fixture.h"
#include "support/test_env.h"
#include "support/game_village.h"

namespace {

constexpr int kSaveTime = 50000;

TBytes Cut(const TBytes& bytes, size_t n) { return TBytes(bytes.begin(), bytes.begin() + n); }

std::string LogText() {
    LogClose();
    const TBytes log = FileBytes(DataFolder() + "log.xml");
    return std::string(log.begin(), log.end());
}

TSaveFile Decoded(const TBytes& bytes) {
    TSaveFile file;
    DecodeSaveFile(bytes, "ver. 1.32", file);
    return file;
}

// A save file with the given head and the fixture's data part.
TBytes SaveWithHead(const std::string& version, const std::string& name) {
    TSaveFile file = Decoded(SaveFixture("golden.dat"));
    file.head.version = version;
    file.head.name = name;
    return EncodeSaveFile(file);
}

bool XmlCharRef(long cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
           (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Reads the log back as a strict XML reader would: processing instructions,
// then one root element whose tags close in order, and between them only
// printable ASCII, tab and line ends, the five named references and numeric
// references to characters XML allows. "" when it is well-formed, else where
// it is not.
std::string LogFault(const std::string& text) {
    std::vector<std::string> open;
    int roots = 0;
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c == '<') {
            const size_t end = text.find('>', at);
            if (end == std::string::npos) return "an unclosed tag at " + std::to_string(at);
            const std::string tag = text.substr(at + 1, end - at - 1);
            at = end + 1;
            if (tag.size() >= 2 && tag.front() == '?' && tag.back() == '?') continue;
            const bool closing = !tag.empty() && tag[0] == '/';
            const std::string name = closing ? tag.substr(1) : tag;
            if (name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                return "a bad tag <" + tag + ">";
            if (!closing) {
                if (open.empty() && ++roots > 1) return "a second root";
                open.push_back(name);
            } else if (open.empty() || open.back() != name) {
                return "</" + name + "> closes nothing open";
            } else {
                open.pop_back();
            }
        } else if (c == '&') {
            const size_t end = text.find(';', at);
            const std::string ref = end == std::string::npos ? "" : text.substr(at + 1, end - at - 1);
            const bool named = ref == "amp" || ref == "lt" || ref == "gt" || ref == "quot" || ref == "apos";
            const bool number = ref.size() > 1 && ref[0] == '#' &&
                                ref.find_first_not_of("0123456789", 1) == std::string::npos && ref.size() < 9 &&
                                XmlCharRef(std::stol(ref.substr(1)));
            if (!named && !number) return "a bad reference &" + ref + ";";
            at = end + 1;
        } else if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c >= 0x7F) {
            return "the byte " + std::to_string(c) + " at " + std::to_string(at);
        } else {
            ++at;
        }
    }
    if (!open.empty()) return "<" + open.back() + "> never closed";
    return roots == 1 ? "" : "no root";
}

class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPersistenceGlobals();
        store_ = StartFixtureGame(kSaveTime);
        folder_ = home_.Path();
    }
    void TearDown() override {
        LogClose();
        ResetPersistenceGlobals();
        gGame = nullptr;
        gVillage = nullptr;
        gPlayer = nullptr;
    }
    std::string File(const std::string& name) const { return home_.File(name); }

    TTempHome home_;
    std::string folder_;
    std::shared_ptr<TMemoryVillageStore> store_;
};

TEST_F(SaveFiles, TheFixtureVillageSavesToTheGoldenBytesAndLoadsBackToTheSameState) {
    TProfilePtr anna = FixtureProfile(folder_);
    ASSERT_EQ(anna->Save(), 1);
    ASSERT_EQ(FileBytes(anna->path), SaveFixture("golden.dat"));
    const TSaveHeader saved = anna->data->Header();
    EXPECT_EQ(saved.Stage, 11);
    EXPECT_EQ(saved.DayTime, 3);

    // Everything the game holds goes; then the village resumes 40 s later.
    anna->data->EraseData();
    gGame->GameMode = 0;
    EXPECT_TRUE(store_->village.villagers.empty());
    const int later = kSaveTime + 40000;
    gTime = later;
    ASSERT_EQ(anna->LoadData(), 1);

    EXPECT_EQ(store_->village, FixtureVillage(later)) << "ids, homes, occupants and times relative to the clock";
    EXPECT_EQ(store_->dayPhase, 3) << "the village advances it to 4 when it resumes";
    EXPECT_EQ(anna->data->Header(), saved);
    EXPECT_EQ(gPlayer->scores, 123456);
    EXPECT_EQ(gPlayer->money, 789);
    EXPECT_EQ(gGame->GameMode, 1);
    const TTrophyPtr stone1 = TTrophy::Get("stone_01"), stone2 = TTrophy::Get("stone_02");
    EXPECT_TRUE(TTrophy::Get("key")->enabled && TTrophy::Get("clover")->enabled && stone1->enabled);
    EXPECT_FALSE(TTrophy::Get("message")->enabled);
    EXPECT_EQ(stone1->hide, 1);
    EXPECT_EQ(stone2->hide, 0);
    // Three villagers, but the parasite holds ID 15: the next newcomer gets 16.
    EXPECT_EQ(store_->creatureIdCounter, 15);
}

// A stage begins and saves; the program ends; the next run starts from
// nothing, loads the profiles and resumes the saved stage.
TEST_F(SaveFiles, TheVillageResumesFromItsSaveAfterEveryGlobalIsReset) {
    TProfilePtr anna = FixtureProfile(folder_);
    anna->path = ProfileFolder() + "Anna.dat";
    gProfileList.AddLast(anna);
    gPlayer->Profile = anna;
    ASSERT_EQ(anna->SetUser(), 1);
    store_ = StartFixtureGame(kSaveTime);
    ASSERT_EQ(anna->Save(), 1);

    ResetAllGlobals();
    const int nextRun = 1000000;
    gPlayer = std::make_shared<TPlayer>();
    gGame = std::make_shared<TGame>();
    MakeGameVillage();
    gVillageType = 0;
    gTime = nextRun;
    store_ = InstallFixtureStore();  // the village's building list
    TTrophy::LoadTrophies();         // the trophy room, added at start-up
    ASSERT_EQ(TProfile::LoadProfiles(), 1);
    ASSERT_TRUE(gPlayer->Profile);
    EXPECT_EQ(gPlayer->Profile->name, "Anna");
    EXPECT_EQ(gVillageType, 1);
    ASSERT_EQ(gPlayer->Profile->LoadData(), 1);
    EXPECT_EQ(store_->village, FixtureVillage(nextRun));
    EXPECT_EQ(gPlayer->money, 789);
    EXPECT_EQ(gPlayer->scores, 123456);
    EXPECT_EQ(TTrophy::Get("stone_02")->enabled, 1);
    EXPECT_EQ(TTrophy::Get("stone_01")->hide, 1);
}

TEST_F(SaveFiles, TheDayPhaseIsStoredOneBackAndTheResumeBringsItForward) {
    const int stored[] = {6, 1, 2, 3, 4, 5};
    TProfilePtr anna = FixtureProfile(folder_);
    for (int phase = 1; phase <= 6; ++phase) {
        SCOPED_TRACE(phase);
        store_->dayPhase = phase;
        ASSERT_EQ(anna->Save(), 1);
        EXPECT_EQ(Decoded(FileBytes(anna->path)).header.DayTime, stored[phase - 1]);
        store_->dayPhase = 1;
        ASSERT_EQ(anna->LoadData(), 1);
        EXPECT_EQ(NextDayPhase(store_->DayPhase()), phase);
    }
}

TEST_F(SaveFiles, ANewProfileIsSavedWithTheHeaderOfANewGame) {
    TProfilePtr mira = TProfile::Create("Mira", 1);
    ASSERT_TRUE(mira);
    EXPECT_EQ(mira->path, ProfileFolder() + "Mira.dat");
    EXPECT_EQ(gProfileList.Last(), mira);
    EXPECT_EQ(gPlayer->Profile, nullptr) << "Create does not make the profile current";
    const TSaveFile file = Decoded(FileBytes(mira->path));
    ASSERT_TRUE(file.head.hasData);
    EXPECT_EQ(file.head.name, "Mira");
    TSaveHeader expected;
    expected.GameMode = gGame->GameMode;
    expected.Stage = 1;
    expected.Level = 1;
    expected.Island = 1;
    expected.DayTime = StoredDayTime(store_->DayPhase());
    expected.Skips = 3;
    EXPECT_EQ(file.header, expected);
    EXPECT_EQ(mira->data->Header(), expected);
    EXPECT_TRUE(file.village.villagers.empty() && file.village.buildings.empty());
    EXPECT_EQ(file.village.trophies.size(), 12u);
}

TEST_F(SaveFiles, OnlyNamesOfOneToEightLettersAndDigitsBecomeFiles) {
    for (const char* name : {"", "Anna_1", "NineChars", "../evil", "a b", "Zo\xC3\xAB", "x.dat", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TProfile::Create(name, 1), nullptr);
    }
    for (const std::string& entry : LoadDir(folder_)) EXPECT_NE(ExtractExt(entry), "dat") << entry;
    for (const char* name : {"A", "abcdEF12", "007"}) EXPECT_NE(TProfile::Create(name, 0), nullptr) << name;
}

// A saved name the name box could not have made (control characters, a byte
// that is no text) gives way to the file's name, filtered by the name box's
// rule; the save is kept, and the log that tells of it stays well-formed.
TEST_F(SaveFiles, ASavedNameTheNameBoxCouldNotMakeGivesWayToTheFileName) {
    const std::string odd("Ra\0\r\xff", 5);
    const struct {
        const char* file;
        std::string stored;
        const char* player;  // "" no profile
    } cases[] = {
        {"Mira.dat", odd, "Mira"},
        {"Bo\rb!.dat", odd, "Bob"},
        {"Long_Name_99.dat", "\x01", "LongName"},
        {"\x01.dat", std::string(1, '\0'), ""},
    };
    for (const auto& c : cases) PutFile(File(c.file), SaveWithHead("ver. 1.32", c.stored));
    LogOpen();
    TProfile::LoadProfiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        const TProfilePtr p = *c.player ? TProfile::SearchByName(c.player) : nullptr;
        if (*c.player) {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->path, File(c.file));
            EXPECT_EQ(p->data->Level, 21) << "the save's progress is kept";
        }
        EXPECT_EQ(FileBytes(File(c.file)), SaveWithHead("ver. 1.32", c.stored)) << "the file is left as it was";
    }
    EXPECT_EQ(gProfileList.Count(), 3);
    const std::string log = LogText();
    EXPECT_EQ(LogFault(log), "") << log;
    EXPECT_NE(log.find("Mira.dat holds the name &quot;Ra&#65533;&#13;&#255;&quot;"), std::string::npos) << log;
    EXPECT_NE(log.find("gives no player name"), std::string::npos) << log;
}

TEST_F(SaveFiles, ASaveDuringALevelFromLevelSelectLeavesTheFileAsItWas) {
    TProfilePtr anna = FixtureProfile(folder_);
    ASSERT_EQ(anna->Save(), 1);
    const TBytes before = FileBytes(anna->path);
    gGame->CustomLevel = 1;
    gGame->Level = 40;
    gPlayer->scores = 1;
    store_->village.villagers.clear();
    EXPECT_EQ(anna->Save(), 1);
    EXPECT_EQ(FileBytes(anna->path), before);
}

// A save the file system refuses (here its folder was deleted while the game
// ran) is told to the player in the words of the game's text table,
// headless on stderr, since the log may lie in that same folder.
TEST_F(SaveFiles, ASaveThatCannotBeWrittenIsToldToThePlayer) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    LoadLanguageTexts();
    ChangeDir(previous);
    const std::string gone = folder_ + "/gone";
    ASSERT_TRUE(CreateDir(gone));
    TProfilePtr anna = FixtureProfile(gone);
    ASSERT_EQ(anna->Save(), 1);
    ASSERT_EQ(std::filesystem::remove_all(gone), 1u + 1u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(anna->Save(), 0);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("The progress of Anna could not be saved: the folder " + gone + " is gone."),
              std::string::npos)
        << told;
}

// A new player's name over a damaged save, when no copy of it can be kept:
// every one of the 99 names a copy may take holds another file, or the copy
// cannot be written (here the file size limit stops the write, which holds
// even for root). The name is refused with the reason, and every file stays
// as it was; a copy already holding the same bytes gives the name back.
TEST_F(SaveFiles, ANameOverADamagedSaveThatCannotBeKeptIsRefusedWithTheReason) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    LoadLanguageTexts();
    ChangeDir(previous);
    const TBytes golden = SaveFixture("golden.dat");
    const TBytes cut = Cut(golden, golden.size() / 2);
    TBytes tooLong = golden;
    tooLong.resize(kMaxSaveFileSize + 1, 0xEE);
    const std::string bob = File("Bob.dat");
    const auto copy = [&](int n) { return bob + ".bad" + (n > 1 ? std::to_string(n) : ""); };
    const auto copyBytes = [](int n) { return TBytes{static_cast<uint8_t>(n), 7}; };
    enum { kFull, kOldestSame, kUnwritable };
    const struct {
        const char* what;
        int way;
        bool tooLong;  // a file too long to be read, moved aside whole
    } cases[] = {{"99 other copies", kFull, false},
                 {"the oldest copy the same bytes", kOldestSame, false},
                 {"a copy that cannot be written", kUnwritable, false},
                 {"too long, 99 other copies", kFull, true},
                 {"too long, the oldest copy the same bytes", kOldestSame, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TBytes& damaged = c.tooLong ? tooLong : cut;
        for (int n = 1; n <= 99; ++n) DeleteFile(copy(n));
        PutFile(bob, damaged);
        if (c.way != kUnwritable)
            for (int n = 1; n <= 99; ++n) PutFile(copy(n), n == 1 && c.way == kOldestSame ? damaged : copyBytes(n));
        TNameClaim claim;
        if (c.way == kUnwritable) {
            rlimit old{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            rlimit small = old;
            small.rlim_cur = damaged.size() / 2;
            void (*oldSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            claim = TProfile::ClaimName("Bob");
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldSignal);
        } else {
            claim = TProfile::ClaimName("Bob");
        }
        if (c.way == kOldestSame) {
            EXPECT_TRUE(claim.free);
            EXPECT_EQ(claim.keptAs, "Bob.dat.bad");
            EXPECT_EQ(FileType(bob), FILETYPE_NONE);
            EXPECT_EQ(FileBytes(copy(1)), damaged);
        } else {
            EXPECT_FALSE(claim.free);
            EXPECT_EQ(FileBytes(bob), damaged) << "the damaged save stays";
            const std::string told = NameRefusalText("Bob", claim);
            const char* full = "The name Bob holds a damaged save, and its folder is full of kept copies.";
            const char* failed = "The name Bob holds a damaged save that cannot be kept aside: the computer refused "
                                 "to write it.";
            EXPECT_EQ(told, c.way == kFull ? full : failed);
        }
        for (int n = c.way == kOldestSame ? 2 : 1; n <= 99 && c.way != kUnwritable; ++n)
            ASSERT_EQ(FileBytes(copy(n)), copyBytes(n)) << "copy " << n << " is never lost";
        if (c.way == kUnwritable) {
            EXPECT_EQ(FileType(copy(1)), FILETYPE_NONE) << "no copy cut short";
        }
    }
}

TEST_F(SaveFiles, GameCompletedSurvivesANewGame) {
    TGameData data;
    data.GameCompleted = 1;
    data.Level = 50;
    data.Skips = 0;
    data.EraseData();
    EXPECT_EQ(data.GameCompleted, 1);
    EXPECT_EQ(data.Level, 0);
    EXPECT_EQ(data.Skips, 3);
    EXPECT_EQ(gGame->Level, 1);
}

// The notes' folder: Foo.dat storing Bar, anna.dat, x.DAT, an empty z.dat,
// user.dat naming ANNA; and on Linux also Anna.dat beside anna.dat, and a
// folder d.dat.
TEST_F(SaveFiles, LoadProfilesReadsRegularDatFilesInSortedOrder) {
    PutFile(File("Foo.dat"), SaveWithHead("ver. 1.32", "Bar"));
    PutFile(File("Anna.dat"), SaveWithHead("ver. 1.32", "Anna"));
    const TBytes lowerAnna = SaveWithHead("ver. 1.32", "anna");
    PutFile(File("anna.dat"), lowerAnna);
    PutFile(File("x.DAT"), SaveWithHead("ver. 1.32", "X"));
    PutFile(File("z.dat"), {});
    ASSERT_TRUE(CreateDir(File("d.dat")));
    PutFile(DataFolder() + "user.dat", {4, 'A', 'N', 'N', 'A'});
    LogOpen();

    ASSERT_EQ(TProfile::LoadProfiles(), 1);
    std::vector<std::string> names, paths;
    for (const TProfilePtr& p : gProfileList) {
        names.push_back(p->name);
        paths.push_back(StripDir(p->path));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Anna", "Bar"}));
    EXPECT_EQ(paths, (std::vector<std::string>{"Anna.dat", "Foo.dat"}));
    ASSERT_TRUE(gPlayer->Profile);
    EXPECT_EQ(gPlayer->Profile->path, File("Anna.dat")) << "user.dat's ANNA is the first Anna";
    EXPECT_EQ(gPlayer->Profile->data->Stage, 11);
    EXPECT_EQ(TProfile::SearchByName("bar")->data->Level, 21);
    // The empty file is no save: no player, the file left and kept beside.
    EXPECT_EQ(FileBytes(File("z.dat")), TBytes{});
    EXPECT_EQ(FileType(File("z.dat.bad")), FILETYPE_FILE);

    // Bar saves back to the file it came from.
    EXPECT_EQ(TProfile::SearchByName("Bar")->Save(), 1);
    EXPECT_EQ(FileType(File("Bar.dat")), FILETYPE_NONE);
    EXPECT_EQ(Decoded(FileBytes(File("Foo.dat"))).head.name, "Bar");
    EXPECT_EQ(FileBytes(File("anna.dat")), lowerAnna) << "the clashing file is left alone";
    const std::string log = LogText();
    EXPECT_NE(log.find("anna.dat holds the player anna, who is already"), std::string::npos);
    EXPECT_NE(log.find("d.dat is not a plain file"), std::string::npos);
}

TEST_F(SaveFiles, WithoutAUserFileTheLastProfileIsCurrent) {
    PutFile(File("Bea.dat"), SaveWithHead("ver. 1.32", "Bea"));
    PutFile(File("Cid.dat"), SaveWithHead("ver. 1.32", "Cid"));
    PutFile(DataFolder() + "user.dat", {9, 'N', 'o'});  // damaged
    ASSERT_EQ(TProfile::LoadProfiles(), 1);
    EXPECT_EQ(gPlayer->Profile->name, "Cid");
    EXPECT_EQ(FileType(DataFolder() + "user.dat.bad"), FILETYPE_FILE);
}

TEST_F(SaveFiles, RemoveDeletesOnlyTheProfilesOwnFile) {
    PutFile(File("Foo.dat"), SaveWithHead("ver. 1.32", "Bar"));
    PutFile(File("bar.dat"), SaveWithHead("ver. 1.32", "Other"));
    PutFile(File("Cid.dat"), SaveWithHead("ver. 1.32", "Cid"));
    ASSERT_EQ(TProfile::LoadProfiles(), 1);
    ASSERT_EQ(gProfileList.Count(), 3u);
    const TProfilePtr bar = TProfile::SearchByName("Bar");
    gPlayer->Profile = TProfile::SearchByName("Cid");
    EXPECT_EQ(bar->Remove(), 1);
    EXPECT_EQ(FileType(File("Foo.dat")), FILETYPE_NONE);
    EXPECT_EQ(FileType(File("bar.dat")), FILETYPE_FILE) << "another player's save";
    EXPECT_EQ(gProfileList.Count(), 2u);
    EXPECT_EQ(gPlayer->Profile, gProfileList.Last()) << "the last one becomes current";

    // Removing the only profile leaves the current profile as it was.
    gProfileList.Clear();
    gProfileList.AddLast(bar);
    gPlayer->Profile = bar;
    PutFile(File("Foo.dat"), SaveWithHead("ver. 1.32", "Bar"));
    EXPECT_EQ(bar->Remove(), 1);
    EXPECT_TRUE(gProfileList.IsEmpty());
    EXPECT_EQ(gPlayer->Profile, bar);
}

TEST_F(SaveFiles, EveryTruncationLoadsWithoutACrashAndKeepsTheFileBeside) {
    const TBytes golden = SaveFixture("golden.dat");
    LogOpen();
    for (size_t n = 0; n < golden.size(); ++n) {
        SCOPED_TRACE(n);
        const TBytes cut = Cut(golden, n);
        ResetPersistenceGlobals();
        store_ = StartFixtureGame(kSaveTime);
        DeleteFile(File("Anna.dat.bad"));  // the last cut's copy: each cut is kept on its own
        PutFile(File("Anna.dat"), cut);
        ASSERT_EQ(TProfile::LoadProfiles(), 1);
        EXPECT_EQ(gProfileList.Count(), 0u) << "a damaged save is no player";
        EXPECT_EQ(gPlayer->Profile, nullptr);
        EXPECT_EQ(FileBytes(File("Anna.dat.bad")), cut);
        EXPECT_EQ(FileBytes(File("Anna.dat")), cut) << "nothing overwrote the file";
    }
    EXPECT_NE(LogText().find("Anna.dat is damaged"), std::string::npos);
}

// Twenty players' saves as long as a save may be (a whole save, its village
// followed by zeros the reader never reaches; sparse, so they cost the disk
// nothing): the list reads each one's head and header, a bounded read, and
// only the save of the player who plays now whole.
TEST_F(SaveFiles, TheListReadsEachSavesHeaderAndOnlyThePlayersSaveWhole) {
    for (int i = 0; i < 20; ++i) {
        const std::string name = "P" + std::to_string(i);
        TSaveFile file = Decoded(SaveFixture("golden.dat"));
        file.head.name = name;
        file.header.Level = 100 + i;
        PutFile(File(name + ".dat"), EncodeSaveFile(file));
        ASSERT_EQ(truncate(File(name + ".dat").c_str(), kMaxSaveFileSize), 0);
    }
    PutFile(DataFolder() + "user.dat", {2, 'P', '7'});
    const int64_t before = BytesRead();
    if (before < 0) GTEST_SKIP() << "no /proc/self/io";
    ASSERT_EQ(TProfile::LoadProfiles(), 1);
    const int64_t read = BytesRead() - before;
    std::printf("the list of 20 saves of 16 MiB read %.1f MiB\n", read / 1048576.0);
    EXPECT_LT(read, kMaxSaveFileSize + (int64_t{4} << 20));
    ASSERT_EQ(gProfileList.Count(), 20u);
    for (const TProfilePtr& p : gProfileList) EXPECT_EQ(p->data->Level, 100 + std::stoi(p->name.substr(1))) << p->name;
    ASSERT_TRUE(gPlayer->Profile);
    EXPECT_EQ(gPlayer->Profile->name, "P7");
}

// A save damaged past its header is listed by that header. Read whole when
// its player plays (the last player at the start, or one chosen later), it
// is handled as the list handles a damaged save: kept beside as .bad, the
// file left as it was, the player told once; at the start it is then no
// player, and the last one left plays.
TEST_F(SaveFiles, ASaveDamagedPastItsHeaderIsToldWhenItsPlayerPlays) {
    TSaveFile bob = Decoded(SaveFixture("golden.dat"));
    bob.head.name = "Bob";
    TBytes damaged = EncodeSaveFile(bob);
    // The villager count (after head 15, header 37, raid damage 4) says 4000.
    damaged[15 + 37 + 4] = 0xA0;
    damaged[15 + 37 + 5] = 0x0F;
    for (const char* last : {"Anna", "Bob"}) {
        SCOPED_TRACE(last);
        ResetPersistenceGlobals();
        store_ = StartFixtureGame(kSaveTime);
        DeleteFile(File("Bob.dat.bad"));
        PutFile(File("Anna.dat"), SaveWithHead("ver. 1.32", "Anna"));
        PutFile(File("Bob.dat"), damaged);
        PutFile(DataFolder() + "user.dat", last == std::string("Bob") ? TBytes{3, 'B', 'o', 'b'} : TBytes{4, 'A', 'n', 'n', 'a'});
        ASSERT_EQ(TProfile::LoadProfiles(), 1);
        ASSERT_TRUE(gPlayer->Profile);
        EXPECT_EQ(gPlayer->Profile->name, "Anna");
        TDamagedSaves told = TProfile::TakeDamagedSaves();
        if (last == std::string("Anna")) {
            EXPECT_EQ(told.count, 0) << "the list read Bob's header alone";
            EXPECT_EQ(FileType(File("Bob.dat.bad")), FILETYPE_NONE);
            const TProfilePtr b = TProfile::SearchByName("Bob");
            ASSERT_TRUE(b);
            EXPECT_EQ(b->data->Level, 21);
            // Bob is chosen to play (the players dialog's OK).
            gPlayer->Profile = b;
            EXPECT_EQ(b->SetUser(), 1);
            EXPECT_EQ(b->data->Level, 0) << "a new game";
            told = TProfile::TakeDamagedSaves();
        } else {
            EXPECT_EQ(gProfileList.Count(), 1u) << "Bob is no player";
        }
        EXPECT_EQ(told.count, 1);
        EXPECT_EQ(told.name, "Bob");
        EXPECT_EQ(told.keptAs, "Bob.dat.bad");
        EXPECT_EQ(FileBytes(File("Bob.dat.bad")), damaged);
        EXPECT_EQ(FileBytes(File("Bob.dat")), damaged);
        // Told once: the next reading finds the copy made.
        ResetPersistenceGlobals();
        store_ = StartFixtureGame(kSaveTime);
        TProfile::LoadProfiles();
        if (const TProfilePtr b = TProfile::SearchByName("Bob")) b->SetUser();
        EXPECT_EQ(TProfile::TakeDamagedSaves().count, 0);
    }
}

TEST_F(SaveFiles, AFileTooLongToBeASaveIsMovedAsideUnread) {
    TBytes huge = SaveFixture("golden.dat");
    huge.resize(kMaxSaveFileSize + 1, 0xEE);
    PutFile(File("Anna.dat"), huge);
    ASSERT_EQ(TProfile::LoadProfiles(), 1);
    EXPECT_EQ(gProfileList.Count(), 0u);
    EXPECT_EQ(gPlayer->Profile, nullptr);
    EXPECT_EQ(FileType(File("Anna.dat")), FILETYPE_NONE);
    EXPECT_EQ(FileSize(File("Anna.dat.bad")), static_cast<int64_t>(huge.size()));
}

TEST_F(SaveFiles, ADamagedVillageBlockGivesANewGame) {
    TBytes bytes = SaveFixture("golden.dat");
    // The villager count (after head 16, header 37, raid damage 4) says 4000.
    bytes[16 + 37 + 4] = 0xA0;
    bytes[16 + 37 + 5] = 0x0F;
    TProfilePtr anna = FixtureProfile(folder_);
    PutFile(anna->path, bytes);
    EXPECT_EQ(anna->LoadData(), 0);
    EXPECT_TRUE(store_->village.villagers.empty());
    EXPECT_EQ(gGame->Level, 1);
    EXPECT_EQ(anna->data->Header().Stage, 0);
    EXPECT_EQ(FileBytes(anna->path + ".bad"), bytes);
}

TEST_F(SaveFiles, AnotherVersionKeepsTheNameGivesANewGameAndIsKeptBeside) {
    const TBytes old = SaveWithHead("ver. 1.31", "Oldie");
    PutFile(File("Anna.dat"), old);
    LogOpen();
    ASSERT_EQ(TProfile::LoadProfiles(), 1);
    const TProfilePtr p = gProfileList.First();
    EXPECT_EQ(p->name, "Oldie");
    EXPECT_EQ(p->data->Header().Stage, 0);
    EXPECT_EQ(FileBytes(File("Anna.dat.bad")), old);
    EXPECT_NE(LogText().find("Save file version(ver. 1.31) &lt;&gt; game version (ver. 1.32)"), std::string::npos);
    ASSERT_EQ(p->Save(), 1);
    EXPECT_EQ(Decoded(FileBytes(File("Anna.dat"))).head.version, "ver. 1.32");
}

TEST_F(SaveFiles, ReReadingTheHeaderOfAMissingFileKeepsTheProgressInMemory) {
    TProfilePtr anna = FixtureProfile(folder_);
    anna->data->Level = 33;
    LogOpen();
    EXPECT_EQ(anna->ReloadHeader(), 0);
    EXPECT_EQ(anna->LoadHeader(nullptr, 1), 0);
    EXPECT_EQ(anna->data->Level, 33);
    EXPECT_NE(LogText().find("cannot be read again; the progress in memory stays"), std::string::npos);
}

TEST_F(SaveFiles, SetUserNamesTheLastPlayerAndReadsTheSavedHeader) {
    TProfilePtr anna = FixtureProfile(folder_);
    ASSERT_EQ(anna->Save(), 1);
    anna->data = nullptr;
    gPlayer->Profile = anna;
    EXPECT_EQ(anna->SetUser(), 1);
    EXPECT_EQ(FileBytes(DataFolder() + "user.dat"), SaveFixture("user.dat"));
    EXPECT_EQ(anna->data->Level, 21);
    EXPECT_EQ(gGame->Level, 1) << "the running game is a new one until the village resumes";
}

TEST(SaveRules, ValuesTheGameCannotUseAreDamage) {
    const TBytes golden = SaveFixture("golden.dat");
    // Offsets in golden.dat: the header starts at 16, the villager count at
    // 57, the first villager's x, y and speed at 65, 69 and 73.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {{"game mode 2", 16, 2},          {"island 3", 28, 3},
                 {"skill NaN", 32, 0x7FC00000},    {"day phase 7", 44, 7},
                 {"stage -1", 20, 0xFFFFFFFF},     {"villager count -1", 57, 0xFFFFFFFF},
                 {"4000 villagers", 57, 4000},     {"speed infinite", 73, 0x7F800000},
                 {"stage 2147483647", 20, 0x7FFFFFFF}, {"stage 10000", 20, 10000},
                 {"level 2147483647", 24, 0x7FFFFFFF}, {"raid damage 2147483647", 53, 0x7FFFFFFF},
                 {"raid damage 20000", 53, 20000},  {"raid damage -1", 53, 0xFFFFFFFF},
                 {"x 1000001", 65, 1000001},        {"y -1000001", 69, static_cast<uint32_t>(-1000001)},
                 {"x 2147483647", 65, 0x7FFFFFFF},  {"y -2147483648", 69, 0x80000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TBytes bytes = golden;
        for (int k = 0; k < 4; ++k) bytes[c.at + k] = static_cast<uint8_t>(c.value >> (8 * k));
        TSaveFile file;
        EXPECT_THROW(DecodeSaveFile(bytes, "ver. 1.32", file), TStreamError);
    }
}

// A village holds at most 256 villagers and 64 buildings, and a building's
// lists never name more villagers than that; a file saying more is damage
// even when its bytes are all there. The bounds themselves load.
TEST(SaveRules, CountsAboveWhatAVillageHoldsAreDamage) {
    const auto many = [](TVillageRecord& v, int villagers, int buildings, int ids, int trophies) {
        v.villagers.resize(static_cast<size_t>(villagers), v.villagers[0]);
        v.buildings.resize(static_cast<size_t>(buildings), v.buildings[0]);
        v.buildings[0].residents.assign(static_cast<size_t>(ids), 7);
        v.trophies.resize(static_cast<size_t>(trophies));
    };
    const struct {
        const char* what;
        int villagers, buildings, ids, trophies;
        bool loads;
    } cases[] = {{"at every bound", kMaxSavedVillagers, kMaxSavedBuildings, kMaxSavedVillagers, kMaxSavedTrophies, true},
                 {"one villager more", kMaxSavedVillagers + 1, 2, 2, 0, false},
                 {"50000 villagers", 50000, 2, 2, 0, false},
                 {"one building more", 3, kMaxSavedBuildings + 1, 2, 0, false},
                 {"one resident more", 3, 2, kMaxSavedVillagers + 1, 0, false},
                 {"one trophy more", 3, 2, 2, kMaxSavedTrophies + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSaveFile file = Decoded(SaveFixture("golden.dat"));
        many(file.village, c.villagers, c.buildings, c.ids, c.trophies);
        TSaveFile read;
        if (c.loads) {
            EXPECT_NO_THROW(DecodeSaveFile(EncodeSaveFile(file), "ver. 1.32", read));
            EXPECT_TRUE(read.village == file.village);
        } else {
            EXPECT_THROW(DecodeSaveFile(EncodeSaveFile(file), "ver. 1.32", read), TStreamError);
        }
    }
}

// A building is built once and a villager is in a building's list once: the
// repeats of a damaged or forged save are dropped, with a log line, and the
// rest of the village loads.
TEST_F(SaveFiles, RepeatedBuildingsAndIdsAreDroppedWithALogLine) {
    TSaveFile file = Decoded(SaveFixture("golden.dat"));
    TBuildingRecord& tavern = file.village.buildings[0];
    tavern.inside.assign(200, 7);
    tavern.residents = {1000, 7, 1000, 7, 7};
    file.village.buildings.resize(kMaxSavedBuildings, tavern);
    TProfilePtr anna = FixtureProfile(folder_);
    PutFile(anna->path, EncodeSaveFile(file));
    LogOpen();
    ASSERT_EQ(anna->LoadData(), 1);
    const TVillageRecord& loaded = store_->village;
    ASSERT_EQ(loaded.buildings.size(), 2u);
    EXPECT_EQ(loaded.buildings[0].upgrade_name, "tavern");
    EXPECT_EQ(loaded.buildings[1].upgrade_name, "market");
    EXPECT_EQ(loaded.buildings[0].inside, (std::vector<int32_t>{7}));
    EXPECT_EQ(loaded.buildings[0].residents, (std::vector<int32_t>{1000, 7}));
    EXPECT_EQ(loaded.villagers.size(), 3u);
    EXPECT_NE(LogText().find("repeats 62 building records and 202 occupant or resident ids"), std::string::npos);
}

// Names the lists do not hold: a house clears in_da_house, a home clears
// settled, a building record and a trophy record are dropped, IDs without a
// villager are skipped.
TEST(SaveRules, UnknownNamesAndIdsAreDroppedOnLoad) {
    TVillageRecord v = FixtureVillage(0);
    v.villagers[0].house = "palace";
    v.villagers[1].sweet_home = "igloo";
    v.buildings.push_back({"palace", 0, {1000}, {}});
    v.buildings[0].residents.push_back(999);
    v.trophies = {{"KEY", 1, 0}, {"crown", 1, 0}};
    CheckLoadedVillage(
        v, [](const std::string& n) { return n == "tavern" || n == "market"; },
        [](const std::string& n) { return n == "KEY"; });
    EXPECT_EQ(v.villagers[0].in_da_house, 0);
    EXPECT_EQ(v.villagers[0].house, "");
    EXPECT_EQ(v.villagers[0].settled, 1);
    EXPECT_EQ(v.villagers[1].settled, 0);
    EXPECT_EQ(v.villagers[1].in_da_house, 1);
    ASSERT_EQ(v.buildings.size(), 2u);
    EXPECT_EQ(v.buildings[0].residents, (std::vector<int32_t>{1000, 7}));
    ASSERT_EQ(v.trophies.size(), 1u);
    EXPECT_EQ(HighestOrdinaryId(v), 15);
}

}  // namespace
