// The particle-effect descriptions of the program folder.
#pragma once

#include <string>
#include <vector>

#include "gen_entry.h"

#include "continuous_effects.h"

// Writes every effect description and returns its index entries.
std::vector<TGenEntry> WriteEffects(const std::string& programDir);
