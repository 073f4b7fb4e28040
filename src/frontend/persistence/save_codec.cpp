#include "frontend/persistence/save_codec.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "framework/core/save_strings.h"
#include "framework/text/log.h"
#include "platform/text_stream.h"
#include "puzzle/level/pack_limits.h"
#include "shell/village_type.h"

// A level pack's stage, and the one the game counts on to after the last
// level, must read back from the save that keeps them.
static_assert(kPackMaxStage + 1 <= kMaxSavedStage, "a pack's stage must fit a save");

// The longest save the writer can make, every list and text at its bound: a
// head of two u8-long texts and a flag, the header, and the village. A
// character takes at most two UTF-16 units in a wide text and one byte in a
// byte text. The game writes only saves its reader takes.
constexpr int64_t kMostWideTextBytes = 4 + 4 * int64_t{kMaxSavedTextLength};
constexpr int64_t kMostByteTextBytes = 4 + int64_t{kMaxSavedTextLength};
constexpr int64_t kMostVillagerBytes = 3 * 4 + 4 + kMostWideTextBytes + 8 * 4 + 2 * kMostByteTextBytes;
constexpr int64_t kMostBuildingBytes = kMostByteTextBytes + 4 + 2 * (4 + 4 * int64_t{kMaxSavedVillagers});
constexpr int64_t kMostTrophyBytes = kMostByteTextBytes + 4 + 4;
constexpr int64_t kMostSaveBytes = 2 * (1 + 255) + 1 + 37 + 4 + 4 + kMaxSavedVillagers * kMostVillagerBytes + 4 +
                                   kMaxSavedBuildings * kMostBuildingBytes + 4 + kMaxSavedTrophies * kMostTrophyBytes +
                                   4 + 4;
static_assert(kMostSaveBytes <= kMaxSaveFileSize, "the longest save the game writes must fit its reader");

namespace {

// The smallest size of each record, for checking a count against the bytes
// left: a villager with empty texts, a building without occupants, a trophy
// with an empty name.
constexpr int64_t kMinVillagerBytes = 3 * 4 + 4 + 4 + 8 * 4 + 4 + 4;
constexpr int64_t kMinBuildingBytes = 4 + 4 + 4 + 4;
constexpr int64_t kMinTrophyBytes = 4 + 4 + 4;

int64_t BytesLeft(const TStream& s) { return s.Size() - s.Pos(); }

// The bounds of single values, which the writer keeps and the reader
// enforces (the counts are checked by ReadCount and KeepSaveBounds).
bool CoordinateInBounds(int32_t v) { return v >= -kMaxSavedCoordinate && v <= kMaxSavedCoordinate; }
bool GameModeInBounds(int32_t mode) { return mode == 0 || mode == 1; }
bool IslandInBounds(int32_t island) { return island >= VILLAGE_NONE && island <= VILLAGE_SNOW; }
bool DayTimeInBounds(int32_t dayTime) { return dayTime >= 0 && dayTime <= 6; }
bool RaidDamageInBounds(int32_t damage) { return damage >= 0 && damage <= kMaxSavedVillagers; }

// The first kMaxSavedTextLength characters of `text`; true when it was longer.
bool CutSavedText(std::string& text) {
    size_t pos = 0;
    for (int32_t n = 0; n < kMaxSavedTextLength && pos < text.size(); ++n) NextCodePoint(text, pos);
    if (pos >= text.size()) return false;
    text.resize(pos);
    return true;
}

// Cuts each text of the village to its bound; returns how many were longer.
int CutVillageTexts(TVillageRecord& v) {
    int cut = 0;
    for (TVillagerRecord& c : v.villagers)
        for (std::string* text : {&c.name, &c.house, &c.sweet_home}) cut += CutSavedText(*text) ? 1 : 0;
    for (TBuildingRecord& b : v.buildings) cut += CutSavedText(b.upgrade_name) ? 1 : 0;
    for (TTrophyRecord& t : v.trophies) cut += CutSavedText(t.name) ? 1 : 0;
    return cut;
}

// Brings `value` inside lo..hi, noting the fault.
void KeepInside(int32_t& value, int32_t lo, int32_t hi, const char* what, std::vector<std::string>& faults) {
    if (value >= lo && value <= hi) return;
    faults.push_back(std::string(what) + " " + std::to_string(value));
    value = value < lo ? lo : hi;
}

// Drops the entries of a list after its first `most`, noting the fault.
template <typename T>
void KeepFirst(std::vector<T>& list, int32_t most, const char* what, std::vector<std::string>& faults) {
    if (list.size() <= static_cast<size_t>(most)) return;
    faults.push_back(std::to_string(list.size()) + " " + what);
    list.resize(static_cast<size_t>(most));
}

// A count read from the file, at most what the rest of the file can hold
// and at most `most`, what the village can hold.
int32_t ReadCount(TStream& s, int64_t minRecordBytes, int32_t most, const char* what) {
    const int32_t n = ReadInt(s);
    if (n < 0 || static_cast<int64_t>(n) * minRecordBytes > BytesLeft(s))
        throw TStreamError(std::string("impossible ") + what + " count " + std::to_string(n));
    if (n > most)
        throw TStreamError(std::to_string(n) + " " + what + " records, more than the " + std::to_string(most) +
                           " a save may hold");
    return n;
}

// A u8 length and one byte per character (the low 8 bits of its code).
void WriteShortText(TStream& s, const std::string& text) {
    std::string bytes;
    for (size_t pos = 0; pos < text.size();) bytes += static_cast<char>(NextCodePoint(text, pos) & 0xFF);
    if (bytes.size() > 255) throw TStreamError("a text of " + std::to_string(bytes.size()) + " bytes");
    WriteByte(s, static_cast<int>(bytes.size()));
    WriteString(s, bytes);
}

std::string ReadShortText(TStream& s) {
    const int n = ReadByte(s);
    std::string out;
    for (unsigned char c : ReadString(s, n)) AppendUtf8(out, c);
    return out;
}

// A building's occupants or residents: never more than the villagers.
std::vector<int32_t> ReadIds(TStream& s, const char* what) {
    std::vector<int32_t> ids(static_cast<size_t>(ReadCount(s, 4, kMaxSavedVillagers, what)));
    for (int32_t& id : ids) id = ReadInt(s);
    return ids;
}

void WriteIds(TStream& s, const std::vector<int32_t>& ids) {
    WriteInt(s, static_cast<int32_t>(ids.size()));
    for (int32_t id : ids) WriteInt(s, id);
}

auto Fields(const TSaveHeader& h) {
    return std::tie(h.GameMode, h.Stage, h.Level, h.Island, h.Skill, h.Scores, h.Money, h.DayTime,
                    h.GameCompleted, h.Skips);
}
auto Fields(const TVillagerRecord& v) {
    return std::tie(v.ID, v.x, v.y, v.speed, v.name, v.creature_color, v.Sex, v.Brainless, v.hided, v.unhide_flag,
                    v.unhide_time, v.settled, v.in_da_house, v.house, v.sweet_home);
}
auto Fields(const TBuildingRecord& b) { return std::tie(b.upgrade_name, b.Hide, b.inside, b.residents); }
auto Fields(const TTrophyRecord& t) { return std::tie(t.name, t.enabled, t.hide); }
auto Fields(const TVillageRecord& v) {
    return std::tie(v.ParaziteDamage, v.villagers, v.buildings, v.trophies, v.Portal_state, v.GateState);
}

}  // namespace

