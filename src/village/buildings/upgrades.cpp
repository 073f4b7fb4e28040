/*
 * Holds the village's buildings: reads them from the list file, gathers their pictures, links
 * children to parents, and answers lookups and the hover test. LoadFrom empties the old list, has
 * Create append a building for each usable line, fills in the attributes, and resolves parents
 * only at the end, since a parent may stand later in the file than its child. Links go by
 * upgrade_name, because IDs are handed out anew whenever a building leaves.
 */
#include "shell/village_type.h"
#include "village/buildings/upgrades.h"

#include <cstring>

#include "framework/core/clamped_numbers.h"
#include "framework/core/string_fields.h"
#include "framework/effects/particles.h"
#include "framework/resources/archive.h"
#include "framework/resources/masked_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "platform/files.h"
#include "puzzle/level/tag_line.h"
#include "village/buildings/build_dialog.h"
#include "village/screen/village_screen.h"
#include "village/village_state.h"
#include "village/walk/walk_graph.h"

TList<TUpgrade> gUpgradeList;
int gUpgradeIDCounter = 0;
TUpgradePtr gHoveredUpgrade;
int gHoverActive = 0;
float gHoverGlow = 0;
TUpgradeHooks gUpgradeHooks;
TUpgradePictureSource gUpgradePictures;

namespace {

// FindUpgradeKind hands out pointers into this table, valid for the whole run. Names must match
// exactly, including case. The three hut sizes differ in capacity, 2, 3 and 4, but share one kind.
const TUpgradeKind kKinds[] = {
    {"hut", 2, true, true, true, -1, KIND_HUT},
    {"hut2", 3, true, true, true, -1, KIND_HUT},
    {"hut3", 4, true, true, true, -1, KIND_HUT},
    {"tavern", 5, false, true, false, UPGRADE_FLAG_TAVERN, KIND_TAVERN},
    {"tower", 4, false, true, false, UPGRADE_FLAG_TOWER, KIND_TOWER},
    {"market", 4, false, true, false, UPGRADE_FLAG_MARKET, KIND_MARKET},
    {"school", 4, false, true, false, UPGRADE_FLAG_SCHOOL, KIND_SCHOOL},
    {"telescope", 4, false, true, false, UPGRADE_FLAG_TELESCOPE, KIND_TELESCOPE},
    {"center", 4, false, false, false, UPGRADE_FLAG_CENTER, KIND_CENTER},
    {"road", 4, false, false, false, -1, KIND_ROAD},
    // A road2 sets ROADS when it is bought, not when it is finished.
    {"road2", 4, false, false, false, -1, KIND_ROAD2},
    {"bridge", 4, false, false, false, -1, KIND_BRIDGE},
};

bool Ask(const std::function<bool()>& hook) { return hook && hook(); }

// While the build dialog is up the buildings ignore the mouse.
bool BuildDialogShown() {
    // Either source is enough to make the buildings ignore the mouse.
    const auto& d = VillageState().UpgradeDialog;
    return (d && d->Visible) || Ask(gUpgradeHooks.BuildDialogShown);
}

bool PicturePresent(const std::string& path) {
    if (gUpgradePictures.Present) return gUpgradePictures.Present(path);
    return OpenResourceStream(path) != nullptr;
}

TImagePtr LoadPictureAlone(const std::string& path) {
    if (gUpgradePictures.Load) return gUpgradePictures.Load(path);
    TStreamPtr s = OpenResourceStream(path);
    if (!s) return nullptr;
    TImagePtr img = LoadImage(*s, DEFAULT_IMAGE_FLAGS);
    CloseStream(s);
    return img;
}

TImagePtr LoadPictureMasked(const std::string& colour, const std::string& mask) {
    if (gUpgradePictures.LoadMasked) return gUpgradePictures.LoadMasked(colour, mask);
    return LoadMaskedImage(LoadResourcePixmap(colour), LoadResourcePixmap(mask));
}

// A picture by the companion rule: colour and mask give a masked picture,
// colour alone the picture as it is, no colour nothing.
TImagePtr LoadCompanion(const std::string& colour, const std::string& mask) {
    if (!PicturePresent(colour)) return nullptr;
    if (PicturePresent(mask)) return LoadPictureMasked(colour, mask);
    return LoadPictureAlone(colour);
}

// Numbers follow the ids down after a building leaves: 1, 2, 3 ...
void RenumberUpgrades() {
    // After removing number 2 of 1, 2, 3 the old 3 becomes 2, so an ID kept across a removal may
    // mean another building.
    gUpgradeIDCounter = 0;
    for (const TUpgradePtr& u : gUpgradeList) u->ID = ++gUpgradeIDCounter;
}

void LogUpgrades(const std::string& text) { LogWrite(text, LOG_MESSAGE, ""); }

// Alpha of a picture's first frame at (px, py); 0 outside it.
int AlphaAt(const TImagePtr& img, int px, int py) {
    if (!img || img->frames.empty() || !img->frames[0]) return 0;
    // Alpha is the pixel's top byte: 0x80FF0000 gives 128.
    return static_cast<int>(img->frames[0]->ReadPixel(px, py) >> 24);
}

// Goes by these four names and not by the table's Hoverable column, so a class missing from the
// table can be hovered.
bool HoverKind(const std::string& cls) {
    return cls != "road" && cls != "road2" && cls != "center" && cls != "bridge";
}

}  // namespace

