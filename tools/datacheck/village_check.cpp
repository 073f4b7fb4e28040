/*
 * Checks the data of the two villages and the dialogs of their story, and passes each problem to a
 * callback as one line of text. CheckVillages loads one village at a time into the game's own
 * globals (gNodeList, gUpgradeList, gVillageType); the graph, list and walkability checks take no
 * data but their rules and read those globals, so both loads must have succeeded before they run.
 * What differs between the villages stands in the table Rules returns. CheckVillageDialogs needs
 * none of that state: it parses the dialog script and looks at phrases, portraits and trophies.
 * Both entry points return the number of problems they reported.
 */
#include "village_check.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "dialog_script_file.h"
#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "shell/text/dialog_script.h"
#include "village/buildings/upgrades.h"
#include "village/story/dialog_village.h"
#include "village/story/story_script.h"
#include "village/village_globals.h"
#include "village/screen/village_screen.h"
#include "village/walk/walk_graph.h"

namespace {

struct TPoint {
    int x, y;
};

// What the story and the villagers ask of one village.
struct TVillageRules {
    // Written to gVillageType before the village's files are loaded.
    int type;
    // graph is opened from this path, while list only names the file in reports: TUpgrade::Load is
    // given no path.
    std::string graph, list;
    TPoint cave;
    std::vector<int> gathering;   // nodes homeless and idle villagers gather at
    std::vector<TPoint> walks;    // ends of scripted walks
    std::string required;         // a building the story names
    std::string walkability;      // the map villagers are dropped and stopped by
    // In the snow village (374) a node at x = -270 is looked up at map x = 104. The desert's map
    // needs no shift.
    int mapOffset;                // map x = village x + mapOffset
    int beamLeft, beamRight;      // the construction beam's clip
    std::vector<int> gatedVisits; // PLAY waits for a construction
    int bridgeVisit;              // PLAY waits for the bridge (0: none)
};

const std::vector<TVillageRules>& Rules() {
    // Built on the first call and kept for the whole run, so the reference returned stays valid.
    static const std::vector<TVillageRules> r = {
        {1, DESERT_NODES_PATH, DESERT_UPGRADES_PATH, {255, 115}, {20, 21, 22, 23, 24, 25, 33, 37, 38},
         {{255, 115}, {425, 365}, {450, 350}, {275, 126}, {245, 140}, {190, 250}, {445, 555}, {468, 535}, {255, 116},
          {60, 380}, {80, 380}, {-80, 170}, {-100, 170}},
         "bridge", "data/img/villages/desert/walkability.jpg", 0, -100, 900, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 15},
        {2, SNOW_NODES_PATH, SNOW_UPGRADES_PATH, {290, 180}, {5, 30, 57, 58, 59, 60},
         {{290, 180}, {-100, 250}, {-70, 250}, {60, 140}, {80, 140}, {-270, 330}},
         "tower01", "data/img/villages/snow/walkability.jpg", 374, -500, 1500, {19, 20, 21, 22, 23}, 0},
    };
    return r;
}

// Coins the puzzle stages pay (the chests of their levels); a visit's
// worst-case purse is the stage before it.
int StageIncome(int stage) {
    // Indexed by stage number, with entry 0 as a filler. Visit 2 is judged by stage 1 (150 coins),
    // and the bridge at visit 15 by stage 14 (450 coins).
    static const int income[] = {0,   150, 150, 200, 250, 250, 250, 300, 300, 300, 300, 300, 350,
                                 400, 450, 200, 0,   400, 450, 500, 500, 300, 550, 500, 600, 600,
                                 600, 600, 600, 650, 650, 700, 700, 750, 400};
    // A stage outside the table pays 0, so a visit after it passes only with an offer that costs
    // nothing.
    return stage >= 1 && stage < static_cast<int>(sizeof(income) / sizeof(income[0])) ? income[stage] : 0;
}

// ParentUpgrade may hold several names separated by commas; one with "_door" in it is enough to
// make the node a door.
bool IsDoor(const TNodePtr& n) { return n->ParentUpgrade.find("_door") != std::string::npos; }

// Compares the whole class name, so a new class that villagers enter must be added to this set or
// its missing door goes unreported.
bool NeedsDoor(const std::string& cls) {
    static const std::set<std::string> k = {"hut", "hut2", "hut3", "tavern", "tower", "market", "school", "telescope"};
    return k.count(cls) > 0;
}

// The pairs of the byte layout end with a 255 byte.
void CheckGraphBytes(const std::vector<uint8_t>& b, const std::string& file, const std::function<void(const std::string&)>& problem) {
    // Follows the layout byte by byte: a header line, one count byte, for each node 16 bytes and
    // then text up to a newline, and last the connection pairs. Each read comes after a test
    // against the size, so a file cut short ends in a report or a return and not in a read past
    // the end.
    size_t at = 0;
    while (at < b.size() && b[at] != '\n') ++at;
    if (at >= b.size()) return;  // the loader reports the header
    ++at;
    if (at >= b.size()) return;
    const int count = b[at++];
    // The count comes from a single byte, so 255 is the one value that gets here. In the pairs
    // that same value is the end mark.
    if (count > 254) problem(file + ": " + std::to_string(count) + " nodes; a graph holds at most 254");
    for (int i = 0; i < count; ++i) {
        // These 16 bytes are stepped over without looking at them, since one of them may equal a
        // newline and would end the node too early if the search began at its start.
        at += 16;
        while (at < b.size() && b[at] != '\n') ++at;
        if (at >= b.size()) {
            problem(file + ": the file ends inside node " + std::to_string(i + 1));
            return;
        }
        ++at;
    }
    for (;;) {
        if (at >= b.size()) {
            problem(file + ": the connections do not end with a 255 byte");
            return;
        }
        if (b[at] == 255) return;
        // The end mark also counts as the second byte of a pair. Stepping on by two would jump
        // over it and run to the end of the file.
        if (at + 1 < b.size() && b[at + 1] == 255) return;
        at += 2;
    }
}

// Flood-fills the graph from the cave, then tests each node for reach, door links and building
// names, and last the gathering nodes and walk ends from the rules. The names are compared with
// gUpgradeList, so the upgrades must be loaded as well as the graph.
void CheckGraph(const TVillageRules& r, const std::function<void(const std::string&)>& problem) {
    const std::string& file = r.graph;
    const TNodePtr cave = TNode::Find(r.cave.x, r.cave.y);
    if (!cave) {
        problem(file + ": the graph has no nodes");
        return;
    }
    std::set<TNode*> reached = {cave.get()};
    std::vector<TNodePtr> todo = {cave};
    while (!todo.empty()) {
        TNodePtr n = todo.back();
        todo.pop_back();
        for (const TNodePtr& m : n->NeighbourList)
            if (m->MovementCost < gMaxCost && reached.insert(m.get()).second) todo.push_back(m);
    }
    std::map<int, TNodePtr> byId;
    for (const TNodePtr& n : *gNodeList) {
        byId[n->ID] = n;
        if (!reached.count(n.get()))
            problem(file + ": node " + std::to_string(n->ID) + " cannot be reached from the cave (node " +
                    std::to_string(cave->ID) + ")");
        if (IsDoor(n) && n->NeighbourList.Count() != 1)
            problem(file + ": door node " + std::to_string(n->ID) + " (" + n->ParentUpgrade + ") has " +
                    std::to_string(n->NeighbourList.Count()) + " connections; a door is a leaf");
        // Takes the names one at a time and cuts each at "_door": "hut01_door,bridge" is looked up
        // as "hut01" and "bridge". An empty string, which marks open ground, is skipped, but a
        // trailing comma yields an empty name that is looked up like the others.
        std::string names = n->ParentUpgrade;
        size_t start = 0;
        while (!names.empty() && start <= names.size()) {
            const size_t comma = names.find(',', start);
            std::string name = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const size_t door = name.find("_door");
            if (door != std::string::npos) name.resize(door);
            bool listed = false;
            for (const TUpgradePtr& u : gUpgradeList) listed = listed || u->upgrade_name == name;
            if (!listed)
                problem(file + ": node " + std::to_string(n->ID) + " names \"" + name + "\", which " + r.list +
                        " does not list");
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    for (int id : r.gathering) {
        auto it = byId.find(id);
        // A number that no node has is reported the same way as a node that belongs to a building.
        if (it == byId.end() || !it->second->ParentUpgrade.empty())
            problem(file + ": gathering node " + std::to_string(id) + " must be open ground");
    }
    for (const TPoint& p : r.walks) {
        const TNodePtr n = TNode::Find(p.x, p.y);
        if (n && IsDoor(n))
            problem(file + ": the walk to (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") would end at door node " +
                    std::to_string(n->ID));
    }
}

// Every node the map covers stands on walkable ground (not black, r+g+b > 60).
void CheckWalkability(const TVillageRules& r, const std::function<void(const std::string&)>& problem) {
    TStreamPtr s = OpenResourceStream(r.walkability);
    TPixmapPtr map = s ? LoadPixmap(*s) : nullptr;
    // The picture has been decoded by now, so the stream is closed before the test below can
    // return.
    if (s) CloseStream(s);
    if (!map) {
        problem(r.walkability + ": missing or unreadable");
        return;
    }
    for (const TNodePtr& n : *gNodeList) {
        const int x = static_cast<int>(n->x) + r.mapOffset, y = static_cast<int>(n->y);
        // Nodes outside the picture have no pixel to judge and are passed over.
        if (x < 0 || y < 0 || x >= map->Width() || y >= map->Height()) continue;
        const uint32_t c = map->ReadPixel(x, y);
        // A grey of 20, 20, 20 adds up to 60 and is reported; 20, 20, 21 adds up to 61 and passes.
        const int sum = ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
        if ((c & 0xFFFFFF) == 0 || sum <= 60)
            problem(r.walkability + ": node " + std::to_string(n->ID) + " of " + r.graph + " stands on unwalkable ground");
    }
}

// An offer the purse pays for at that visit: a building first offered then,
// which with everything it replaces costs no more than the purse each and
// is on offer by then.
bool AffordableOffer(int visit, int purse) {
    for (const TUpgradePtr& u : gUpgradeList) {
        // Only offers that first appear at exactly this visit count, and roads and towers do not
        // count at all.
        if (u->appear_level != visit || u->Class == "road" || u->Class == "tower") continue;
        bool ok = true;
        int guard = 0;
        // Climbs from the offer through its parents, testing each cost against the full purse and
        // not their sum: with 150 coins, an offer of 100 whose parent costs 120 passes. The limit
        // of 64 steps ends the climb if the parents form a loop.
        for (TUpgradePtr c = u; c && ok && guard < 64; c = c->parent.lock(), ++guard)
            ok = c->cost <= purse && c->appear_level <= visit;
        if (ok) return true;
    }
    return false;
}

// Tests each building by itself first, then what the story needs of the list as a whole.
// FindDoorNode looks for a node, so the graph must be loaded before this runs.
void CheckList(const TVillageRules& r, const std::function<void(const std::string&)>& problem) {
    const std::string& file = r.list;
    std::set<std::string> names;
    bool required = false;
    for (const TUpgradePtr& u : gUpgradeList) {
        const std::string& n = u->upgrade_name;
        if (n.empty() || LowerCase(n) != n) problem(file + ": building name \"" + n + "\" must be lower-case and not empty");
        if (!names.insert(n).second) problem(file + ": building name \"" + n + "\" is used twice");
        required = required || n == r.required;
        if (NeedsDoor(u->Class) && !TUpgrade::FindDoorNode(u))
            problem(file + ": " + n + " (" + u->Class + ") has no door node in " + r.graph);
        // The middle is the building's x plus its cx offset; a middle exactly on either edge of
        // the clip is accepted.
        const float centre = u->x + u->cx;
        if (centre < r.beamLeft || centre > r.beamRight)
            problem(file + ": the centre of " + n + " lies outside the construction beam's clip " +
                    std::to_string(r.beamLeft) + ".." + std::to_string(r.beamRight));
    }
    if (!required) problem(file + ": no building named \"" + r.required + "\"");
    // The purse is the income of the stage just before the visit, with no savings from earlier
    // stages counted.
    for (int visit : r.gatedVisits)
        if (!AffordableOffer(visit, StageIncome(visit - 1)))
            problem(file + ": visit " + std::to_string(visit) + " waits for a construction but offers nothing new for " +
                    std::to_string(StageIncome(visit - 1)) + " coins");
    if (r.bridgeVisit) {
        const TUpgradePtr bridge = TUpgrade::FindUpgrade("bridge");
        const int purse = StageIncome(r.bridgeVisit - 1);
        // A list without a bridge is not reported here, because the desert, the one village with a
        // bridge visit, already names it as its required building.
        if (bridge && (bridge->appear_level > r.bridgeVisit || bridge->cost > purse))
            problem(file + ": the bridge must be on offer at visit " + std::to_string(r.bridgeVisit) + " for at most " +
                    std::to_string(purse) + " coins");
    }
}

}  // namespace

int CheckVillages(const std::string& dir, const std::function<void(const std::string&)>& problem) {
    int found = 0;
    // Counts and forwards in one step. The helpers are handed this in place of the caller's
    // callback, so their findings enter the returned total too.
    auto report = [&](const std::string& text) {
        ++found;
        problem(text);
    };
    // The current folder, the village type and the resource manager are saved and put back at the
    // end. A folder that cannot be entered returns before any of them has changed.
    const std::string previous = CurrentDir();
    if (!ChangeDir(dir)) {
        report("no program folder at " + dir);
        return found;
    }
    ResetPakDirectory();
    const uint8_t previousType = gVillageType;
    // The buildings' rent sign comes from the resource manager, which the
    // check has no scope of: leave it out rather than log a miss per building.
    const TResManagerPtr resources = gResManager;
    gResManager = nullptr;
    for (const TVillageRules& r : Rules()) {
        // Clears what the previous village left behind, so a village whose load fails cannot be
        // judged by the other's nodes or buildings. A failed load only moves on to the next
        // village, and the restoring below still runs.
        ResetVillageGlobals();
        TNode::Init();
        TPath::Init();
        gVillageType = static_cast<uint8_t>(r.type);
        TStreamPtr s = OpenResourceStream(r.graph);
        if (!s) {
            report(r.graph + ": missing");
            continue;
        }
        CheckGraphBytes(ReadAllBytes(*s), r.graph, report);
        // Opens the graph a second time, as the byte check has read the first stream to its end.
        if (!TNode::Load(OpenResourceStream(r.graph))) {
            report(r.graph + ": does not begin with \"nodes\"");
            continue;
        }
        if (!TUpgrade::Load()) {
            report(r.list + ": missing, or does not begin with <upgrades>");
            continue;
        }
        CheckGraph(r, report);
        CheckList(r, report);
        CheckWalkability(r, report);
    }
    ResetVillageGlobals();
    gVillageType = previousType;
    gResManager = resources;
    ResetPakDirectory();
    ChangeDir(previous);
    return found;
}

int CheckVillageDialogs(const std::string& scriptPath, const std::function<void(const std::string&)>& problem) {
    TTextTable script;
    if (!ReadDialogScriptFile(scriptPath, script)) {
        problem("village dialogs: the dialog script " + scriptPath + " does not open");
        return 1;
    }
    int found = 0;
    auto report = [&](int id, const std::string& what) {
        ++found;
        problem("village dialogs: dialog " + std::to_string(id) + " " + what);
    };
    int count = 0;
    const int* ids = VillageDialogIds(count);
    for (int i = 0; i < count; ++i) {
        const int id = ids[i];
        // Dialog ids start at FIRST_DIALOG_ID while the table is indexed from 0, hence the
        // subtraction.
        const TVillageDialogBody body = ParseVillageDialog(script[id - FIRST_DIALOG_ID]);
        // Counts the speakers that have a portrait, not the phrases. A dialog without phrases is
        // reported for that alone.
        const size_t speakers = SortedPortraitSpeakers(body.authors).size();
        if (body.phrases.empty())
            report(id, "has no phrase");
        else if (speakers < 1 || speakers > VILLAGE_DIALOG_PORTRAITS)
            report(id, "has " + std::to_string(speakers) + " speakers with a portrait; 1 to 6 fit the board");
    }
    int rows = 0;
    const TDialogTrophyRow* row = DialogTrophyRows(rows);
    for (int i = 0; i < rows; ++i, ++row) {
        const size_t phrases = ParseVillageDialog(script[row->dialog - FIRST_DIALOG_ID]).phrases.size();
        // row->phrase counts from 1: a trophy won at phrase 3 needs a dialog of at least 3
        // phrases.
        if (phrases < static_cast<size_t>(row->phrase))
            report(row->dialog, "ends before phrase " + std::to_string(row->phrase) + ", which wins the trophy \"" +
                                    row->name + "\"");
    }
    return found;
}
