/*
 * Turns a player's state, read from the running game's globals or from a decoded save file, into
 * one text of fixed layout plus its hash. Both sources fill a TStateFacts, which Compose sorts,
 * joins and hashes, so two texts differ through their facts and not their formatting. Villager,
 * building and progress lines come from shared builders, while the coins, score and trophy wording
 * is spelled out once per source and has to be kept alike. When two hashes disagree,
 * StateDifference tells which lines one text has and the other lacks.
 */
#include "playthrough/state_hash.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "frontend/persistence/profile.h"
#include "frontend/trophies/trophy.h"
#include "puzzle/world/player.h"
#include "village/buildings/upgrades.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What the state's text is made of, from the running game or a save.
struct TStateFacts {
    // Carries its own line ends, unlike the list entries, which get theirs in Compose.
    std::string player;  // the coins, score and progress lines
    int villageType = 0;
    std::vector<std::string> villagers, buildings, trophies;
};

std::string VillagerLine(int id, const std::string& name, const std::string& home) {
    return "villager " + std::to_string(id) + " " + name + " home " + (home.empty() ? "-" : home);
}

// Residents are sorted as numbers on a copy, so the order they are listed in has no effect: 12 and
// 3 give "residents 3 12".
std::string BuildingLine(const std::string& name, std::vector<int> residents) {
    std::sort(residents.begin(), residents.end());
    std::string line = "building " + name + " residents";
    for (int id : residents) line += " " + std::to_string(id);
    return line;
}

std::string ProgressLine(const std::string& name, int stage, int level, int island, int mode) {
    return "player " + name + " stage " + std::to_string(stage) + " level " + std::to_string(level) + " island " +
           std::to_string(island) + " mode " + std::to_string(mode) + "\n";
}

TSavedState Compose(TStateFacts f) {
    // Sorted as text, so villager 10 comes before villager 2, which does no harm as both sources
    // pass through here. Trophies keep their source's order, so that order counts in the hash.
    std::sort(f.villagers.begin(), f.villagers.end());
    std::sort(f.buildings.begin(), f.buildings.end());
    std::ostringstream s;
    s << f.player << "village type " << f.villageType << "\n";
    for (const auto* list : {&f.villagers, &f.buildings, &f.trophies})
        for (const std::string& line : *list) s << line << "\n";
    TSavedState state;
    state.text = s.str();
    state.hash = HashText(state.text);
    return state;
}

}  // namespace

uint64_t HashText(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // The unsigned char keeps bytes above 127 from being sign-extended into the high bits; the
    // product wraps modulo 2^64.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

TSavedState TakeSavedState() {
    TStateFacts f;
    if (gCreatureList)
        for (const TVillageCreaturePtr& c : *gCreatureList) {
            // A home that is gone or was never set locks to null and ends up as "-".
            const TUpgradePtr home = c->sweet_home.lock();
            f.villagers.push_back(VillagerLine(c->ID, c->name, home ? home->upgrade_name : ""));
        }
    for (const TUpgradePtr& u : gUpgradeList) {
        if (!u->built) continue;
        std::vector<int> ids;
        for (const TVillageCreaturePtr& c : u->LivingCreatureList) ids.push_back(c->ID);
        f.buildings.push_back(BuildingLine(u->upgrade_name, ids));
    }
    for (const TTrophyPtr& t : gTrophyList)
        if (t->enabled) f.trophies.push_back("trophy " + t->name);
    if (gPlayer) {
        f.player = "coins " + std::to_string(gPlayer->money) + "\nscore " + std::to_string(gPlayer->scores) + "\n";
        // Without a profile and its data the progress line is left out, not filled with zeros.
        if (const TProfilePtr p = gPlayer->Profile; p && p->data)
            f.player += ProgressLine(p->name, p->data->Stage, p->data->Level, p->data->Island, p->data->GameMode);
    }
    f.villageType = gVillageType;
    return Compose(f);
}

TSavedState SavedStateOf(const TSaveFile& file) {
    TStateFacts f;
    for (const TVillagerRecord& c : file.village.villagers)
        f.villagers.push_back(VillagerLine(c.ID, c.name, c.sweet_home));
    for (const TBuildingRecord& b : file.village.buildings)
        f.buildings.push_back(BuildingLine(b.upgrade_name, std::vector<int>(b.residents.begin(), b.residents.end())));
    for (const TTrophyRecord& t : file.village.trophies)
        if (t.enabled) f.trophies.push_back("trophy " + t.name);
    const TSaveHeader& h = file.header;
    f.player = "coins " + std::to_string(h.Money) + "\nscore " + std::to_string(h.Scores) + "\n" +
               ProgressLine(file.head.name, h.Stage, h.Level, h.Island, h.GameMode);
    // A save's village type is taken from the header's Island, which also feeds the progress line;
    // the running game supplies gVillageType instead.
    f.villageType = h.Island;
    return Compose(f);
}

std::string StateDifference(const TSavedState& a, const TSavedState& b) {
    const std::vector<std::string> la = Lines(a.text), lb = Lines(b.text);
    std::string out;
    // Lines are matched whole and at any position, so a changed value shows up once per side:
    // coins 50 against coins 70 gives a "before only" and an "after only" line.
    for (const std::string& l : la)
        if (std::find(lb.begin(), lb.end(), l) == lb.end()) out += "  before only: " + l + "\n";
    for (const std::string& l : lb)
        if (std::find(la.begin(), la.end(), l) == la.end()) out += "  after only:  " + l + "\n";
    return out;
}
