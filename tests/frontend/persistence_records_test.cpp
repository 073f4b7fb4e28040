// records.dat and the level-record tables.
#include <gtest/gtest.h>

#include "framework/text/log.h"
#include "frontend/persistence/level_record.h"
#include "platform/random.h"
#include "shell/app/data_folder.h"
#include "shell/text/language.h"
#include "support/persistence_fixture.h"
#include "support/test_env.h"

namespace {

// A plain value copy of one level-record table, so that expectations compare contents rather than
// shared pointers and a failure prints readable values.
struct TTable {
    int id, type;
    std::vector<std::string> names;
    std::vector<int> scores;
};

TTable Of(const TLevelRecord& r) {
    return {r.id, r.GameType, {r.name[0], r.name[1], r.name[2]}, {r.scores[0], r.scores[1], r.scores[2]}};
}
bool operator==(const TTable& a, const TTable& b) {
    return a.id == b.id && a.type == b.type && a.names == b.names && a.scores == b.scores;
}
// Reads three entries without checking sizes, so both vectors must hold at least three.
std::ostream& operator<<(std::ostream& o, const TTable& t) {
    o << t.id << "/" << t.type << ":";
    for (int i = 0; i < 3; ++i) o << " " << t.names[i] << "=" << t.scores[i];
    return o;
}

// Keeps the order of gLevelRecords, so a comparison with the result checks the order of the tables
// as well as their contents.
std::vector<TTable> Listed() {
    std::vector<TTable> out;
    for (const TLevelRecordPtr& r : gLevelRecords) out.push_back(Of(*r));
    return out;
}

// The tables of the fixture records.dat.
const std::vector<TTable> kFixtureTables = {{1, 0, {"Anna", "Pip", "Moss"}, {4500, 3000, 1500}},
                                            {1, 1, {"Wren", "Anna", "Fern"}, {2100, 1400, 700}},
                                            {12, 0, {"Hazel", "", "Plum"}, {3900, 0, 1200}}};

class Records : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPersistenceGlobals();
        gStrings = std::make_shared<TStrings>();
        // With a single name to draw from, an invented entry can only be called Pip, whatever the
        // random index.
        gStrings->NamesArray = {"Pip"};
    }
    void TearDown() override {
        LogClose();
        // The random hook is global, so it must go here or it would steer the draws of later
        // tests.
        SetRandHook(nullptr);
        ResetPersistenceGlobals();
    }
    TTempHome home_;
};

