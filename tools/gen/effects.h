// The particle-effect descriptions of the program folder.
#pragma once

#include <string>
#include <vector>

#include "gen_entry.h"

// Effects that run until their owner stops them; every other effect is a
// one-shot burst and carries a time-out so that its emitter ends by itself.
const std::vector<std::string>& ContinuousEffects();

// Writes every effect description and returns its index entries.
std::vector<TGenEntry> WriteEffects(const std::string& programDir);
