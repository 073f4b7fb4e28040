// The level packs of a program folder, checked the way the game reads them.
#pragma once

#include <functional>
#include <string>

// The whole campaign ships: fewer packs than the manifest's level count, or a
// gap, fail the check. (false only reports them, for a campaign in the making.)
constexpr bool kEveryLevelRequired = true;

// Checks every pack data/levels/levelNNN.lvl under the program folder `dir`
// (made the working folder for the check and put back), gaps or not:
// the pack opens and holds the description, world, blocks and path members;
// the description begins with "level", then "params" writing every param,
// with a time above 0, its own number, the tileset of its island and a stage
// that rises by 0 or 1 from level to level starting at 1; every picture it
// names is a data-folder file of the program folder; the world and the
// blocks read without an error or warning line in the log. A pack past the
// campaign's last level is a problem; a gap, or fewer packs than the
// campaign has, only when everyRequired. Each problem goes to `problem`.
// Returns the number of consecutive packs from level 1 (what the game counts).
int CheckLevels(const std::string& dir, bool everyRequired, const std::function<void(const std::string&)>& problem);
