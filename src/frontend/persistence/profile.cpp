#include "frontend/persistence/profile.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>

#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "frontend/persistence/level_record.h"
#include "frontend/persistence/scores_file.h"
#include "shell/app/user_files.h"
#include "frontend/persistence/village_store.h"
#include "frontend/trophies/trophy.h"
#include "platform/files.h"
#include "platform/system.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/app/data_folder.h"
#include "shell/app/startup.h"
#include "shell/text/language.h"
#include "shell/village_type.h"
#include "village/screen/village_screen.h"
#include "village/village_record.h"

TList<TProfile> gProfileList;

namespace {

// The damaged saves the last listing found, not yet told.
TDamagedSaves gDamagedSaves;

// Counts a damaged save the listing refused, kept aside as keptAs ("" when
// it could not be).
void NoteDamagedSave(const std::string& name, const std::string& keptAs) {
    if (gDamagedSaves.count++ == 0) {
        gDamagedSaves.name = name;
        gDamagedSaves.keptAs = keptAs;
    }
    if (keptAs.empty()) ++gDamagedSaves.unkept;
}

void SetCurrent(const TProfilePtr& profile) {
    if (gPlayer) gPlayer->Profile = profile;
}

// The village of the current profile's type (0 counts as 1).
void LoadProfileVillage(TGameData& data) {
    if (data.Island == VILLAGE_NONE) data.Island = VILLAGE_DESERT;
    SwitchVillage(data.Island);
}

enum class TDecoded { Whole, OtherVersion, Damaged };

// Runs `decode` on a save's bytes into `file`. A file of another version or
// a damaged one is logged and kept beside as <path>.bad: `whole` gives the
// file's bytes for the copy (asked for only then), and `kept` receives where
// they were kept. With `syncCopy` false the copy is flushed later, with the
// listing's other copies.
TDecoded DecodeChecked(const std::string& path, const std::function<void()>& decode, const TSaveFile& file,
                       const std::function<bool(std::vector<uint8_t>&)>& whole, TKeptCopy& kept,
                       bool syncCopy = true) {
    TDecoded decoded = TDecoded::Whole;
    try {
        decode();
    } catch (const std::exception& e) {
        LogDamagedFile(path, e.what());
        decoded = TDecoded::Damaged;
    }
    if (decoded == TDecoded::Whole && file.head.version != gVersionText) {
        LogWrite("Save file version(" + file.head.version + ") <> game version (" + gVersionText + ")", LOG_MESSAGE);
        decoded = TDecoded::OtherVersion;
    }
    if (decoded == TDecoded::Whole) return decoded;
    std::vector<uint8_t> bytes;
    if (whole(bytes)) kept = KeepDamagedFile(path, bytes, syncCopy);
    else LogWrite(path + " cannot be read again to be kept", LOG_ERROR, "profiles");
    return decoded;
}

// Decodes a save file's bytes, checked as above.
TDecoded DecodeChecked(const std::string& path, const std::vector<uint8_t>& bytes, TSaveFile& file,
                       TKeptCopy& kept) {
    return DecodeChecked(
        path, [&] { DecodeSaveFile(bytes, gVersionText, file); }, file,
        [&](std::vector<uint8_t>& copy) {
            copy = bytes;
            return true;
        },
        kept);
}

// A whole save file's bytes from an open stream.
bool ReadSaveBytes(TStream& in, std::vector<uint8_t>& bytes) {
    if (in.Size() - in.Pos() > kMaxSaveFileSize) return false;
    try {
        bytes = ReadAllBytes(in);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The first bytes of a save, as many as its head and header can take.
std::vector<uint8_t> ReadSaveStart(TStream& in) {
    const int64_t left = std::max<int64_t>(0, in.Size() - in.Pos());
    std::vector<uint8_t> start(static_cast<size_t>(std::min<int64_t>(left, kMostSaveHeadBytes)));
    start.resize(in.Read(start.data(), start.size()));
    return start;
}

bool TrophyKnown(const std::string& name) { return TTrophy::Get(name) != nullptr; }

// True for bytes the profile list takes as a player's save: whole, or of
// another version but naming a player.
bool IsPlayersSave(const std::vector<uint8_t>& bytes) {
    TSaveFile file;
    try {
        DecodeSaveFile(bytes, gVersionText, file);
    } catch (const std::exception&) {
        return false;
    }
    return file.head.version == gVersionText || IsProfileName(file.head.name);
}

// The main text table's entry for a save that could not be written.
constexpr int kTextSaveFailed = 61;

// The player's message for a save of `name` to `path` that failed.
std::string SaveFailureText(const std::string& name, const std::string& path, const TFileWrite& written) {
    return FillText(gStringText[kTextSaveFailed], {name, WriteFailureReason(written.error, path)});
}

}  // namespace

bool IsProfileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxProfileName) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string FilterProfileName(const std::string& text) {
    std::string name;
    for (const char c : text)
        if (name.size() < kMaxProfileName && IsProfileName(std::string(1, c))) name += c;
    return name;
}

std::string UserFilePath() { return DataFolder() + "user.dat"; }

void WriteUserName(TStream& s, const std::string& name) {
    if (name.size() > 255) throw TStreamError("a name longer than 255 bytes");
    WriteByte(s, static_cast<int>(name.size()));
    WriteString(s, name);
}

std::string ReadUserName(TStream& s) {
    const int n = ReadByte(s);
    return ReadString(s, n);
}

// ---- TGameData ----

TSaveHeader TGameData::Header() const {
    TSaveHeader h;
    h.GameMode = GameMode;
    h.Stage = Stage;
    h.Level = Level;
    h.Island = Island;
    h.Skill = Skill;
    h.Scores = Scores;
    h.Money = Money;
    h.DayTime = DayTime;
    h.GameCompleted = GameCompleted;
    h.Skips = Skips;
    return h;
}

void TGameData::SetHeader(const TSaveHeader& h) {
    GameMode = h.GameMode;
    Stage = h.Stage;
    Level = h.Level;
    Island = h.Island;
    Skill = h.Skill;
    Scores = h.Scores;
    Money = h.Money;
    DayTime = h.DayTime;
    GameCompleted = h.GameCompleted;
    Skips = h.Skips;
}

int TGameData::LoadHeader(TStream& s) {
    SetHeader(ReadSaveHeader(s));
    return 0;
}

int TGameData::SaveData(TStream& s) {
    if (gGame) {
        GameMode = gGame->GameMode;
        Stage = gGame->Stage;
        Level = gGame->Level;
    }
    Island = gVillageType;
    if (gPlayer) {
        Scores = gPlayer->scores;
        Money = gPlayer->money;
    }
    DayTime = StoredDayTime(VillageStore().DayPhase());
    TVillageRecord village = VillageStore().Capture(gTime);
    for (const TTrophyPtr& t : gTrophyList) village.trophies.push_back({t->name, t->enabled, t->hide});
    TSaveHeader header = Header();
    KeepSaveBounds(header, village);
    WriteSaveHeader(s, header);
    WriteVillageBlock(s, village);
    return 0;
}

int TGameData::LoadData(TStream& s) {
    const TSaveHeader header = ReadSaveHeader(s);
    Restore(header, ReadVillageBlock(s));
    return 0;
}

void TGameData::Restore(const TSaveHeader& header, TVillageRecord village) {
    TVillageStore& store = VillageStore();
    store.LoadClear();
    TTrophy::LoadClear();
    SetHeader(header);
    if (gPlayer) {
        gPlayer->money = Money;
        gPlayer->scores = Scores;
    }
    if (gGame) gGame->GameMode = GameMode;
    UnsavedPurchases = 0;
    store.SetDayPhase(DayTime);
    CheckLoadedVillage(
        village, [&](const std::string& n) { return store.HasBuilding(n); }, TrophyKnown);
    // Villagers removed before the save (parasites clicked away) leave gaps
    // in the IDs: a newcomer must not take the ID of one still living.
    const int highestId = HighestOrdinaryId(village);
    const std::vector<TTrophyRecord> trophies = std::move(village.trophies);
    store.Restore(std::move(village), gTime);
    store.KeepIdsAbove(highestId);
    for (const TTrophyRecord& r : trophies) {
        const TTrophyPtr t = TTrophy::Get(r.name);
        t->enabled = r.enabled;
        t->hide = r.hide;
    }
}

int TGameData::EraseData() {
    VillageStore().Erase();
    TTrophy::LoadClear();
    if (gPlayer) {
        gPlayer->money = 0;
        gPlayer->scores = 0;
    }
    if (gGame) {
        gGame->Level = 1;
        gGame->Stage = 1;
        gGame->CustomLevel = 0;
    }
    Stage = 0;
    Level = 0;
    Island = VILLAGE_DESERT;
    SwitchVillage(VILLAGE_DESERT);
    Scores = Money = DayTime = Time = 0;
    Skill = 0;
    GameMode = 0;
    Skips = 3;
    UnsavedPurchases = 0;
    return 0;
}

// ---- TProfile ----

TProfilePtr TProfile::Create(const std::string& name, int save) {
    if (!IsProfileName(name)) {
        LogWrite("\"" + name + "\" is no player name (1 to 8 letters and digits); no profile is made", LOG_WARNING,
                 "profiles");
        return nullptr;
    }
    auto profile = std::make_shared<TProfile>();
    profile->name = name;
    profile->path = ProfileFolder() + name + ".dat";
    profile->data = std::make_shared<TGameData>();
    profile->data->EraseData();
    if (save) profile->Save();
    gProfileList.AddLast(profile);
    return profile;
}

namespace {

// Takes what a reading of the profile's save found: the stored name, and the
// header when the file was whole. Returns 1 when a header was taken over.
int TakeReading(TProfile& p, TDecoded decoded, const TSaveFile& file, const TKeptCopy& kept) {
    p.keptAs = kept.path;
    p.keptNow = kept.made;
    p.refused =
        decoded == TDecoded::Damaged || (decoded == TDecoded::OtherVersion && !IsProfileName(file.head.name));
    // The stored name stands even when the rest cannot be used, if it is a
    // name the name box could have made. One that is not (changed by hand,
    // control characters) gives way to the file's own name, filtered by the
    // same rule: the player keeps the save under the name it is filed as.
    if (file.headRead) {
        if (IsProfileName(file.head.name)) {
            p.name = file.head.name;
        } else {
            std::string named = FilterProfileName(p.name);
            if (named.empty()) named = FilterProfileName(file.head.name);
            LogWrite(p.path + " holds the name \"" + file.head.name +
                         "\", which is no player name (1 to 8 letters and digits); the player is " +
                         (named.empty() ? "left out" : "called " + named),
                     LOG_WARNING, "profiles");
            p.name = named;
        }
    }
    if (decoded != TDecoded::Whole || !file.head.hasData) return 0;
    if (!p.data) p.data = std::make_shared<TGameData>();
    p.data->SetHeader(file.header);
    return 1;
}

// A save too long to be one: moved aside whole before a save replaces it.
void RefuseTooLong(TProfile& p) {
    p.refused = true;
    LogDamagedFile(p.path, "too long to be a save");
    const TKeptCopy moved = MoveDamagedFile(p.path);
    p.keptAs = moved.path;
    p.keptNow = moved.made;
}

// What the players list shows of a save, read from its first bytes alone;
// the rest is read when the player plays. A refused file is handled as a
// whole reading handles it, its copy flushed later with the listing's others.
void ReadListedHeader(TProfile& p) {
    p.refused = false;
    p.keptAs.clear();
    p.keptNow = false;
    if (FileSize(p.path) > kMaxSaveFileSize) return RefuseTooLong(p);
    TStreamPtr in = ReadStream(p.path);
    if (!in) {
        LogWrite(p.path + " cannot be read; the player has the values of a new game", LOG_WARNING, "profiles");
        return;
    }
    TSaveFile file;
    TKeptCopy kept;
    const std::vector<uint8_t> start = ReadSaveStart(*in);
    const TDecoded decoded = DecodeChecked(
        p.path, [&] { DecodeSaveHead(start, gVersionText, file); }, file,
        [&](std::vector<uint8_t>& bytes) { return in->Seek(0) && ReadSaveBytes(*in, bytes); }, kept, false);
    in->Close();
    TakeReading(p, decoded, file, kept);
}

// How many saves a start-up reads whole looking for a player whose save is
// sound (each at most kMaxSaveFileSize): past them the player's save is read
// whole when the game first needs it whole, as every save is.
constexpr int kMostWholeReadsAtStart = 3;

// Leaves a file refused as no save out of the players, and counts it for the
// player's message on the listing that first keeps its bytes aside (and on
// every listing while they cannot be kept); `stem` "" when it was counted
// already.
void LeaveOutRefused(const TProfile& p, const std::string& stem) {
    LogWrite(p.path + " is no save the game can read: no profile; the file is left alone", LOG_WARNING, "profiles");
    if (!stem.empty() && (p.keptNow || p.keptAs.empty()))
        NoteDamagedSave(p.name.empty() ? stem : p.name, StripDir(p.keptAs));
}

}  // namespace

int TProfile::LoadProfiles() {
    gProfileList.Clear();
    gDamagedSaves = {};
    SetCurrent(nullptr);
    const std::string folder = ProfileFolder();
    if (FileType(folder) != FILETYPE_DIR) return 0;
    bool copiesMade = false;
    for (const std::string& entry : LoadDir(folder)) {
        const std::string stem = StripExt(entry);
        if (ExtractExt(entry) != "dat" || stem.empty()) continue;
        const std::string path = folder + entry;
        if (!IsRegularFile(path)) {
            LogWrite(path + " is not a plain file: no profile", LOG_WARNING, "profiles");
            continue;
        }
        auto profile = std::make_shared<TProfile>();
        profile->name = stem;
        profile->path = path;
        profile->data = std::make_shared<TGameData>();
        profile->data->EraseData();
        ReadListedHeader(*profile);
        copiesMade = copiesMade || profile->keptNow;
        if (profile->refused) {
            LeaveOutRefused(*profile, stem);
            continue;
        }
        if (!IsProfileName(profile->name)) {
            LogWrite(path + " gives no player name: no profile; the file is left alone", LOG_WARNING, "profiles");
            continue;
        }
        if (const TProfilePtr same = SearchByName(profile->name)) {
            LogWrite(path + " holds the player " + profile->name + ", who is already " + same->path +
                         "; the file is left alone",
                     LOG_WARNING, "profiles");
            continue;
        }
        gProfileList.AddLast(profile);
    }
    // The copies of damaged saves reach the disk together: each damaged file
    // stays where it is, so none is lost should the machine stop before.
    if (copiesMade && !SyncFolder(folder))
        LogWrite(folder + " could not be flushed to the disk", LOG_ERROR, "profiles");
    TProfilePtr current;
    std::vector<uint8_t> bytes;
    const std::string userPath = UserFilePath();
    if (ReadUserFile(userPath, 1 + 255, bytes) == TFileRead::Read) {
        TMemoryStream in(bytes);
        try {
            current = SearchByName(ReadUserName(in));
        } catch (const TStreamError& e) {
            LogDamagedFile(userPath, e.what());
            KeepDamagedFile(userPath, bytes);
        }
    }
    if (!current) current = gProfileList.Last();
    // The player who plays now is read whole: a save the list took by its
    // header that is damaged further on is left out as the list leaves out
    // others, and the last player left plays instead.
    for (int reads = 0; current && reads < kMostWholeReadsAtStart; ++reads) {
        current->ReloadHeader();
        if (!current->refused) break;
        // The reading counted it already when it kept a copy.
        LeaveOutRefused(*current, current->keptNow ? std::string() : StripExt(StripDir(current->path)));
        gProfileList.Remove(current);
        current = gProfileList.Last();
    }
    SetCurrent(current);
    if (current && current->data) LoadProfileVillage(*current->data);
    return 1;
}

TProfilePtr TProfile::SearchByName(const std::string& name) {
    const std::string wanted = LowerCase(name);
    for (const TProfilePtr& p : gProfileList)
        if (LowerCase(p->name) == wanted) return p;
    return nullptr;
}

int TProfile::Remove() {
    gProfileList.Remove(shared_from_this());
    if (!gProfileList.IsEmpty()) SetCurrent(gProfileList.Last());
    if (!IsRegularFile(path)) return 1;
    if (DeleteFile(path)) return 1;
    LogWrite(path + " could not be deleted", LOG_ERROR, "profiles");
    return 0;
}

int TProfile::Save() {
    if (gGame && gGame->CustomLevel) return 1;
    if (path.empty()) {
        LogWrite("the profile " + name + " has no save file", LOG_ERROR, "profiles");
        return 0;
    }
    TSaveHead head{gVersionText, name, data != nullptr};
    const TFileWrite written = WriteUserFile(path, [&](TStream& s) {
        WriteSaveHead(s, head);
        if (data) data->SaveData(s);
    });
    if (written) {
        // What was bought is in the file now.
        if (data) data->UnsavedPurchases = 0;
        return 1;
    }
    // The log may lie in the folder that refused the save: the player is
    // told directly.
    Notify(SaveFailureText(name, path, written), true);
    return 0;
}

int TProfile::SetUser() {
    const int written = WritePlayerFile(UserFilePath(), [&](TStream& s) { WriteUserName(s, name); }) ? 1 : 0;
    if (!data) data = std::make_shared<TGameData>();
    data->EraseData();
    // A profile that was never saved keeps the values of a new game.
    if (TStreamPtr in = IsRegularFile(path) ? ReadStream(path) : nullptr) LoadHeader(in, 1);
    LoadProfileVillage(*data);
    return written;
}

int TProfile::LoadHeader(const TStreamPtr& stream, int close) {
    if (!stream) {
        LogWrite("the save file of " + name + " cannot be read; the progress in memory stays", LOG_WARNING,
                 "profiles");
        return 0;
    }
    std::vector<uint8_t> bytes;
    const bool read = ReadSaveBytes(*stream, bytes);
    if (close) stream->Close();
    refused = !read;
    keptAs.clear();
    keptNow = false;
    if (!read) {
        RefuseTooLong(*this);
        return 0;
    }
    TSaveFile file;
    TKeptCopy kept;
    const TDecoded decoded = DecodeChecked(path, bytes, file, kept);
    const int taken = TakeReading(*this, decoded, file, kept);
    // Read whole, a save the list took by its header may turn out damaged:
    // the player hears of it as of one the list found.
    if (refused && keptNow) NoteDamagedSave(name.empty() ? StripExt(StripDir(path)) : name, StripDir(keptAs));
    return taken;
}

int TProfile::ReloadHeader() {
    if (!IsRegularFile(path)) {
        LogWrite(path + " cannot be read again; the progress in memory stays", LOG_WARNING, "profiles");
        return 0;
    }
    return LoadHeader(ReadStream(path), 1);
}

int TProfile::LoadData() {
    std::vector<uint8_t> bytes;
    if (ReadUserFile(path, kMaxSaveFileSize, bytes) != TFileRead::Read) {
        LogWrite(path + " cannot be read; the village stays as it is", LOG_WARNING, "profiles");
        return 0;
    }
    TSaveFile file;
    TKeptCopy kept;
    const TDecoded decoded = DecodeChecked(path, bytes, file, kept);
    if (decoded == TDecoded::Damaged && kept.made) NoteDamagedSave(name, StripDir(kept.path));
    if (decoded == TDecoded::OtherVersion) return 0;
    if (!data) data = std::make_shared<TGameData>();
    if (decoded == TDecoded::Damaged) {
        data->EraseData();
        return 0;
    }
    if (!file.head.hasData) return 0;
    // The file's bytes go before the village is built from them.
    std::vector<uint8_t>().swap(bytes);
    data->Restore(file.header, std::move(file.village));
    return 1;
}

TNameClaim TProfile::ClaimName(const std::string& name) {
    TNameClaim claim;
    if (SearchByName(name)) return claim;
    claim.free = true;
    if (!IsProfileName(name)) return claim;
    // The list leaves out a file of this name that is damaged (kept beside
    // as .bad when it was read) or that holds another player: the second is
    // never written over; the first gives its name back once its bytes are
    // safe in a copy.
    const std::string folder = ProfileFolder(), file = LowerCase(name + ".dat");
    for (const std::string& entry : LoadDir(folder)) {
        if (LowerCase(entry) != file) continue;
        const std::string path = folder + entry;
        std::vector<uint8_t> bytes;
        TKeptCopy moved;
        const TFileRead read = ReadUserFile(path, kMaxSaveFileSize, bytes, &moved);
        std::string kept = moved.path;
        if (read == TFileRead::Missing) continue;
        if (read == TFileRead::NotAFile || (read == TFileRead::Read && IsPlayersSave(bytes))) return TNameClaim{};
        TNameClaim refused;
        refused.damagedNotKept = true;
        refused.copiesFull = moved.full;
        refused.keepError = moved.error;
        if (read == TFileRead::Read) {
            const TKeptCopy copy = KeepDamagedFile(path, bytes);
            refused.copiesFull = copy.full;
            refused.keepError = copy.error;
            kept = copy.path;
            if (copy && !DeleteFile(path)) {
                refused.keepError = errno;
                kept.clear();
            }
        }
        if (kept.empty()) return refused;
        claim.keptAs = StripDir(kept);
        LogWrite("the name " + name + " is taken again; the damaged save " + path + " stays as " + kept,
                 LOG_MESSAGE, "profiles");
    }
    return claim;
}

TGameData* CurrentGameData() {
    return gPlayer && gPlayer->Profile ? gPlayer->Profile->data.get() : nullptr;
}

TDamagedSaves TProfile::TakeDamagedSaves() { return std::exchange(gDamagedSaves, TDamagedSaves{}); }

void ResetProfileGlobals() {
    gProfileList.Clear();
    gDamagedSaves = {};
    SetVillageStore(nullptr);
}

void ResetPersistenceGlobals() {
    ResetProfileGlobals();
    ResetUserFileGlobals();
    ResetScoreGlobals();
    ResetLevelRecordGlobals();
    ResetTrophyGlobals();
}
