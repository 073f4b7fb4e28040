/*
 * Supplies fixed lists of resource ids and file names, all written into the code and none read
 * from disk. Most are static tables built on the first call and handed out by reference, so
 * callers share one copy that lives as long as the program. Two lists are derived from others:
 * BuiltIds expands the families, and LoosePictures takes in LevelPictures, so an entry added at
 * the source shows up in both places.
 */
#include "manifest/manifest.h"

#include <cstdio>

namespace {

// Both ends are included, and a last below first gives an empty list. The numbers are not padded:
// the zero in an id such as IMAGE_CLOUD_01 belongs to the family's prefix, which holds only for
// single digits.
std::vector<std::string> Numbers(int first, int last) {
    std::vector<std::string> v;
    for (int i = first; i <= last; ++i) v.push_back(std::to_string(i));
    return v;
}

}  // namespace

// An id is prefix, member and suffix joined, so "IMAGE_CREATURE", "2" and "_BACK" make
// IMAGE_CREATURE2_BACK. An empty member stands for the id without a number. Two families may share
// a prefix as long as their suffixes differ, since IdFamily finds them by the pair.
const std::vector<TIdFamily>& IdFamilies() {
    static const std::vector<TIdFamily> families = {
        {"IMAGE_CLOUD_0", Numbers(1, 5), ""},
        {"IMAGE_SKIP", Numbers(1, 3), ""},
        {"IMAGE_GUI_N", Numbers(2, 9), ""},
        {"IMAGE_GUI_U0", Numbers(1, 7), ""},
        {"IMAGE_GUI_SNOW_U", Numbers(1, 3), ""},
        {"IMAGE_BLOCK_", {"RED", "GREEN", "BLUE", "ORANGE", "PURPLE", "BROWN", "SKY"}, ""},
        // The first creature has no number.
        {"IMAGE_CREATURE", {"", "2", "3", "4", "5", "6", "7", "8"}, ""},
        {"IMAGE_CREATURE", {"", "2", "3", "4", "5", "6", "7"}, "_BACK"},
        {"DIALOG_FRAME_0", Numbers(1, 3), ""},
    };
    return families;
}

// Prefix and suffix must both match exactly. An unknown pair gives one shared default family, so
// the returned reference stays valid either way.
const TIdFamily& IdFamily(const std::string& prefix, const std::string& suffix) {
    static const TIdFamily none;
    for (const TIdFamily& f : IdFamilies())
        if (f.prefix == prefix && f.suffix == suffix) return f;
    return none;
}

// Ids come in family order, then member order. The list is made anew on each call and belongs to
// the caller.
std::vector<std::string> BuiltIds() {
    std::vector<std::string> ids;
    for (const TIdFamily& f : IdFamilies())
        for (const std::string& m : f.members) ids.push_back(f.prefix + m + f.suffix);
    return ids;
}

// A fixed number, not counted from any folder, so it has to be changed by hand along with the set
// of levels.
int LevelCount() { return 67; }

std::string LevelThumbnail(int level) {
    char name[48];
    // Padded to three digits: level 7 gives "007.jpg". The buffer has room for any int.
    std::snprintf(name, sizeof name, "data/img/gui/level_select/%03d.jpg", level);
    return name;
}

const std::vector<std::string>& LevelPictures() {
    // The lambda is called on the spot and only once, when the static is first set up.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v;
        const char* desert[] = {"deco_ground.jpg", "deco_ground_.jpg", "deco_dune.png", "deco_palm.png",
                                "deco_cactus.png", "deco_rock_big.png", "deco_rock_small.png", "deco_ruin.png",
                                "deco_ledge.png", "deco_platform.png", "deco_floor.png", "obstacle_slab.png",
                                "obstacle_slab_anim.png", "obstacle_nest.png", "obstacle_nest_anim.png"};
        const char* snow[] = {"deco_ground.jpg", "deco_ground_.jpg", "deco_drift.png", "deco_pine.png",
                              "deco_snowman.png", "deco_rock_big.png", "deco_rock_small.png", "deco_icicles.png",
                              "deco_ledge.png", "deco_platform.png", "deco_floor.png", "obstacle_slab.png",
                              "obstacle_slab_anim.png", "obstacle_nest.png", "obstacle_nest_anim.png",
                              "obstacle_crystal.png", "obstacle_crystal_anim.png"};
        // Both folders hold files of the same name, such as deco_ground.jpg, so the folder is what
        // keeps the entries apart.
        for (const char* f : desert) v.push_back(std::string("data/img/levels/desert/") + f);
        for (const char* f : snow) v.push_back(std::string("data/img/levels/snow/") + f);
        return v;
    }();
    return files;
}