bool operator==(const TSaveHeader& a, const TSaveHeader& b) { return Fields(a) == Fields(b); }
bool operator==(const TVillagerRecord& a, const TVillagerRecord& b) { return Fields(a) == Fields(b); }
bool operator==(const TBuildingRecord& a, const TBuildingRecord& b) { return Fields(a) == Fields(b); }
bool operator==(const TTrophyRecord& a, const TTrophyRecord& b) { return Fields(a) == Fields(b); }
bool operator==(const TVillageRecord& a, const TVillageRecord& b) { return Fields(a) == Fields(b); }

void WriteSaveHead(TStream& s, const TSaveHead& head) {
    WriteShortText(s, head.version);
    WriteShortText(s, head.name);
    WriteByte(s, head.hasData ? 1 : 0);
}

void WriteSaveHeader(TStream& s, const TSaveHeader& h) {
    WriteInt(s, h.GameMode);
    WriteInt(s, h.Stage);
    WriteInt(s, h.Level);
    WriteInt(s, h.Island);
    WriteFloat(s, h.Skill);
    WriteInt(s, h.Scores);
    WriteInt(s, h.Money);
    WriteInt(s, h.DayTime);
    WriteInt(s, h.GameCompleted);
    WriteByte(s, h.Skips);
}

void WriteVillageBlock(TStream& s, const TVillageRecord& v) {
    WriteInt(s, v.ParaziteDamage);
    WriteInt(s, static_cast<int32_t>(v.villagers.size()));
    for (const TVillagerRecord& c : v.villagers) {
        WriteInt(s, c.ID);
        WriteInt(s, c.x);
        WriteInt(s, c.y);
        WriteFloat(s, c.speed);
        WriteWideString(s, c.name);
        for (int32_t field : {c.creature_color, c.Sex, c.Brainless, c.hided, c.unhide_flag, c.unhide_time, c.settled,
                              c.in_da_house})
            WriteInt(s, field);
        WriteByteString(s, c.house);
        WriteByteString(s, c.sweet_home);
    }
    WriteInt(s, static_cast<int32_t>(v.buildings.size()));
    for (const TBuildingRecord& b : v.buildings) {
        WriteByteString(s, b.upgrade_name);
        WriteInt(s, b.Hide);
        WriteIds(s, b.inside);
        WriteIds(s, b.residents);
    }
    WriteInt(s, static_cast<int32_t>(v.trophies.size()));
    for (const TTrophyRecord& t : v.trophies) {
        WriteByteString(s, t.name);
        WriteInt(s, t.enabled);
        WriteInt(s, t.hide);
    }
    WriteInt(s, v.Portal_state);
    WriteInt(s, v.GateState);
}