const TUpgradeKind* FindUpgradeKind(const std::string& cls) {
    for (const TUpgradeKind& k : kKinds)
        if (cls == k.Class) return &k;
    return nullptr;
}

int BuiltVillageFlag(const std::string& cls) {
    // Answered ahead of the table, whose -1 for road2 keeps BuildFinish from touching the flag.
    if (cls == "road2") return UPGRADE_FLAG_ROADS;
    const TUpgradeKind* k = FindUpgradeKind(cls);
    return k ? k->VillageFlag : -1;
}

int UpgradeCapacity(const std::string& cls) {
    const TUpgradeKind* k = FindUpgradeKind(cls);
    return k ? k->Capacity : 4;
}

TUpgradeKindId UpgradeKindOf(const std::string& cls) {
    const TUpgradeKind* k = FindUpgradeKind(cls);
    return k ? k->Id : KIND_OTHER;
}

// The suffix brings its own dot because the extension is taken without one: "a/hut.png" with
// "_shadow." gives "a/hut_shadow.png". A dot inside a folder name is not an extension, so
// "v1.2/hut" keeps its whole path as the stem.
std::string UpgradeCompanionPath(const std::string& path, const std::string& suffix) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExt ? path.substr(0, dot) : path;
    const std::string ext = hasExt ? path.substr(dot + 1) : std::string();
    return stem + suffix + ext;
}

int TUpgrade::Del() {
    // Taking the building off the list may drop the last other reference; this one keeps it alive
    // until the method ends.
    TUpgradePtr self = shared_from_this();
    gUpgradeList.Remove(self);
    RenumberUpgrades();
    if (gHoveredUpgrade == self) gHoveredUpgrade = nullptr;
    Image = nullptr;
    Shadow = nullptr;
    CreatureList.Clear();
    LivingCreatureList.Clear();
    StopEmitter(smoke_effect);
    StopEmitter(building_effect);
    StopEmitter(Emitter01);
    StopEmitter(Emitter02);
    StopEmitter(Emitter03);
    return 0;
}

int TUpgrade::Clear() {
    gUpgradeIDCounter = 0;
    for (const TUpgradePtr& u : gUpgradeList) {
        u->Del();
        u->Hide = 1;
    }
    gUpgradeList.Clear();
    gHoveredUpgrade = nullptr;
    gHoverActive = 0;
    // LoadFrom calls Clear, so reading a new list also asks the village to zero its flags.
    if (gUpgradeHooks.ClearVillageFlags) gUpgradeHooks.ClearVillageFlags();
    return 0;
}

TUpgradePtr TUpgrade::Create(const std::string& path, float x, float y) {
    auto u = std::make_shared<TUpgrade>();
    // The number is taken before the path and picture are checked. With four buildings listed this
    // one gets 5, and either failure exit renumbers, which sets the counter back to 4.
    u->ID = gUpgradeIDCounter + 1;
    gUpgradeIDCounter = u->ID;
    if (path.empty()) {
        RenumberUpgrades();
        return nullptr;
    }
    u->name = StripDir(path);
    u->path = path;
    u->x = x;
    u->y = y;
    u->Image = LoadCompanion(path, UpgradeCompanionPath(path, "_."));
    u->Shadow = LoadCompanion(UpgradeCompanionPath(path, "_shadow."), UpgradeCompanionPath(path, "_shadow_."));
    u->Light = LoadCompanion(UpgradeCompanionPath(path, "_light."), UpgradeCompanionPath(path, "_light_."));
    u->Light2 = LoadCompanion(UpgradeCompanionPath(path, "_light2."), UpgradeCompanionPath(path, "_light2_."));
    u->Banner = LoadCompanion(UpgradeCompanionPath(path, "_banner."), UpgradeCompanionPath(path, "_banner_."));
    u->Over = LoadCompanion(UpgradeCompanionPath(path, "_over."), UpgradeCompanionPath(path, "_over_."));
    // Buildings with a second light picture change more slowly: at dt 16 alpha moves 0.048 a frame
    // instead of 0.128.
    u->Light_speed = u->Light2 ? 0.003f : 0.008f;
    if (!u->Image) {
        // The building that never was gives its number back.
        RenumberUpgrades();
        return nullptr;
    }
    // The main picture's size also bounds the hover test, so an Over picture is hit only within
    // it.
    u->w = ImageWidth(u->Image);
    u->h = ImageHeight(u->Image);
    gUpgradeList.AddLast(u);
    return u;
}

