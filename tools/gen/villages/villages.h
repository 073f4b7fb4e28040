// The villages step: from the layout table, each village's walk graph,
// building list, building pictures and walkability map.
#pragma once

#include <string>
#include <vector>

#include "core/gen_entry.h"

// Writes both villages' files into the program folder; throws
// std::runtime_error when one cannot be made. Registers no resource: the
// game opens these files by name.
std::vector<TGenEntry> WriteVillages(const std::string& programDir);
