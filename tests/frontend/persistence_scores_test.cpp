// scores.dat: the scrambled strings, the default table, SubmitScore's table
// rules and damaged files.
#include <gtest/gtest.h>

#include "framework/text/log.h"
#include "frontend/persistence/level_record.h"
#include "frontend/persistence/scores_file.h"
#include "platform/text_stream.h"
#include "shell/app/data_folder.h"
#include "shell/text/language.h"
#include "support/persistence_fixture.h"
#include "support/test_env.h"

namespace {

// The table of the fixture scores.dat, rank by rank.
const char* const kFixtureScores[8][4] = {
    {"Pip", "100000", "Wren", "50000"},  {"Anna", "95000", "Moss", "45000"},  {"Plum", "90000", "Fern", "40000"},
    {"Acorn", "80000", "Anna", "35000"}, {"Honey", "70000", "Basil", "30000"}, {"Sprout", "60000", "Thyme", "25000"},
    {"Tansy", "50000", "Poppy", "20000"}, {"Breeze", "40000", "Hazel", "15000"}};

// Takes one string per rank, top rank first, so a test can compare a whole column in one go. Field
// 0 is the name and field 1 the score; mode 0 is Normal and mode 1 Relaxed.
std::vector<std::string> Column(const TScoreTable& t, int field, int mode) {
    std::vector<std::string> out;
    for (const auto& rank : t) out.push_back(rank[field][mode]);
    return out;
}

// The needle is searched for by its stored length, so it may hold zero bytes; the check for
// two-byte characters below depends on that.
bool Contains(const TBytes& hay, const std::string& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// The table, the player and the game are globals, so they are reset both before and after a test.
// home_ is a member: it exists before SetUp runs and goes after TearDown, which means the log in
// the data folder is closed while that folder is still there.
class Scores : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPersistenceGlobals();
        gStrings = std::make_shared<TStrings>();
        // With a single name to choose from, the default table has "Pip" at all eight ranks, which
        // the expected columns below rely on.
        gStrings->NamesArray = {"Pip"};
        gPlayer = std::make_shared<TPlayer>();
        gGame = std::make_shared<TGame>();
    }
    void TearDown() override {
        LogClose();
        ResetPersistenceGlobals();
        gPlayer = nullptr;
        gGame = nullptr;
    }
    // A current profile whose saved game has this mode and score.
    void SavedGame(const std::string& name, int mode, int score) {
        // The profile is built in memory and no save file is written. Mode and score go into the
        // profile's data, not into gGame, because SubmitScore has to take them from there.
        auto p = std::make_shared<TProfile>();
        p->name = name;
        p->data = std::make_shared<TGameData>();
        p->data->GameMode = mode;
        p->data->Scores = score;
        gPlayer->Profile = p;
    }
    TTempHome home_;
};

TEST_F(Scores, ScramblingGivesBackEveryCharacterAndHidesNames) {
    // Every code 0..65535 in strings of 500 codes: the surrogates as
    // pairs, each making one character beyond the first plane.
    std::vector<std::string> texts(1);
    for (int code = 0; code <= 0xFFFF; ++code) {
        // A high surrogate is paired with the low one that has the same lower ten bits: 0xD801
        // gives 0x10000 + 0x400 + 0x001 = 0x10401, which is the pair D801 DC01. The 1024 pairs use
        // each low surrogate once, so the low range itself is skipped below.
        if (code >= 0xD800 && code <= 0xDBFF)
            AppendUtf8(texts.back(), 0x10000 + ((code - 0xD800) << 10) + (code & 0x3FF));
        else if (code < 0xDC00 || code > 0xDFFF)
            AppendUtf8(texts.back(), code);
        // Codes 56500 to 56999 are all low surrogates, so their string stays empty and the empty
        // string is tested as well. The last string holds the 36 codes from 65500 on.
        if (code % 500 == 499) texts.emplace_back();
    }
    TMemoryStream s;
    // All strings are written back to back before the first is read. A read that took too few or
    // too many bytes would spoil the next string, and the Eof check catches leftovers after the
    // last one.
    for (const std::string& text : texts) TScores::WriteString3(s, text);
    s.Seek(0);
    for (const std::string& text : texts) ASSERT_EQ(TScores::ReadString3(s), text);
    EXPECT_TRUE(s.Eof());

    TMemoryStream named;
    TScores::WriteString3(named, "Annabel");
    EXPECT_FALSE(Contains(named.Data(), "Annabel"));
    // The same letters as 16-bit characters, low byte first. The length 7 has to be given, since a
    // plain literal would end at its first zero byte.
    EXPECT_FALSE(Contains(named.Data(), std::string("A\0n\0n\0a", 7)));
}

