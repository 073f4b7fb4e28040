// The particle-effect descriptions and the polygon animations of the
// program folder.
#pragma once

#include <string>
#include <vector>

#include "core/gen_entry.h"

// Writes every effect description and returns its index entries. Throws
// std::runtime_error when one cannot be written.
std::vector<TGenEntry> WriteEffects(const std::string& programDir);

// Writes the descriptions of the swaying scenery (read by file name, not
// listed in the index). Throws std::runtime_error when one cannot be written.
void WritePolyAnims(const std::string& programDir);