int TUpgrade::Load() {
    // A village type other than desert and snow has no list path; the null stream is then logged
    // and answered with 0 by LoadFrom.
    const char* path = gVillageType == VILLAGE_DESERT ? DESERT_UPGRADES_PATH : gVillageType == VILLAGE_SNOW ? SNOW_UPGRADES_PATH : "";
    TStreamPtr s = path[0] ? OpenResourceStream(path) : nullptr;
    return LoadFrom(s);
}

int TUpgrade::LoadFrom(const TStreamPtr& s) {
    if (!s) {
        LogUpgrades("[Upgrades ERROR  :  Load] Failed to load the specified url!");
        return 0;
    }
    // Tested before Clear, so that a wrong file leaves the current buildings standing.
    if (GetLineTag(ReadTagLine(*s)) != "upgrades") {
        LogUpgrades("[Upgrades ERROR : Load] The file does not begin with upgrades tag!");
        CloseStream(s);
        return 0;
    }
    Clear();
    for (;;) {
        const std::string line = ReadTagLine(*s);
        // An empty result ends the list just as a different tag does; nothing after it is read.
        if (line.empty() || GetLineTag(line) != "upgrade") break;
        auto attr = [&line](const char* key) { return GetLineAttribute(line, key); };
        TUpgradePtr u = Create(attr("path"), 0, 0);
        // A line without a path or a loadable main picture is skipped, and the next good line
        // takes its number.
        if (!u) continue;
        if (gResManager) u->Rent = gResManager->GetImage("IMAGE_RENT");
        u->x = StringToFloat(attr("x"));
        u->y = StringToFloat(attr("y"));
        u->cx = TruncToInt(StringToFloat(attr("cx")));
        u->cy = TruncToInt(StringToFloat(attr("cy")));
        u->px = StringToInt(attr("px"));
        u->py = StringToInt(attr("py"));
        u->Class = attr("type");
        u->capacity = UpgradeCapacity(u->Class);
        u->upgrade_name = attr("name");
        // Wraps like the 32-bit count it is, for a list that asks for stage 2^31.
        u->appear_level = static_cast<int>(static_cast<uint32_t>(StringToInt(attr("level"))) + 1u);
        u->appear_ID = StringToInt(attr("id"));
        u->upgrade_parent = attr("parent");
        u->upgrade_connected = StringToInt(attr("connected"));
        u->cost = StringToInt(attr("cost"));
        u->happiness = StringToFloat(attr("happiness"));
        // Create leaves Hide at 0, so the building is hidden here; BuildFinish shows it.
        u->Hide = 1;
    }
    CloseStream(s);
    // Extensions need their parent for their door before the build dialog
    // first resolves parents; nothing is built yet, so this builds nothing.
    FindParents();
    TNode::UpdateGraph();
    return 1;
}

TUpgradePtr TUpgrade::Search(int id) {
    for (const TUpgradePtr& u : gUpgradeList)
        if (u->ID == id) return u;
    return nullptr;
}

// Only this lookup ignores case. FindParents and the door searches compare exactly, so a name
// found here need not match there.
TUpgradePtr TUpgrade::FindUpgrade(const std::string& upgradeName) {
    const std::string key = LowerCase(upgradeName);
    for (const TUpgradePtr& u : gUpgradeList)
        if (LowerCase(u->upgrade_name) == key) return u;
    return nullptr;
}

// Parents are taken in list order, so a chain of connected buildings is completed in one call when
// each parent stands before its child: a built A marks B as built, and B's own turn then marks C.
// A later parent of the same name overwrites an earlier one.
int TUpgrade::FindParents() {
    for (const TUpgradePtr& p : gUpgradeList)
        for (const TUpgradePtr& c : gUpgradeList) {
            if (p == c || c->upgrade_parent != p->upgrade_name) continue;
            c->parent = p;
            if (c->upgrade_connected != 0 && p->built) {
                c->built = 1;
                c->Hide = 0;
            }
        }
    return 0;
}

