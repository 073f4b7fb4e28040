/*
 * Keeps a ranked score table, with a name and a score text per rank for two game modes, in memory
 * and in scores.dat. Texts are stored as UTF-16 units, each scrambled with its own random key,
 * which is written beside it. SubmitScore drives the usual path: it reloads gScoreTable from disk,
 * enters the player's saved score and writes the table back. Ranks that cannot be read are filled
 * with defaults, so a load leaves the table complete.
 */
#include "frontend/persistence/scores_file.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "framework/core/save_strings.h"
#include "frontend/persistence/level_record.h"
#include "frontend/persistence/profile.h"
#include "shell/app/user_files.h"
#include "platform/random.h"
#include "puzzle/world/player.h"
#include "shell/app/data_folder.h"
#include "shell/text/language.h"

// Indexed by rank, then field (0 name, 1 score as decimal text), then mode. ReadScores must fill
// it before WriteScores stores it, or empty texts reach the file.
TScoreTable gScoreTable;

namespace {

constexpr int kScrambleFactor = 7;
constexpr int kMinKey = 1, kMaxKey = 6;
// One key byte, then the four-byte scrambled value.
constexpr int kUnitBytes = 1 + 4;
// Names are at most a few words and scores ten digits.
constexpr int kMaxScrambledUnits = 1024;
// 32 strings of the longest length, with room to spare.
constexpr int64_t kMaxScoresFileSize = 32 * (4 + kMaxScrambledUnits * kUnitBytes);

// UTF-16 units of a text, through the save files' own wide-string writer.
std::vector<int> Utf16Units(const std::string& text) {
    TMemoryStream wide;
    WriteWideString(wide, text);
    // Skips the four-byte count that precedes the units.
    wide.Seek(4);
    std::vector<int> units;
    while (!wide.Eof()) units.push_back(ReadShort(wide));
    return units;
}

std::string FromUtf16Units(const std::vector<int>& units) {
    TMemoryStream wide;
    WriteInt(wide, static_cast<int32_t>(units.size()));
    for (int u : units) WriteShort(wide, u);
    wide.Seek(0);
    return ReadWideString(wide);
}

void CopyRanks(const TScoreTable& from, int firstRank, TScoreTable& to) {
    for (int r = firstRank; r < kScoreRanks; ++r)
        for (int field = 0; field < 2; ++field)
            for (int mode = 0; mode < 2; ++mode) to[r][field][mode] = from[r][field][mode];
}

}  // namespace

std::string ScoresFilePath() { return DataFolder() + "scores.dat"; }

// The length is checked before the first write, so an overlong text leaves nothing of itself in
// the stream. Unit 65 with key 3 is stored as 65 * 7 - 3 = 452.
void TScores::WriteString3(TStream& s, const std::string& text) {
    const std::vector<int> units = Utf16Units(text);
    if (units.size() > static_cast<size_t>(kMaxScrambledUnits)) throw TStreamError("a text too long for the score table");
    WriteInt(s, static_cast<int32_t>(units.size()));
    for (int u : units) {
        const int key = Rand(kMinKey, kMaxKey);
        WriteByte(s, key);
        WriteInt(s, u * kScrambleFactor - key);
    }
}

std::string TScores::ReadString3(TStream& s) {
    const int32_t n = ReadInt(s);
    // The count is tested before it sizes the vector, in 64 bits so the product cannot overflow.
    if (n < 0 || n > kMaxScrambledUnits || static_cast<int64_t>(n) * kUnitBytes > s.Size() - s.Pos())
        throw TStreamError("a scrambled string of " + std::to_string(n) + " characters");
    std::vector<int> units(static_cast<size_t>(n));
    for (int& u : units) {
        const int key = ReadByte(s);
        const int64_t v = static_cast<int64_t>(ReadInt(s)) + key;
        // Adding the key must give an exact multiple of the factor: 452 + 3 = 455 gives 65, while
        // 453 + 3 is refused.
        if (v < 0 || v % kScrambleFactor != 0 || v / kScrambleFactor > 0xFFFF)
            throw TStreamError("a scrambled character that does not read back");
        u = static_cast<int>(v / kScrambleFactor);
    }
    return FromUtf16Units(units);
}

