// Buildings: every building a village can ever have (huts, facilities,
// extensions, road pieces) is one TUpgrade, read from the village type's
// building list into gUpgradeList in file order, hidden and unbuilt.
//
// The building list (upgrades.xml) is a tag-per-line file: first the tag
// <upgrades>, then one <upgrade .../> per line with the attributes path
// (main picture; a line without one is skipped), x, y, cx, cy, px, py, type,
// name, level (first stage offered, minus one), id, parent, connected, cost
// and happiness. Reading ends at the first line whose tag is not "upgrade".
//
// Each picture may come with companions named after the main picture:
// "<stem>_.<ext>" is its mask, "<stem>_shadow.<ext>" (mask "_shadow_."),
// "_light.", "_light2.", "_banner." and "_over." likewise. A colour file with
// its mask gives a masked picture, a colour file alone is loaded as it is,
// a mask alone gives nothing.
//
// Construction, residents, rent signs, lights and drawing build on this
// model in the same room.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/list.h"
#include "platform/stream.h"

class TEmitter;
class TScroll;
class TLight;
class TBlinker;
class TVillageCreature;
class TNode;
class TVillageDrawView;
class TUpgrade;
using TUpgradePtr = std::shared_ptr<TUpgrade>;

// What a building is, whatever its size (hut, hut2 and hut3 are all huts):
// the rules that differ by kind ask this rather than the class name.
enum TUpgradeKindId { KIND_OTHER, KIND_HUT, KIND_TAVERN, KIND_TOWER, KIND_MARKET, KIND_SCHOOL, KIND_TELESCOPE,
                      KIND_CENTER, KIND_ROAD, KIND_ROAD2, KIND_BRIDGE };

// One kind of building (the `type` attribute). Kinds not in the table
// behave like a plain building of capacity 4.
struct TUpgradeKind {
    const char* Class;
    int Capacity;
    bool TakesResidents;  // huts only
    bool Hoverable;       // hover highlight and info scroll
    bool RentSign;
    int VillageFlag;      // entry of the village's Buildings flags set when finished, or -1
    TUpgradeKindId Id;
};
// Indexes of the village screen's Buildings flags.
enum { UPGRADE_FLAG_TAVERN = 0, UPGRADE_FLAG_CENTER = 1, UPGRADE_FLAG_ROADS = 2, UPGRADE_FLAG_MARKET = 3,
       UPGRADE_FLAG_SCHOOL = 4, UPGRADE_FLAG_TELESCOPE = 5, UPGRADE_FLAG_TOWER = 6, UPGRADE_FLAG_COUNT = 7 };
// The kind of that class name, or null for a class without special rules.
const TUpgradeKind* FindUpgradeKind(const std::string& cls);
// The Buildings flag a built building of that class stands for, or -1:
// its kind's VillageFlag, and ROADS for a road2 (whose flag is set when it
// is bought). A village read back from a save, or set up as built, sets
// these.
int BuiltVillageFlag(const std::string& cls);
// Capacity of a class: the table's, else 4.
int UpgradeCapacity(const std::string& cls);
// The kind of a class, KIND_OTHER for one not in the table.
TUpgradeKindId UpgradeKindOf(const std::string& cls);
// A hut of any size: the buildings villagers live in.
inline bool IsHut(const std::string& cls) { return UpgradeKindOf(cls) == KIND_HUT; }

class TUpgrade : public std::enable_shared_from_this<TUpgrade> {
public:
    int locked = 0;                 // shown in the build dialog as a preview only
    TImagePtr Rent;                 // "IMAGE_RENT"
    int capacity = 2;
    std::shared_ptr<TScroll> scroll;
    std::weak_ptr<TUpgrade> parent;  // resolved by FindParents; the list owns both
    std::string name;               // main picture's file name, folders stripped
    std::string Class;              // the kind of building (`class` is taken by C++)
    TUpgradeKindId Kind() const { return UpgradeKindOf(Class); }
    int ID = 0;
    std::string path;               // main picture as written in the list
    TImagePtr Light;
    float Light_alpha = 0;
    int Light_state = 0;            // 0 off, 1 brightening, 2 on, 3 dimming
    int Light_timeout = 0;
    int Light_time = 0;
    float Light_speed = 0;
    TImagePtr Image;                // the building does not exist without it
    TImagePtr Shadow;
    TImagePtr Banner;
    TImagePtr Over;
    TImagePtr Light2;
    float x = 0, y = 0;             // top-left corner of every picture
    int cx = 0, cy = 0;             // centre, from (x, y)
    int px = 0, py = 0;             // chimney, from (x, y); both 0: none
    int w = 0, h = 0;               // main picture's size
    float alpha = 0;
    int Hide = 0;
    int built = 0;
    TList<TVillageCreature> CreatureList;        // inside now
    TList<TVillageCreature> LivingCreatureList;  // residents
    std::shared_ptr<TEmitter> Emitter01, Emitter02, Emitter03;
    std::shared_ptr<TLight> Ambient;
    int appear_ID = 1;
    int appear_level = 1;           // first story stage the build dialog offers it
    std::string upgrade_name;       // key of parents, door nodes, story and saves
    std::string upgrade_parent;
    int upgrade_connected = 0;      // 1: built with its parent; 0: replaces it
    float happiness = 0;
    int cost = 0;
    int upgrade_count = 0;          // badge of built buildings of the kind
    int building = 0;               // under construction
    std::shared_ptr<TEmitter> building_effect;
    std::shared_ptr<TEmitter> smoke_effect;
    int smoke = 0;
    std::shared_ptr<TBlinker> Blinker;
    int BuildingEndTime = 0;
    int RentTime = 0;
    int RentState = 0;
    float RentScale = 0;
    float RentSpeed = 0.004f;