// The score must be strictly higher: 2000 against 3000, 2000, 1000 passes over the equal second
// entry and replaces the third. The beaten entry is lost, not moved down: 5000 overwrites 4500 and
// leaves 3000 and 1500 in place.
TEST_F(Records, SetRecordReplacesTheFirstEntryItBeatsWithoutShifting) {
    struct Case {
        std::vector<int> before;
        int score;
        std::vector<std::string> names;
        std::vector<int> after;
    } cases[] = {
        {{4500, 3000, 1500}, 5000, {"New", "b", "c"}, {5000, 3000, 1500}},
        {{3000, 2000, 1000}, 2000, {"a", "b", "New"}, {3000, 2000, 2000}},
        {{3000, 2000, 1000}, 900, {"a", "b", "c"}, {3000, 2000, 1000}},
        {{3000, 2000, 1000}, 2500, {"a", "New", "c"}, {3000, 2500, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        gLevelRecords.Clear();
        auto r = std::make_shared<TLevelRecord>();
        r->id = 5;
        for (int i = 0; i < 3; ++i) {
            // Names a, b and c mark the slots, so the result shows which one was overwritten.
            r->name[i] = std::string(1, static_cast<char>('a' + i));
            r->scores[i] = c.before[i];
        }
        gLevelRecords.AddLast(r);
        TLevelRecord::SetRecord(5, 0, "New", c.score);
        EXPECT_EQ(Of(*r), (TTable{5, 0, c.names, c.after}));
        EXPECT_EQ(gLevelRecords.Count(), 1u);
    }
}

TEST_F(Records, ANewLevelGetsInventedEntriesInTheirRanges) {
    // Rand's lowest and highest draws.
    for (int pick : {0, 1}) {
        SCOPED_TRACE(pick);
        gLevelRecords.Clear();
        // Each draw returns one end of its range, so the two passes pin the lowest and highest
        // invented scores, such as 3000 and 4500 for the first entry of type 0.
        SetRandHook([pick](int lo, int hi) { return pick ? hi : lo; });
        const TLevelRecordPtr normal = TLevelRecord::GetRecord(9, 0);
        const TLevelRecordPtr relaxed = TLevelRecord::GetRecord(9, 1);
        const std::vector<int> n = pick ? std::vector<int>{4500, 3000, 1500} : std::vector<int>{3000, 2000, 1000};
        const std::vector<int> r = pick ? std::vector<int>{2100, 1400, 700} : std::vector<int>{1500, 1000, 500};
        EXPECT_EQ(Of(*normal), (TTable{9, 0, {"Pip", "Pip", "Pip"}, n}));
        EXPECT_EQ(Of(*relaxed), (TTable{9, 1, {"Pip", "Pip", "Pip"}, r}));
        // Compares pointers: asking again must return the same object, not a new table with equal
        // values.
        EXPECT_EQ(TLevelRecord::GetRecord(9, 0), normal) << "made once";
        EXPECT_EQ(gLevelRecords.Count(), 2u);
    }
}

TEST_F(Records, TheFileReadsIntoTablesInOrderAndWritesBackTheSameBytes) {
    PutFile(RecordsFilePath(), SaveFixture("records.dat"));
    TLevelRecord::Load();
    EXPECT_EQ(Listed(), kFixtureTables);
    // With the folder gone, the bytes compared below can only come from Save, which must also
    // manage without an existing folder.
    RemoveTree(DataFolder());
    EXPECT_EQ(TLevelRecord::Save(), 1);
    EXPECT_EQ(FileBytes(RecordsFilePath()), SaveFixture("records.dat"));
}

TEST_F(Records, AMissingOrEmptyFileGivesNoTables) {
    TLevelRecord::Load();
    EXPECT_TRUE(gLevelRecords.IsEmpty());
    PutFile(RecordsFilePath(), {});
    TLevelRecord::Load();
    EXPECT_TRUE(gLevelRecords.IsEmpty());
    // An empty file counts as no records rather than damage, so no copy is kept beside it.
    EXPECT_EQ(FileType(RecordsFilePath() + ".bad"), FILETYPE_NONE);
}

TEST_F(Records, ACutFileKeepsTheWholeTablesBeforeTheCutAndIsKeptBeside) {
    const TBytes fixture = SaveFixture("records.dat");
    // Where each table ends: 2 + 3 * 5 bytes plus its names' lengths.
    const size_t ends[] = {28, 28 + 29, 28 + 29 + 26};
    // The ends are worked out by hand (28, 57 and 83), so a changed fixture stops the test here
    // instead of giving misleading failures below.
    ASSERT_EQ(ends[2], fixture.size());
    LogOpen();
    for (size_t n = 1; n < fixture.size(); ++n) {
        SCOPED_TRACE(n);
        const TBytes cut(fixture.begin(), fixture.begin() + n);
        PutFile(RecordsFilePath(), cut);
        TLevelRecord::Load();
        size_t whole = 0;
        while (whole < 3 && ends[whole] <= n) ++whole;
        EXPECT_EQ(Listed(), std::vector<TTable>(kFixtureTables.begin(), kFixtureTables.begin() + whole));
        // A cut exactly at a table's end looks like a complete shorter file. At n = 57 two tables
        // load and no copy is made; at n = 40 only the first loads and the cut file is kept as
        // .bad.
        const bool cutInside = whole == 0 || ends[whole - 1] != n;
        EXPECT_EQ(FileType(RecordsFilePath() + ".bad") == FILETYPE_FILE, cutInside);
        if (cutInside) {
            EXPECT_EQ(FileBytes(RecordsFilePath() + ".bad"), cut);
        }
        // Removed each time, so that a copy from an earlier cut cannot satisfy the check for the
        // next one.
        RemoveTree(RecordsFilePath() + ".bad");
    }
    LogClose();
    const TBytes log = FileBytes(DataFolder() + "log.xml");
    EXPECT_NE(std::string(log.begin(), log.end()).find("records.dat is damaged"), std::string::npos);
}

TEST_F(Records, ASecondTableOfALevelEndsTheReading) {
    TBytes twice = SaveFixture("records.dat");
    // A separate copy is needed because a vector's own range may not be inserted into itself.
    const TBytes first(twice.begin(), twice.begin() + 28);
    twice.insert(twice.begin() + first.size(), first.begin(), first.end());
    PutFile(RecordsFilePath(), twice);
    TLevelRecord::Load();
    // Reading stops at the repeat at byte 28, so the two intact tables after it are not loaded
    // either.
    EXPECT_EQ(Listed(), std::vector<TTable>(kFixtureTables.begin(), kFixtureTables.begin() + 1));
}

}  // namespace
