// The moving-path waypoints of a level in text, as the level sources keep
// them ("levelNNN_path.txt"), turned into the game's binary path file by the
// game's own path code (TStaticPath), so the binary format has one writer.
//
//   <path>
//   <node id="1" x="300" y="420" speed="0.6" turn="0" path="1" next="2" prev="0"/>
//   <node id="2" x="480" y="420" speed="0.6" turn="1" path="1" next="0" prev="1"/>
//
// One tag per line; blank lines, "<!-- ... -->" comment lines and closing
// tags are skipped. `id` is the node's number in the file (1, 2, ... in
// order), `next` and `prev` the ids of its links (0 for none), `path` the
// path id the world's statics carry, `speed` above 0.
#pragma once

#include <string>

#include "puzzle/level/static_path.h"

// Fills path (emptied first) from the text. On a damaged text returns false
// and sets error to "<fileName>:<line>: <what is wrong>"; path is then empty.
bool ReadPathText(const std::string& text, const std::string& fileName, TStaticPath& path, std::string& error);

// Writes datFile from the text file textFile; an empty textFile name writes
// the empty path (its header and a count of 0). False with error set when
// the text cannot be read, is damaged, or the file cannot be written.
bool ConvertPathText(const std::string& textFile, const std::string& datFile, std::string& error);
