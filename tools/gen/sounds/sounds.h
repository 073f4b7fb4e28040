// The game's sound effects and music, synthesised from fixed seeds and
// encoded as Ogg Vorbis: effects under data/sounds/, looping music tracks
// under data/music/.
//
// Needs at link time: vorbisenc, vorbis and ogg (pkg-config vorbisenc), and
// threads (the files are encoded in parallel).
#pragma once

#include <string>
#include <vector>

#include "core/gen_entry.h"

// Writes every sound and music file into programDir and returns their
// entries: "sound" entries (groups "Init", "Village" or "Comics", by where the
// game plays them) and "music" entries in group "Music". The output is
// byte-for-byte the same on every run. Throws std::runtime_error when a file
// cannot be written.
std::vector<TGenEntry> GenerateSounds(const std::string& programDir);