const std::vector<std::string>& LoosePictures() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> v = {"data/img/game/gamecomplete.jpg", "data/img/villages/desert/walkability.jpg",
                                      "data/img/villages/snow/walkability.jpg"};
        // Going through the function makes sure that its table is built before it is copied.
        for (const std::string& p : LevelPictures()) v.push_back(p);
        return v;
    }();
    return files;
}

const std::vector<std::string>& PolyAnimFiles() {
    static const std::vector<std::string> files = {
        "data/img/levels/desert/polyanim_ingame.xml", "data/img/levels/desert/polyanim_water.xml",
        "data/img/villages/desert/polyanim.xml", "data/img/villages/snow/polyanim.xml",
        "data/img/gui/main_menu/main_menu_anim.xml"};
    return files;
}

// Pairs each file with the group names listed for it. The names are plain strings, and a number in
// brackets is part of the name, not a count: "particle(11)" stands for that one name and does not
// cover 2 to 10.
const std::vector<TGroupFile>& GroupFiles() {
    static const std::vector<TGroupFile> files = {
        {"data/world/handle.xml", {"particle", "particle(2)", "particle(3)"}},
        {"data/world/cable.xml", {"particle", "particle(11)"}},
        {"data/world/box.xml", {"center", "align", "particle", "particle(2)", "particle(3)"}}};
    return files;
}

// Every id is spelled out in full, variants included: EFFECT_SMOKE01 being listed says nothing
// about EFFECT_SMOKE01_VILLAGE, which has its own entry. The list is not sorted, so a binary
// search would not work on it.
const std::vector<std::string>& ContinuousEffects() {
    static const std::vector<std::string> ids = {
        "EFFECT_FREEZE02", "EFFECT_SMOKE01", "EFFECT_SMOKE02", "EFFECT_BUBBLE", "EFFECT_RAIN", "EFFECT_SNOW",
        "EFFECT_SALUTE", "EFFECT_WATERFALL", "EFFECT_WATERFALL2", "EFFECT_WATERFALL3", "EFFECT_WATERFALL4",
        "EFFECT_SMOKE_PIPE_BIG", "EFFECT_SMOKE_PIPE_LITTLE", "EFFECT_SMOKE01_VILLAGE", "EFFECT_SMOKE02_VILLAGE",
        "EFFECT_ZEPPELIN_SMOKE", "EFFECT_PORTAL_01", "EFFECT_PORTAL_02", "EFFECT_PORTAL_SMOKE", "EFFECT_FIRE_BODY",
        "EFFECT_FIRE_BODY2", "EFFECT_FIRE_SMOKE", "EFFECT_FIRE_SMOKE2", "EFFECT_FIRE_SPARKS", "EFFECT_FIRE_SPARKS2",
        "EFFECT_GEYSIR_01", "EFFECT_GEYSIR_02", "EFFECT_UPGRADE_BUILD_BEFORE", "EFFECT_UPGRADE_BUILD_BEFORE2",
        "EFFECT_BEAM", "EFFECT_BEAM_SNOW", "EFFECT_UPGRADE_BUILD_SNOW", "EFFECT_UPGRADE_BUILD_SNOW2",
        "EFFECT_UPGRADE_BUILD_ROAD2", "EFFECT_UPGRADE_BUILD", "EFFECT_UPGRADE_BUILD_UNDER", "EFFECT_TROPHY_01",
        "EFFECT_TROPHY_STAR_01"};
    return ids;
}
