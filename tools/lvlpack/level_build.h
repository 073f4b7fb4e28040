// Builds the level packs of the program folder from the level sources:
// every "levelNNN.xml" in the source folder with its "levelNNN_*" companions
// becomes <program folder>/data/levels/levelNNN.lvl, with members named
// "data/levels/levelNNN<suffix>" as the game asks for them.
#pragma once

#include <string>
#include <vector>

// The suffixes a level's members carry, in pack order; the path member is
// made from "_path.txt".
const std::vector<std::string>& LevelMemberSuffixes();

struct TLevelBuild {
    std::vector<int> built;             // level numbers packed, rising
    std::vector<std::string> removed;   // program-folder files removed as stale
    std::vector<std::string> errors;    // one line each, naming the file
};

// Stages each level's members under workDir (the xml members as they are,
// the path text converted to the binary path file), packs them, writes the
// pack into the program folder only when its bytes change, and removes packs
// of levels whose sources are gone and loose member files left in
// data/levels. A missing source folder means no levels. Any damaged level
// is an error; no pack is written then for that level.
TLevelBuild BuildLevelPacks(const std::string& sourceDir, const std::string& programDir, const std::string& workDir);
