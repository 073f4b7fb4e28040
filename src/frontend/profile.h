// Player profiles and their saved progress. STAND-IN: the fields and calls
// the shell and the puzzle use; no save file is read or written yet.
#pragma once

#include <memory>
#include <string>

#include "platform/list.h"
#include "platform/stream.h"
#include "puzzle/game/progress.h"

// A player's saved game: the progress the puzzle reads and writes, and the
// rest of the save.
class TGameData : public TGameProgress {
public:
    // Resets the progress for a new game. Returns 0.
    int EraseData();
};

class TProfile {
public:
    std::string name;                 // the player's name
    std::string path;                 // the save file
    std::shared_ptr<TGameData> data;  // null while the profile has no progress

    // Fills gProfileList from the save files of the profile folder and picks
    // the current profile. Returns 1, or 0 when the folder cannot be read.
    static int LoadProfiles();
    // Writes the save file. Returns 0.
    int Save();
    // Reads a save file's header from stream. Returns 0.
    int LoadHeader(const TStreamPtr& stream, int close);
};

extern TList<TProfile> gProfileList;

void ResetProfileGlobals();
