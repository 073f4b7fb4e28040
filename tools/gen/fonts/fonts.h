// The game's bitmap fonts: each FONT_ id rasterised from a free Debian face
// with FreeType, dressed (gradient fill, outline, soft shadow) and written as a
// BMFont XML description plus PNG pages under data/fonts/.
//
// Needs at link time: freetype2 and libpng (pkg-config freetype2 libpng).
#pragma once

#include <string>
#include <vector>

#include "core/gen_entry.h"

// Writes every font into programDir/data/fonts/ and returns one "bmfont"
// entry per font (group "Init", attribute "size" = pixel size). The output is
// byte-for-byte the same on every run. Throws std::runtime_error when a face
// cannot be opened or a file cannot be written.
std::vector<TGenEntry> GenerateFonts(const std::string& programDir);