TEST_F(Scores, TheFixtureFileReadsBackToItsTable) {
    PutFile(ScoresFilePath(), SaveFixture("scores.dat"));
    TScores::ReadScores();
    for (int r = 0; r < 8; ++r) {
        // A fixture row runs Normal name, Normal score, Relaxed name, Relaxed score, while the
        // table is indexed by rank, field and mode. Column 2 of the row is therefore [0][1] in the
        // table.
        EXPECT_EQ(gScoreTable[r][0][0], kFixtureScores[r][0]);
        EXPECT_EQ(gScoreTable[r][1][0], kFixtureScores[r][1]);
        EXPECT_EQ(gScoreTable[r][0][1], kFixtureScores[r][2]);
        EXPECT_EQ(gScoreTable[r][1][1], kFixtureScores[r][3]);
    }
}

TEST_F(Scores, AMissingFileIsMadeWithTheDefaultTable) {
    TScores::ReadScores();
    ASSERT_EQ(FileType(ScoresFilePath()), FILETYPE_FILE);
    const std::vector<std::string> normal = {"100000", "90000", "80000", "70000", "60000", "50000", "40000", "30000"};
    // The Relaxed defaults are half the Normal ones at every rank, from 50000 down to 15000.
    const std::vector<std::string> relaxed = {"50000", "45000", "40000", "35000", "30000", "25000", "20000", "15000"};
    EXPECT_EQ(Column(gScoreTable, 1, 0), normal);
    EXPECT_EQ(Column(gScoreTable, 1, 1), relaxed);
    EXPECT_EQ(Column(gScoreTable, 0, 1), std::vector<std::string>(8, "Pip"));
    // The globals are reset between the two reads so that the second one starts from the file and
    // not from what the first left in memory.
    ResetPersistenceGlobals();
    TScores::ReadScores();
    EXPECT_EQ(Column(gScoreTable, 1, 0), normal) << "read back from the file made";
}

