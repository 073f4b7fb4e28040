// The save file's layout on plain structs, with no tie to the running game:
// the profile code fills and reads these; the village's block is the
// village's own record (village/village_record.h), which the village
// captures and restores itself. Little-endian throughout.
//
//   head     u8 length + version text, u8 length + name, u8 data flag
//   header   37 bytes (TSaveHeader), only when the data flag is 1
//   village  the rest of the file (TVillageRecord)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "village/save_limits.h"
#include "village/village_record.h"

struct TSaveHead {
    std::string version;  // must equal gVersionText
    std::string name;     // the player's name as stored (UTF-8 in memory)
    bool hasData = false;
};

// The progress counters every loader reads.
struct TSaveHeader {
    int32_t GameMode = 0;  // 0 Normal, 1 Relaxed
    int32_t Stage = 0;
    int32_t Level = 0;
    int32_t Island = 0;  // 1 desert, 2 snow; 0 reads as 1
    float Skill = 0;
    int32_t Scores = 0;
    int32_t Money = 0;
    int32_t DayTime = 0;  // the village's day phase as stored, see StoredDayTime
    int32_t GameCompleted = 0;
    uint8_t Skips = 3;
};

struct TSaveFile {
    bool headRead = false;  // the head was read whole
    TSaveHead head;
    TSaveHeader header;      // meaningful only with head.hasData
    TVillageRecord village;  // likewise
};

bool operator==(const TSaveHeader& a, const TSaveHeader& b);
bool operator==(const TVillagerRecord& a, const TVillagerRecord& b);
bool operator==(const TBuildingRecord& a, const TBuildingRecord& b);
bool operator==(const TTrophyRecord& a, const TTrophyRecord& b);
bool operator==(const TVillageRecord& a, const TVillageRecord& b);

// Writers. Each throws TStreamError when a text does not fit its length
// field or the stream refuses the bytes, so a writer handed to
// WriteFileAtomic leaves the old file in place.
void WriteSaveHead(TStream& s, const TSaveHead& head);
void WriteSaveHeader(TStream& s, const TSaveHeader& header);
void WriteVillageBlock(TStream& s, const TVillageRecord& village);
std::vector<uint8_t> EncodeSaveFile(const TSaveFile& file);

// The check the game's save makes before it writes: a value outside the
// bounds the reader enforces (save_limits.h and the header's ranges below)
// is a fault of the running game. Each is logged and brought inside (a
// number to its nearest bound, a value that is no number to 0 or the
// first one allowed, a list cut to its bound), so a save the game writes is
// one it reads back.
void KeepSaveBounds(TSaveHeader& header, TVillageRecord& village);

// Readers. Every count and length is checked against the bytes left before
// anything is allocated; a value the game cannot use (a game mode other than
// 0 and 1, an island above 2, a day phase outside 0..6, a stage or level
// outside 0..9999, a skill or speed that is no number, a villager farther
// from the village than kMaxSavedCoordinate, a raid damage, a count of
// villagers, of buildings, of trophies or of one building's occupants or
// residents above what a village holds) is damage too. Each throws TStreamError on damage or a short read.
// Values that only count or name are taken within their bounds instead, with
// a log line: a score or coins outside 0..kMaxSavedScores/kMaxSavedMoney at
// the nearest bound, a text longer than kMaxSavedTextLength cut to it.
TSaveHead ReadSaveHead(TStream& s);
TSaveHeader ReadSaveHeader(TStream& s);
TVillageRecord ReadVillageBlock(TStream& s);
// The whole file into `file`; the header and village only when the data flag
// is set, and a file whose version is not `version` stops after the head.
// On damage it throws TStreamError, and `file` keeps the parts (head,
// header) that were read whole before it.
void DecodeSaveFile(const std::vector<uint8_t>& bytes, const std::string& version, TSaveFile& file);
// The most bytes a save's head and header take: two texts of at most 255
// bytes with their lengths, the data flag and the header.
constexpr size_t kMostSaveHeadBytes = 1 + 255 + 1 + 255 + 1 + 37;
// The head, and the header when the data flag is set, from the first bytes of
// a save (at most kMostSaveHeadBytes are read), as DecodeSaveFile reads them;
// the village is not read. Throws TStreamError on damage to them.
void DecodeSaveHead(const std::vector<uint8_t>& start, const std::string& version, TSaveFile& file);

// The day phase (1..6) as the file stores it: one less, with 6 for phase 1.
// The village advances the phase once when it resumes a saved stage, which
// brings the stored value back to the phase that was saved.
int32_t StoredDayTime(int phase);
// The phase after `phase` in the day's cycle (6 is followed by 1).
int NextDayPhase(int phase);
