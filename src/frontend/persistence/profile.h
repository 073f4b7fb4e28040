// Player profiles and their save files. Each player has a profile: a name
// and the progress of that player's game, kept in <name>.dat in the profile
// folder (the layout is in save_codec.h). data/user.dat names the player who
// played last: a u8 length and the name's bytes.
//
// Every write replaces its file wholly or not at all, and a failure is
// logged and returned. A damaged save or one of another version is logged
// and kept beside as <file>.bad, and the profile goes on with the values of
// a new game until its next save.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frontend/persistence/save_codec.h"
#include "platform/list.h"
#include "platform/stream.h"
#include "puzzle/game/progress.h"

// A player's progress, shared by the whole game while the player is current.
// The puzzle reads and writes its TGameProgress part (GameCompleted, Level,
// Stage, Island, Skill, Skips).
class TGameData : public TGameProgress {
public:
    int Scores = 0;
    int Money = 0;
    int DayTime = 0;   // the day phase as stored (StoredDayTime)
    int Time = 0;      // not stored
    int GameMode = 0;  // 0 Normal, 1 Relaxed

    TSaveHeader Header() const;
    void SetHeader(const TSaveHeader& h);

    // Reads the 37-byte header into the fields; on damage (TStreamError)
    // the fields stay as they were. Returns 0.
    int LoadHeader(TStream& s);
    // Takes the running game's counters into the fields, then writes the
    // header and the village. Returns 0; throws TStreamError when the stream
    // refuses the bytes.
    int SaveData(TStream& s);
    // Reads the header and the village; only when both read whole does it
    // turn the running game and the village into the saved ones (else it
    // throws TStreamError and changes nothing). Returns 0.
    int LoadData(TStream& s);
    // Makes the profile and the running game a new game. GameCompleted is
    // kept. Returns 0.
    int EraseData();
    // Takes a decoded header and village over, as LoadData does.
    void Restore(const TSaveHeader& header, TVillageRecord village);
};

// Whether a new player may take a name, and what was set aside for it.
struct TNameClaim {
    bool free = false;
    // The file name (no folder) a damaged save of that name is kept under,
    // when one was found in the name's place; "" when there was none.
    std::string keptAs;
    // A name that is no listed player's, refused because the damaged save in
    // its place could not be kept beside it: every name a copy may take holds
    // another file, or the copy failed with keepError (an errno, 0 unknown).
    bool damagedNotKept = false;
    bool copiesFull = false;
    int keepError = 0;
};

// The damaged saves a listing of the players found and nobody was told of
// yet: how many, how many of them could not be kept aside, and the first
// one's player and the file name (no folder) its bytes are kept under, ""
// when they could not be kept. The files themselves stay where they were
// until new players take their names.
struct TDamagedSaves {
    int count = 0;
    int unkept = 0;
    std::string name;
    std::string keptAs;
};

class TProfile : public std::enable_shared_from_this<TProfile> {
public:
    std::string name;  // as shown and stored; compared without regard to case
    std::shared_ptr<TGameData> data;
    std::string path;  // the save file
    // Its file, at the last reading, was no save of this game: damaged, too
    // long, or of another version without a player's name in it.
    bool refused = false;
    // Where that file's bytes were kept at the last reading (the copy's or
    // the moved file's path), "" when none; keptNow when that reading made
    // the copy or moved the file, not an earlier one.
    std::string keptAs;
    bool keptNow = false;

    // A new profile saved as <profile folder>/<name>.dat, on which EraseData
    // has run, appended to gProfileList (not made current); written at once
    // with save != 0. Only names of 1 to 8 letters and digits are taken: any
    // other name is refused with a log line and gives null.
    static std::shared_ptr<TProfile> Create(const std::string& name, int save);
    // Rebuilds gProfileList from the regular files *.dat (in exactly those
    // lower-case letters) of the profile folder, in sorted order, and picks
    // the current profile: the one user.dat names, else the last one. Each
    // file's head and header are read (a bounded read), and only the current
    // profile's file whole; one that is damaged past its header is left out
    // as well and the last one left becomes current (a few times at most:
    // past them a save is read whole when the game first needs it). A file
    // whose stored name equals an earlier profile's without regard to case
    // is logged and left alone, and so is a file refused as no save: neither
    // is a player, so neither can be current. A refused file is counted for
    // TakeDamagedSaves on the listing that first keeps its bytes aside (and
    // on every listing while they cannot be kept), so the player hears of it
    // once; the copies made reach the disk with one flush at the end.
    // Returns 1, or 0 when the folder cannot be listed.
    static int LoadProfiles();
    // What the last LoadProfiles, and every whole reading of a save since
    // (LoadHeader, LoadData), found of damaged saves and nobody took yet,
    // taken as a whole; a count of 0 when there is nothing to tell.
    static TDamagedSaves TakeDamagedSaves();
    // The first listed profile whose name equals `name` without regard to case.
    static std::shared_ptr<TProfile> SearchByName(const std::string& name);
    // Whether a new player may be called `name`: not when a listed profile
    // has it, nor when the profile folder holds a file of that name (without
    // regard to case) that is another player's save or no plain file. A
    // damaged save in its place gives the name back: its bytes are kept
    // beside it as .bad (a copy kept earlier counts) and the file itself
    // goes, so the new player's save writes over nothing anyone made. When
    // no copy can be kept the name stays refused, and the claim says why.
    static TNameClaim ClaimName(const std::string& name);
    // Takes the profile out of the list (the last one left becomes current)
    // and deletes its own save file, nothing else. Returns 1, or 0 when the
    // file could not be deleted.
    int Remove();
    // Writes the whole save file, except while a level started from level
    // select is played. Returns 1 when the file holds the progress (or there
    // was nothing to write), 0 (logged, old file untouched) when it failed.
    int Save();
    // Records the profile as the last player, erases the running game and
    // reads the profile's header. Returns 1, or 0 when user.dat could not be
    // written.
    int SetUser();
    // Reads the whole save file from its stream, checks it and takes its
    // head and header; closes the stream when `close` is set. The stored name
    // becomes the profile's name. A damaged file is kept beside as .bad and,
    // when this reading made the copy, counted for TakeDamagedSaves. A null
    // stream keeps everything, with a log line. Returns 1 when a header was
    // taken over.
    int LoadHeader(const TStreamPtr& stream, int close);
    // LoadHeader on a fresh stream of `path`; a missing file keeps the data
    // in memory, with a log line.
    int ReloadHeader();
    // Reads the whole save file and rebuilds the running game and the village
    // from it. Returns 1 when it did.
    int LoadData();
};
using TProfilePtr = std::shared_ptr<TProfile>;

extern TList<TProfile> gProfileList;

// The player names the game takes, typed in the name box or read from a
// save: 1 to kMaxProfileName ASCII letters and digits, so a name may become
// a file name.
constexpr size_t kMaxProfileName = 8;
bool IsProfileName(const std::string& name);
// The letters and digits of text, the first kMaxProfileName of them: a name
// by the rule above unless it comes out empty.
std::string FilterProfileName(const std::string& text);
std::string UserFilePath();
// user.dat's layout. The reader throws TStreamError when the file is short.
void WriteUserName(TStream& s, const std::string& name);
std::string ReadUserName(TStream& s);
// The running player's saved game, or null with no player or profile.
TGameData* CurrentGameData();

// The profile list emptied and the running village's store back in place.
void ResetProfileGlobals();
// ResetProfileGlobals, ResetUserFileGlobals, ResetScoreGlobals,
// ResetLevelRecordGlobals and ResetTrophyGlobals together.
void ResetPersistenceGlobals();