// The first rank gets 100000 in mode 0 and 50000 in mode 1, falling by 10000 and 5000 per rank.
void MakeDefaultScores(TScoreTable& table) {
    for (int i = 1; i <= kScoreRanks; ++i) {
        auto& rank = table[i - 1];
        rank[0][0] = TStrings::GetScoresName();
        rank[1][0] = std::to_string((11 - i) * 10000);
        rank[0][1] = TStrings::GetScoresName();
        rank[1][1] = std::to_string((11 - i) * 5000);
    }
}

// Returns how many ranks were read whole. The four texts are gathered first, so a rank that breaks
// off midway leaves its table row untouched.
int ReadScoreTable(TStream& s, TScoreTable& table) {
    for (int r = 0; r < kScoreRanks; ++r) {
        std::string rank[4];
        try {
            for (std::string& text : rank) text = TScores::ReadString3(s);
        } catch (const TStreamError&) {
            return r;
        }
        table[r][0][0] = rank[0];
        table[r][1][0] = rank[1];
        table[r][0][1] = rank[2];
        table[r][1][1] = rank[3];
    }
    return kScoreRanks;
}

void WriteScoreTable(TStream& s, const TScoreTable& table) {
    for (const auto& rank : table)
        for (const std::string* text : {&rank[0][0], &rank[1][0], &rank[0][1], &rank[1][1]})
            TScores::WriteString3(s, *text);
}

int TScores::WriteScores() {
    return WritePlayerFile(ScoresFilePath(), [](TStream& s) { WriteScoreTable(s, gScoreTable); }) ? 1 : 0;
}

int TScores::ReadScores() {
    const std::string path = ScoresFilePath();
    std::vector<uint8_t> bytes;
    const TFileRead got = ReadUserFile(path, kMaxScoresFileSize, bytes);
    TScoreTable defaults;
    MakeDefaultScores(defaults);
    if (got != TFileRead::Read) {
        CopyRanks(defaults, 0, gScoreTable);
        // The defaults also go to disk, except when the result is NotAFile.
        if (got != TFileRead::NotAFile) WriteScores();
        return 0;
    }
    TMemoryStream in(bytes);
    const int whole = ReadScoreTable(in, gScoreTable);
    if (whole < kScoreRanks) {
        // Ranks before the damage keep what was read; `whole` is both their count and the index of
        // the first bad one.
        CopyRanks(defaults, whole, gScoreTable);
        LogDamagedFile(path, "rank " + std::to_string(whole + 1) + " cannot be read; the ranks from there on are "
                                                                   "the default ones");
        KeepDamagedFile(path, bytes);
    }
    return 0;
}

// Text without a leading number, or with one outside int, counts as 0; anything after the digits
// is ignored.
int ScoreValue(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
}

bool EnterScore(TScoreTable& table, int mode, const std::string& name, int score) {
    // Submitting the same name and score again in a mode must not take a second rank.
    for (const auto& rank : table)
        if (rank[0][mode] == name && ScoreValue(rank[1][mode]) == score) return false;
    for (int r = 0; r < kScoreRanks; ++r) {
        // An equal score keeps its place, so the newcomer lands below it.
        if (ScoreValue(table[r][1][mode]) >= score) continue;
        // Moves from the bottom up, so each entry is copied before it is overwritten; the last one
        // drops out and the other mode's column stays put.
        for (int below = kScoreRanks - 1; below > r; --below) {
            table[below][0][mode] = table[below - 1][0][mode];
            table[below][1][mode] = table[below - 1][1][mode];
        }
        table[r][0][mode] = name;
        table[r][1][mode] = std::to_string(score);
        return true;
    }
    return false;
}

int SubmitScore() {
    const auto profile = gPlayer ? gPlayer->Profile : nullptr;
    if (!profile) return 0;
    TScores::ReadScores();
    // The column of the game the score was saved in: level select changes the
    // running game's mode without touching the saved game.
    const TGameData* data = profile->data.get();
    const int mode = data && data->GameMode == 1 ? 1 : 0;
    EnterScore(gScoreTable, mode, profile->name, data ? data->Scores : 0);
    // Both saves run before their results are combined, so a failed score write does not skip the
    // level records.
    const int scoresWritten = TScores::WriteScores();
    const int recordsWritten = TLevelRecord::Save();
    return scoresWritten && recordsWritten ? 1 : 0;
}

void ResetScoreGlobals() {
    for (auto& rank : gScoreTable)
        for (auto& field : rank)
            for (std::string& text : field) text.clear();
}
