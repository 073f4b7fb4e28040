/*
 * Keeps three scores with names for each pair of level and game type in gLevelRecords and carries
 * them to and from records.dat. GetRecord finds a table and makes one where none exists; SetRecord
 * changes it in memory only, so Save has to follow for the result to last. Load replaces the whole
 * list.
 */
#include "frontend/persistence/level_record.h"

#include <set>
#include <utility>

#include "shell/app/user_files.h"
#include "platform/random.h"
#include "platform/text_stream.h"
#include "shell/app/data_folder.h"
#include "shell/text/language.h"

TList<TLevelRecord> gLevelRecords;

namespace {

// records.dat holds at most one table per level and type, a few hundred
// bytes each.
constexpr int64_t kMaxRecordsFileSize = 4 * 1024 * 1024;

}  // namespace

std::string RecordsFilePath() { return DataFolder() + "records.dat"; }

TLevelRecordPtr TLevelRecord::Create(int id, int type) {
    auto r = std::make_shared<TLevelRecord>();
    // Ids are kept in one byte, so they must lie in 0 to 255; GetRecord compares the full number
    // and would not find a larger one again.
    r->id = static_cast<uint8_t>(id);
    r->GameType = static_cast<uint8_t>(type);
    if (type == 0 || type == 1) {
        for (int i = 0; i < 3; ++i) {
            r->name[i] = TStrings::GetScoresName();
            // The ranges keep the places in order: for type 0 they get 3000 to 4500, 2000 to 3000
            // and 1000 to 1500.
            r->scores[i] = (type == 0 ? Rand(10, 15) : Rand(5, 7)) * 100 * (3 - i);
        }
    }
    gLevelRecords.AddLast(r);
    return r;
}

void WriteRecordTables(TStream& s, const std::vector<TLevelRecordPtr>& tables) {
    for (const TLevelRecordPtr& r : tables) {
        WriteByte(s, r->id);
        WriteByte(s, r->GameType);
        for (int i = 0; i < 3; ++i) {
            std::string bytes;
            for (size_t pos = 0; pos < r->name[i].size();)
                bytes += static_cast<char>(NextCodePoint(r->name[i], pos) & 0xFF);
            if (bytes.size() > 255) throw TStreamError("a record name longer than 255 bytes");
            WriteByte(s, static_cast<int>(bytes.size()));
            WriteString(s, bytes);
            WriteInt(s, r->scores[i]);
        }
    }
}

std::vector<TLevelRecordPtr> ReadRecordTables(TStream& s, std::string& problem) {
    std::vector<TLevelRecordPtr> out;
    std::set<std::pair<int, int>> seen;
    problem.clear();
    // The file has no table count, so reading goes on to its end. A table is added only once
    // complete and new; at a fault the earlier ones are returned and problem is filled.
    while (!s.Eof()) {
        auto r = std::make_shared<TLevelRecord>();
        try {
            r->id = static_cast<uint8_t>(ReadByte(s));
            r->GameType = static_cast<uint8_t>(ReadByte(s));
            for (int i = 0; i < 3; ++i) {
                const int n = ReadByte(s);
                r->name[i].clear();
                for (unsigned char c : ReadString(s, n)) AppendUtf8(r->name[i], c);
                r->scores[i] = ReadInt(s);
            }
        } catch (const TStreamError&) {
            problem = "the file ends inside the table of level " + std::to_string(r->id);
            break;
        }
        if (!seen.insert({r->id, r->GameType}).second) {
            problem = "level " + std::to_string(r->id) + " has a second table";
            break;
        }
        out.push_back(r);
    }
    return out;
}

int TLevelRecord::Load() {
    gLevelRecords.Clear();
    const std::string path = RecordsFilePath();
    std::vector<uint8_t> bytes;
    if (ReadUserFile(path, kMaxRecordsFileSize, bytes) != TFileRead::Read) return 0;
    TMemoryStream in(bytes);
    std::string problem;
    for (const TLevelRecordPtr& r : ReadRecordTables(in, problem)) gLevelRecords.AddLast(r);
    if (!problem.empty()) {
        LogDamagedFile(path, problem + "; the tables before it are kept");
        // A later Save rewrites the file from the shortened list, so the bytes as read are handed
        // over here first.
        KeepDamagedFile(path, bytes);
    }
    return 0;
}

int TLevelRecord::Save() {
    const auto tables = gLevelRecords.ToVector();
    return WritePlayerFile(RecordsFilePath(), [&](TStream& s) { WriteRecordTables(s, tables); }) ? 1 : 0;
}

TLevelRecordPtr TLevelRecord::GetRecord(int id, int type) {
    for (const TLevelRecordPtr& r : gLevelRecords)
        if (r->id == id && r->GameType == type) return r;
    return Create(id, type);
}

int TLevelRecord::SetRecord(int id, int type, const std::string& name, int score) {
    TLevelRecordPtr r = GetRecord(id, type);
    for (int i = 0; i < 3; ++i) {
        // An equal score takes no place, and the break lets one result fill only one row.
        if (score > r->scores[i]) {
            r->scores[i] = score;
            r->name[i] = name;
            break;
        }
    }
    return 0;
}

void ResetLevelRecordGlobals() { gLevelRecords.Clear(); }