    // ---- construction, residents, updating and drawing ----
    // Pays nothing: scores, moves the camera, slides the panel out and
    // starts the blinking clock and the effects; the connected children
    // follow.
    int BuildStart();
    // Ends construction: the building shows and the village changes.
    int BuildFinish();
    int BuildConnected();
    int DrawBuildingEffect();
    // One frame: rent sign, info scroll, construction, hover glow, lights.
    int Update(float dt);
    int Draw();
    int DrawLight2();
    int DrawRent();
    // The hover test at the mouse, then every building's Update.
    static int UpdateUpgrades(float dt);
    // The four drawing layers, at the village zoom.
    // Each skips what the view finds off the clip rectangle.
    static int DrawUpgrades(const TVillageDrawView& view);
    static int DrawUpgradesShadows(const TVillageDrawView& view);
    static int DrawOver(const TVillageDrawView& view);
    static int DrawRents();
    // Gives every homeless villager the first shown hut with room.
    static int SettleAllCreatures();

    // Takes the building out of the list (the rest are renumbered), drops
    // its main and shadow pictures and its effects (their particles live
    // out), empties its villager lists.
    int Del();

    // Empties the list (every building deleted and hidden), zeroes the
    // village flags and forgets the hovered building.
    static int Clear();
    // A building with its pictures, appended to the list; null, listing
    // nothing, when the main picture cannot be had.
    static TUpgradePtr Create(const std::string& path, float x, float y);
    // Reads the current village type's list. 0, keeping the previous list,
    // when the file is missing or does not begin with <upgrades> (logged).
    // Ends by resolving parents and the walk graph's walkability.
    static int Load();
    // The same from an open list file.
    static int LoadFrom(const TStreamPtr& stream);
    static TUpgradePtr Search(int id);
    // By upgrade_name, without regard to case.
    static TUpgradePtr FindUpgrade(const std::string& upgradeName);
    // Sets every parent (the last building of the parent's name wins) and
    // builds the connected children of built parents.
    static int FindParents();
    // Recomputes the upgrade_count badges.
    static int CountBuilt();
    // The node villagers enter the building at: a door of its own name or
    // its parent's.
    static std::shared_ptr<TNode> FindDoorNode(const TUpgradePtr& building);
    // The shown building a door of that name leads into, following one
    // replacement.
    static TUpgradePtr FindDoorUpgrade(const std::string& upgradeName);
    // The hover test at village coordinates; always 0.
    static int HoverUpgrade(int mx, int my);
};

extern TList<TUpgrade> gUpgradeList;
extern int gUpgradeIDCounter;
extern TUpgradePtr gHoveredUpgrade;  // under the mouse, or fading out; drop target of a carried villager
extern int gHoverActive;             // 1 when the latest hover test found a building
extern float gHoverGlow;             // 0 .. 0.35
extern int gBuiltThisVisit;          // constructions finished since the village was last shown
constexpr float HOVER_GLOW_MAX = 0.35f;

// The building list files of the two village types.
constexpr const char* DESERT_UPGRADES_PATH = "data/img/villages/desert/upgrades.xml";
constexpr const char* SNOW_UPGRADES_PATH = "data/img/villages/snow/upgrades.xml";

// What the buildings ask of the rest of the village. The village screen
// fills these when it is made; an empty slot answers "no" (and does
// nothing).
struct TUpgradeHooks {
    std::function<bool()> RaidRunning;       // a parasite raid runs
    std::function<bool()> CreatureHovered;   // a villager is under the mouse
    std::function<bool()> BuildDialogShown;  // the build dialog exists and is visible
    std::function<bool()> InputOff;          // village input is switched off
    std::function<bool()> Scrolling;         // the village is scrolling
    std::function<void()> ClearVillageFlags; // every Buildings flag to 0
};
extern TUpgradeHooks gUpgradeHooks;

// Where building pictures come from: resource files by default; tests and
// the fuzzer put stubs here. Present answers whether a file exists; Load
// reads a picture alone (default flags); LoadMasked a colour file with its
// mask. An empty member uses the resource files.
struct TUpgradePictureSource {
    std::function<bool(const std::string& path)> Present;
    std::function<TImagePtr(const std::string& path)> Load;
    std::function<TImagePtr(const std::string& colour, const std::string& mask)> LoadMasked;
};
extern TUpgradePictureSource gUpgradePictures;

// "<stem><suffix><ext>" for a picture path "<stem>.<ext>": the companion
// file names ("_.", "_shadow.", "_shadow_." ...).
std::string UpgradeCompanionPath(const std::string& path, const std::string& suffix);

// Back to the state before the first village loaded: empty list, counters
// 0, nothing hovered, hooks and picture source left as set.
void ResetUpgradeGlobals();
