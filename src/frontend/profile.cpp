/*
 * Holds the global player list, which LoadProfiles empties together with the current player's
 * profile, so that no player keeps one the list has dropped.
 */
#include "frontend/profile.h"

#include "puzzle/world/player.h"

TList<TProfile> gProfileList;

int TGameData::EraseData() {
    *this = TGameData();
    return 0;
}

int TProfile::LoadProfiles() {
    gProfileList.Clear();
    if (gPlayer) gPlayer->Profile = nullptr;
    return 1;
}

int TProfile::Save() { return 0; }

int TProfile::LoadHeader(const TStreamPtr& stream, int close) {
    if (close && stream) stream->Close();
    return 0;
}

void ResetProfileGlobals() { gProfileList.Clear(); }