TEST_F(Scores, SubmitScoreEntersTheSavedScoreByTheTableRules) {
    using Names = std::vector<std::string>;
    // The submits of a case run in order on a new default table, and names and scores are the
    // Normal column expected afterwards. The table keeps eight ranks, so each entry pushes out the
    // lowest: Anna and ANNA at 65000 together remove 30000 and then 40000.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> submits;  // name, saved Normal score
        Names names;
        Names scores;
    } cases[] = {
        {"95000 lands at rank 2 and 30000 drops out",
         {{"Anna", 95000}},
         {"Pip", "Anna", "Pip", "Pip", "Pip", "Pip", "Pip", "Pip"},
         {"100000", "95000", "90000", "80000", "70000", "60000", "50000", "40000"}},
        {"an equal score goes below the equal ones",
         {{"Anna", 90000}},
         {"Pip", "Pip", "Anna", "Pip", "Pip", "Pip", "Pip", "Pip"},
         {"100000", "90000", "90000", "80000", "70000", "60000", "50000", "40000"}},
        {"the same name and score twice is entered once",
         {{"Anna", 65000}, {"Anna", 65000}},
         {"Pip", "Pip", "Pip", "Pip", "Anna", "Pip", "Pip", "Pip"},
         {"100000", "90000", "80000", "70000", "65000", "60000", "50000", "40000"}},
        {"a name in other letters is another entry",
         {{"Anna", 65000}, {"ANNA", 65000}},
         {"Pip", "Pip", "Pip", "Pip", "Anna", "ANNA", "Pip", "Pip"},
         {"100000", "90000", "80000", "70000", "65000", "65000", "60000", "50000"}},
        {"a score below all ranks changes nothing",
         {{"Anna", 100}},
         Names(8, "Pip"),
         {"100000", "90000", "80000", "70000", "60000", "50000", "40000", "30000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without removing the folder a case would start from the scores.dat of the case before
        // it.
        RemoveTree(DataFolder());
        ResetPersistenceGlobals();
        for (const auto& [name, score] : c.submits) {
            SavedGame(name, 0, score);
            // The result is 1 even when the table does not change, as for the score of 100 or the
            // repeated entry. It does not tell whether a rank was gained.
            EXPECT_EQ(SubmitScore(), 1);
        }
        // Reading again checks what reached the file, not just the table in memory.
        TScores::ReadScores();
        EXPECT_EQ(Column(gScoreTable, 0, 0), c.names);
        EXPECT_EQ(Column(gScoreTable, 1, 0), c.scores);
        EXPECT_EQ(Column(gScoreTable, 0, 1), Names(8, "Pip")) << "the Relaxed column is untouched";
        EXPECT_EQ(FileType(RecordsFilePath()), FILETYPE_FILE) << "the records are written too";
    }
}

TEST_F(Scores, TheScoreGoesIntoTheColumnOfTheSavedGamesMode) {
    SavedGame("Anna", 1, 47000);
    gGame->GameMode = 0;  // level select switched the running game to Normal
    EXPECT_EQ(SubmitScore(), 1);
    // 47000 falls between the Relaxed defaults 50000 and 45000, so it takes the second rank, index
    // 1.
    EXPECT_EQ(gScoreTable[1][0][1], "Anna");
    EXPECT_EQ(gScoreTable[1][1][1], "47000");
    EXPECT_EQ(Column(gScoreTable, 0, 0), std::vector<std::string>(8, "Pip"));
}

TEST_F(Scores, WithoutAProfileNothingIsSubmittedOrWritten) {
    EXPECT_EQ(SubmitScore(), 0);
    // ReadScores makes a missing file, so SubmitScore must give up before it gets as far as
    // loading the table.
    EXPECT_EQ(FileType(ScoresFilePath()), FILETYPE_NONE);
}

TEST_F(Scores, ADamagedFileKeepsTheWholeRanksBeforeTheDamage) {
    const TBytes fixture = SaveFixture("scores.dat");
    LogOpen();
    // The cuts run from an empty file to one byte short of the whole, so damage is tried at each
    // byte position and the last rank is never complete.
    for (size_t n = 0; n < fixture.size(); ++n) {
        SCOPED_TRACE(n);
        const TBytes cut(fixture.begin(), fixture.begin() + n);
        DeleteFile(ScoresFilePath() + ".bad");  // the last cut's copy: each cut is kept on its own
        PutFile(ScoresFilePath(), cut);
        TScores::ReadScores();
        // Each rank is four strings; count the whole ranks in the cut.
        TMemoryStream in(cut);
        TScoreTable probe;
        // The expected number of ranks comes from the stream reader itself, run on the same cut.
        // It fills a separate table, which leaves gScoreTable as ReadScores set it.
        const int whole = ReadScoreTable(in, probe);
        ASSERT_LT(whole, 8);
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(gScoreTable[r][0][0], r < whole ? kFixtureScores[r][0] : "Pip");
            // Ranks from the damage on hold the defaults of their own position: (10 - r) * 5000 is
            // 50000 at r = 0 and 15000 at r = 7.
            EXPECT_EQ(gScoreTable[r][1][1], r < whole ? kFixtureScores[r][3] : std::to_string((10 - r) * 5000));
        }
        EXPECT_EQ(FileBytes(ScoresFilePath() + ".bad"), cut);
    }
    // The log is closed before its file is read back, so that the messages are in it.
    LogClose();
    const TBytes log = FileBytes(DataFolder() + "log.xml");
    EXPECT_TRUE(Contains(log, "scores.dat is damaged"));
}

TEST_F(Scores, ScoreTextsThatAreNoNumbersCountAsZero) {
    EXPECT_EQ(ScoreValue("1234567"), 1234567);
    EXPECT_EQ(ScoreValue("abc"), 0);
    EXPECT_EQ(ScoreValue(""), 0);
    // This number is beyond the int maximum of 2147483647. It counts as zero and is not cut down
    // to the maximum.
    EXPECT_EQ(ScoreValue("99999999999"), 0);
}

}  // namespace