int TUpgrade::CountBuilt() {
    for (const TUpgradePtr& u : gUpgradeList) u->upgrade_count = 0;
    for (const TUpgradePtr& a : gUpgradeList) {
        if (!a->built || a->Hide) continue;
        // The building counts itself, and the others of its class count when built, even if
        // hidden. A total of 1 leaves the badge at 0, so a lone building shows none, while two
        // shown huts get 2.
        int n = 1;
        for (const TUpgradePtr& b : gUpgradeList)
            if (b != a && b->Class == a->Class && b->built) ++n;
        if (n >= 2) a->upgrade_count = n;
    }
    // Each building hands its count to its whole kind in list order, so the
    // kind ends with the first one's count: a replaced first hut (hidden,
    // so 0) leaves the badge off for the kind.
    for (const TUpgradePtr& a : gUpgradeList)
        for (const TUpgradePtr& b : gUpgradeList)
            if (b->Class == a->Class) b->upgrade_count = a->upgrade_count;
    return 0;
}

std::shared_ptr<TNode> TUpgrade::FindDoorNode(const TUpgradePtr& building) {
    if (!building || !gNodeList) return nullptr;
    const TUpgradePtr parent = building->parent.lock();
    for (const TNodePtr& n : *gNodeList) {
        // The text before "_door" is the building's name, so "inn_door2" belongs to "inn". The
        // parent's name is accepted as well, which lets a replacement keep using the door of the
        // building it replaced. The first fitting node wins, whichever of the two names it
        // carries.
        const size_t at = n->ParentUpgrade.find("_door");
        if (at == std::string::npos) continue;
        const std::string key = n->ParentUpgrade.substr(0, at);
        if (key == building->upgrade_name || (parent && key == parent->upgrade_name)) return n;
    }
    return nullptr;
}

TUpgradePtr TUpgrade::FindDoorUpgrade(const std::string& upgradeName) {
    for (const TUpgradePtr& u : gUpgradeList) {
        if (u->upgrade_name != upgradeName || u->built != 1) continue;
        if (!u->Hide) return u;
        // A built but hidden building has been replaced, so the door leads to its built and shown
        // child. Only direct children are tried: in a chain of three with the first two hidden,
        // the second name finds the third building and the first name finds none.
        for (const TUpgradePtr& c : gUpgradeList)
            if (c->parent.lock() == u && c->built == 1 && c->Hide == 0) return c;
    }
    return nullptr;
}

int TUpgrade::HoverUpgrade(int mx, int my) {
    // Only the active mark is cleared, not gHoveredUpgrade. On a miss or an early return Update
    // therefore fades the glow out and forgets the building when it reaches 0.
    gHoverActive = 0;
    if (Ask(gUpgradeHooks.RaidRunning) || Ask(gUpgradeHooks.CreatureHovered) ||
        BuildDialogShown() || Ask(gUpgradeHooks.InputOff) || Ask(gUpgradeHooks.Scrolling))
        return 0;
    const float fx = static_cast<float>(mx), fy = static_cast<float>(my);
    for (const TUpgradePtr& u : gUpgradeList) {
        if (u->Hide || !HoverKind(u->Class) || !u->Image) continue;
        if (!(u->x <= fx && fx <= u->x + u->w && u->y <= fy && fy <= u->y + u->h)) continue;
        int px = TruncToInt(fx - u->x), py = TruncToInt(fy - u->y);
        // The bounds test includes the far edges, so the pixel is pulled back inside: for x 100
        // and w 80 a mouse at 180 gives 80, which becomes 79.
        px = px < 0 ? 0 : px >= u->w ? u->w - 1 : px;
        py = py < 0 ? 0 : py >= u->h ? u->h - 1 : py;
        // See-through corners do not count as a hit, and alpha must exceed 100 in the picture or
        // its Over, so the search can go on to a building behind. The first hit ends it, so of two
        // overlapping buildings the one earlier in the list wins.
        if (AlphaAt(u->Image, px, py) > 100 || AlphaAt(u->Over, px, py) > 100) {
            gHoveredUpgrade = u;
            gHoverActive = 1;
            return 0;
        }
    }
    return 0;
}

// Clear leaves the glow and the visit's construction count alone, so they are zeroed here. It also
// calls the flag hook if one is still set.
void ResetUpgradeGlobals() {
    TUpgrade::Clear();
    gUpgradeIDCounter = 0;
    gHoveredUpgrade = nullptr;
    gHoverActive = 0;
    gHoverGlow = 0;
    gBuiltThisVisit = 0;
}
