// Level records: the three best names and scores of every level, per game
// type, shared by all players and kept in records.dat of the data folder:
// tables one after another to the end of the file, each
//   u8 level, u8 game type, 3 x (u8 length, the name's bytes, i32 score).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/list.h"
#include "platform/stream.h"

class TLevelRecord {
public:
    uint8_t GameType = 0;  // 0 Normal, 1 Relaxed
    uint8_t id = 0;        // the level
    std::string name[3];   // best first
    int scores[3] = {0, 0, 0};

    // A table with invented entries (names from the score-name list, Normal
    // scores Rand(10,15)*100*(3-i), Relaxed Rand(5,7)*100*(3-i)), appended
    // to gLevelRecords.
    static std::shared_ptr<TLevelRecord> Create(int id, int type);
    // Fills gLevelRecords from records.dat. A missing or empty file leaves it
    // empty. A damaged file keeps every whole table before the damage, is
    // logged and is kept beside as records.dat.bad. Returns 0.
    static int Load();
    // Writes every table of gLevelRecords to records.dat, wholly or not at
    // all. Returns 1, or 0 (logged) when the file could not be written.
    static int Save();
    // The table of that level and type, made with Create when there is none.
    static std::shared_ptr<TLevelRecord> GetRecord(int id, int type);
    // Enters a result: at the first entry (best first) whose score it beats
    // strictly, the result replaces that entry; the entries below stay where
    // they are. A result that beats none changes nothing. Returns 0.
    static int SetRecord(int id, int type, const std::string& name, int score);
};
using TLevelRecordPtr = std::shared_ptr<TLevelRecord>;

extern TList<TLevelRecord> gLevelRecords;

// The file's layout. Names keep the low 8 bits of each character; a name
// longer than 255 bytes throws TStreamError.
void WriteRecordTables(TStream& s, const std::vector<TLevelRecordPtr>& tables);
// Reads tables to the end of the stream. When the stream ends inside a table
// or a table repeats one already read, reading stops there: `problem` says
// why and the tables before it are returned.
std::vector<TLevelRecordPtr> ReadRecordTables(TStream& s, std::string& problem);

std::string RecordsFilePath();

// The list emptied.
void ResetLevelRecordGlobals();