std::vector<uint8_t> EncodeSaveFile(const TSaveFile& file) {
    TMemoryStream out;
    WriteSaveHead(out, file.head);
    if (file.head.hasData) {
        WriteSaveHeader(out, file.header);
        WriteVillageBlock(out, file.village);
    }
    return out.Data();
}

void KeepSaveBounds(TSaveHeader& h, TVillageRecord& v) {
    std::vector<std::string> faults;
    if (!GameModeInBounds(h.GameMode)) faults.push_back("game mode " + std::to_string(std::exchange(h.GameMode, 0)));
    if (!IslandInBounds(h.Island))
        faults.push_back("island " + std::to_string(std::exchange(h.Island, VILLAGE_DESERT)));
    if (!DayTimeInBounds(h.DayTime))
        faults.push_back("day phase " + std::to_string(std::exchange(h.DayTime, StoredDayTime(1))));
    KeepInside(h.Stage, 0, kMaxSavedStage, "stage", faults);
    KeepInside(h.Level, 0, kMaxSavedLevel, "level", faults);
    KeepInside(h.Scores, 0, kMaxSavedScores, "score", faults);
    KeepInside(h.Money, 0, kMaxSavedMoney, "coins", faults);
    if (!std::isfinite(h.Skill)) {
        faults.push_back("a skill that is no number");
        h.Skill = 0;
    }
    KeepInside(v.ParaziteDamage, 0, kMaxSavedVillagers, "raid damage", faults);
    KeepFirst(v.villagers, kMaxSavedVillagers, "villagers", faults);
    for (TVillagerRecord& c : v.villagers) {
        KeepInside(c.x, -kMaxSavedCoordinate, kMaxSavedCoordinate, "villager x", faults);
        KeepInside(c.y, -kMaxSavedCoordinate, kMaxSavedCoordinate, "villager y", faults);
        if (!std::isfinite(c.speed)) {
            faults.push_back("villager speed that is no number");
            c.speed = 0;
        }
    }
    KeepFirst(v.buildings, kMaxSavedBuildings, "buildings", faults);
    for (TBuildingRecord& b : v.buildings) {
        KeepFirst(b.inside, kMaxSavedVillagers, "occupants", faults);
        KeepFirst(b.residents, kMaxSavedVillagers, "residents", faults);
    }
    KeepFirst(v.trophies, kMaxSavedTrophies, "trophies", faults);
    if (const int cut = CutVillageTexts(v)) faults.push_back(std::to_string(cut) + " names too long");
    for (const std::string& f : faults)
        LogWrite("the game to be saved holds " + f + ", outside what a save holds; it is saved inside the bounds",
                 LOG_ERROR, "profiles");
}

TSaveHead ReadSaveHead(TStream& s) {
    TSaveHead head;
    head.version = ReadShortText(s);
    head.name = ReadShortText(s);
    head.hasData = ReadByte(s) != 0;
    return head;
}

TSaveHeader ReadSaveHeader(TStream& s) {
    TSaveHeader h;
    h.GameMode = ReadInt(s);
    h.Stage = ReadInt(s);
    h.Level = ReadInt(s);
    h.Island = ReadInt(s);
    h.Skill = ReadFloat(s);
    h.Scores = ReadInt(s);
    h.Money = ReadInt(s);
    h.DayTime = ReadInt(s);
    h.GameCompleted = ReadInt(s);
    h.Skips = static_cast<uint8_t>(ReadByte(s));
    // The game indexes tables and loads villages with these.
    if (!GameModeInBounds(h.GameMode)) throw TStreamError("game mode " + std::to_string(h.GameMode));
    if (!IslandInBounds(h.Island)) throw TStreamError("island " + std::to_string(h.Island));
    if (!DayTimeInBounds(h.DayTime)) throw TStreamError("day phase " + std::to_string(h.DayTime));
    if (h.Stage < 0 || h.Stage > kMaxSavedStage) throw TStreamError("stage " + std::to_string(h.Stage));
    if (h.Level < 0 || h.Level > kMaxSavedLevel) throw TStreamError("level " + std::to_string(h.Level));
    if (!std::isfinite(h.Skill)) throw TStreamError("a skill that is no number");
    // Points and coins only count: a value out of bounds is held at the
    // bound, and the player plays on.
    std::vector<std::string> faults;
    KeepInside(h.Scores, 0, kMaxSavedScores, "a score of", faults);
    KeepInside(h.Money, 0, kMaxSavedMoney, "coins of", faults);
    for (const std::string& f : faults)
        LogWrite("the save holds " + f + ", outside what a save holds; the game takes the nearest bound", LOG_WARNING,
                 "profiles");
    return h;
}

