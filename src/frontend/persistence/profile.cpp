#include "frontend/persistence/profile.h"

#include <cerrno>
#include <utility>

#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "frontend/persistence/level_record.h"
#include "frontend/persistence/scores_file.h"
#include "frontend/persistence/user_files.h"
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

// Decodes a save file's bytes. A file of another version or a damaged one is
// logged and kept beside as <path>.bad; `file` then holds the parts read
// whole before the damage.
// `kept`, when given, receives where the bytes were kept.
TDecoded DecodeChecked(const std::string& path, const std::vector<uint8_t>& bytes, TSaveFile& file,
                       TKeptCopy* kept = nullptr) {
    try {
        DecodeSaveFile(bytes, gVersionText, file);
    } catch (const std::exception& e) {
        LogDamagedFile(path, e.what());
        const TKeptCopy copy = KeepDamagedFile(path, bytes);
        if (kept) *kept = copy;
        return TDecoded::Damaged;
    }
    if (file.head.version != gVersionText) {
        LogWrite("Save file version(" + file.head.version + ") <> game version (" + gVersionText + ")", LOG_MESSAGE);
        const TKeptCopy copy = KeepDamagedFile(path, bytes);
        if (kept) *kept = copy;
        return TDecoded::OtherVersion;
    }
    return TDecoded::Whole;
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

int TProfile::LoadProfiles() {
    gProfileList.Clear();
    gDamagedSaves = {};
    SetCurrent(nullptr);
    const std::string folder = ProfileFolder();
    if (FileType(folder) != FILETYPE_DIR) return 0;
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
        profile->ReloadHeader();
        if (profile->refused) {
            LogWrite(path + " is no save the game can read: no profile; the file is left alone", LOG_WARNING,
                     "profiles");
            // Told on the start that first finds it: later starts find its
            // copy made already.
            if (profile->keptNow || profile->keptAs.empty())
                NoteDamagedSave(profile->name.empty() ? stem : profile->name, StripDir(profile->keptAs));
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
        // Too long to be a save: moved aside whole before a save replaces it.
        LogDamagedFile(path, "too long to be a save");
        const TKeptCopy moved = MoveDamagedFile(path);
        keptAs = moved.path;
        keptNow = moved.made;
        return 0;
    }
    TSaveFile file;
    TKeptCopy kept;
    const TDecoded decoded = DecodeChecked(path, bytes, file, &kept);
    keptAs = kept.path;
    keptNow = kept.made;
    refused = decoded == TDecoded::Damaged ||
              (decoded == TDecoded::OtherVersion && !IsProfileName(file.head.name));
    // The stored name stands even when the rest cannot be used, if it is a
    // name the name box could have made. One that is not (changed by hand,
    // control characters) gives way to the file's own name, filtered by the
    // same rule: the player keeps the save under the name it is filed as.
    if (file.headRead) {
        if (IsProfileName(file.head.name)) {
            name = file.head.name;
        } else {
            std::string kept = FilterProfileName(name);
            if (kept.empty()) kept = FilterProfileName(file.head.name);
            LogWrite(path + " holds the name \"" + file.head.name +
                         "\", which is no player name (1 to 8 letters and digits); the player is " +
                         (kept.empty() ? "left out" : "called " + kept),
                     LOG_WARNING, "profiles");
            name = kept;
        }
    }
    if (decoded != TDecoded::Whole || !file.head.hasData) return 0;
    if (!data) data = std::make_shared<TGameData>();
    data->SetHeader(file.header);
    return 1;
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
    const TDecoded decoded = DecodeChecked(path, bytes, file);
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
