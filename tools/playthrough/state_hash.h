// The saved state of a player, in a form that can be compared across a
// restart: the progress (stage, level, island, mode), coins and score, the
// villagers (id, name, home), the buildings built with their residents and
// the trophies won, as one canonical text and its hash.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/persistence/save_codec.h"

struct TSavedState {
    std::string text;   // one fact a line, sorted where the game's order is not kept
    uint64_t hash = 0;  // FNV-1a of text
};

// The running game's state as the stage save stores it.
TSavedState TakeSavedState();
// The same state as a save file holds it, read by the game's reader.
TSavedState SavedStateOf(const TSaveFile& file);
uint64_t HashText(const std::string& text);
// The lines of a and b that differ, for a report ("" when none).
std::string StateDifference(const TSavedState& a, const TSavedState& b);