TVillageRecord ReadVillageBlock(TStream& s) {
    TVillageRecord v;
    v.ParaziteDamage = ReadInt(s);
    // The next new stage brings a newcomer for each villager a raid took.
    if (!RaidDamageInBounds(v.ParaziteDamage))
        throw TStreamError("raid damage " + std::to_string(v.ParaziteDamage) + " outside 0.." +
                           std::to_string(kMaxSavedVillagers));
    v.villagers.resize(static_cast<size_t>(ReadCount(s, kMinVillagerBytes, kMaxSavedVillagers, "villager")));
    for (TVillagerRecord& c : v.villagers) {
        c.ID = ReadInt(s);
        c.x = ReadInt(s);
        c.y = ReadInt(s);
        if (!CoordinateInBounds(c.x) || !CoordinateInBounds(c.y))
            throw TStreamError("a villager at " + std::to_string(c.x) + "," + std::to_string(c.y) + ", farther than " +
                               std::to_string(kMaxSavedCoordinate) + " from the village");
        c.speed = ReadFloat(s);
        if (!std::isfinite(c.speed)) throw TStreamError("a villager's speed that is no number");
        c.name = ReadWideString(s);
        for (int32_t* field : {&c.creature_color, &c.Sex, &c.Brainless, &c.hided, &c.unhide_flag, &c.unhide_time,
                               &c.settled, &c.in_da_house})
            *field = ReadInt(s);
        c.house = ReadByteString(s);
        c.sweet_home = ReadByteString(s);
    }
    v.buildings.resize(static_cast<size_t>(ReadCount(s, kMinBuildingBytes, kMaxSavedBuildings, "building")));
    for (TBuildingRecord& b : v.buildings) {
        b.upgrade_name = ReadByteString(s);
        b.Hide = ReadInt(s);
        b.inside = ReadIds(s, "occupant");
        b.residents = ReadIds(s, "resident");
    }
    v.trophies.resize(static_cast<size_t>(ReadCount(s, kMinTrophyBytes, kMaxSavedTrophies, "trophy")));
    for (TTrophyRecord& t : v.trophies) {
        t.name = ReadByteString(s);
        t.enabled = ReadInt(s);
        t.hide = ReadInt(s);
    }
    v.Portal_state = ReadInt(s);
    v.GateState = ReadInt(s);
    // A name longer than the game makes names nothing: cut, it still names
    // nothing, and the save stays one the game can write back.
    if (const int cut = CutVillageTexts(v))
        LogWrite("the save holds " + std::to_string(cut) + " names longer than " +
                     std::to_string(kMaxSavedTextLength) + " characters; they are cut",
                 LOG_WARNING, "profiles");
    return v;
}

namespace {

// The head and the header of `file` from `in`; false when nothing more is to
// be read (another version, or no data part).
bool DecodeHeadAndHeader(TStream& in, const std::string& version, TSaveFile& file) {
    file.head = ReadSaveHead(in);
    file.headRead = true;
    if (file.head.version != version || !file.head.hasData) return false;
    file.header = ReadSaveHeader(in);
    return true;
}

}  // namespace

void DecodeSaveFile(const std::vector<uint8_t>& bytes, const std::string& version, TSaveFile& file) {
    file = TSaveFile();
    if (static_cast<int64_t>(bytes.size()) > kMaxSaveFileSize) throw TStreamError("the file is too long");
    // Read in place: a save may be megabytes, and the caller keeps its bytes.
    TByteViewStream in(bytes);
    if (DecodeHeadAndHeader(in, version, file)) file.village = ReadVillageBlock(in);
}

void DecodeSaveHead(const std::vector<uint8_t>& start, const std::string& version, TSaveFile& file) {
    file = TSaveFile();
    TByteViewStream in(start);
    DecodeHeadAndHeader(in, version, file);
}

int32_t StoredDayTime(int phase) { return phase == 1 ? 6 : phase - 1; }

int NextDayPhase(int phase) { return phase >= 6 ? 1 : phase + 1; }
