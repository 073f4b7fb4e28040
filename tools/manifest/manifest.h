// What the game builds from numbers and names instead of spelling it out:
// families of resource ids, the level thumbnails, and the files the game
// opens by name. The generator makes them from here, the data checker and
// the tests check them from here; nothing else keeps a copy.
#pragma once

#include <string>
#include <vector>

// Ids made of a prefix, one member and a suffix: "IMAGE_CLOUD_0" + "3".
struct TIdFamily {
    std::string prefix;
    std::vector<std::string> members;
    std::string suffix;
};

const std::vector<TIdFamily>& IdFamilies();

// The family with this prefix and suffix; an empty one when there is none.
const TIdFamily& IdFamily(const std::string& prefix, const std::string& suffix = "");

// Every id of every family.
std::vector<std::string> BuiltIds();

// The level-select thumbnails "data/img/gui/level_select/001.jpg" ..., one
// per level.
int LevelCount();
std::string LevelThumbnail(int level);

// Pictures the game opens by file name, outside the index (the level
// pictures among them).
const std::vector<std::string>& LoosePictures();

// The scenery the level descriptions place by file name: decorations, the
// grey masks of the JPEG ones ("name_.jpg"), obstacles and their damage
// strips ("name_anim.png").
const std::vector<std::string>& LevelPictures();

// Polygon-animation descriptions the game opens by file name.
const std::vector<std::string>& PolyAnimFiles();

// Physics group files the game opens by name, each with the particle names
// the code looks up in it.
struct TGroupFile {
    std::string path;
    std::vector<std::string> particles;
};
const std::vector<TGroupFile>& GroupFiles();

// Effects that run until their owner stops them; every other effect is a
// one-shot burst and carries a time-out so that its emitter ends by itself.
const std::vector<std::string>& ContinuousEffects();
