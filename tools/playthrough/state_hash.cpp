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

}  // namespace

uint64_t HashText(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

TSavedState TakeSavedState() {
    std::vector<std::string> villagers, buildings, trophies;
    if (gCreatureList)
        for (const TVillageCreaturePtr& c : *gCreatureList) {
            const TUpgradePtr home = c->sweet_home.lock();
            villagers.push_back("villager " + std::to_string(c->ID) + " " + c->name + " home " +
                                (home ? home->upgrade_name : "-"));
        }
    for (const TUpgradePtr& u : gUpgradeList) {
        if (!u->built) continue;
        std::vector<int> ids;
        for (const TVillageCreaturePtr& c : u->LivingCreatureList) ids.push_back(c->ID);
        std::sort(ids.begin(), ids.end());
        std::string line = "building " + u->upgrade_name + " residents";
        for (int id : ids) line += " " + std::to_string(id);
        buildings.push_back(line);
    }
    for (const TTrophyPtr& t : gTrophyList)
        if (t->enabled) trophies.push_back("trophy " + t->name);
    std::sort(villagers.begin(), villagers.end());
    std::sort(buildings.begin(), buildings.end());

    std::ostringstream s;
    if (gPlayer) {
        s << "coins " << gPlayer->money << "\nscore " << gPlayer->scores << "\n";
        if (const TProfilePtr p = gPlayer->Profile; p && p->data)
            s << "player " << p->name << " stage " << p->data->Stage << " level " << p->data->Level << " island "
              << p->data->Island << " mode " << p->data->GameMode << "\n";
    }
    s << "village type " << int(gVillageType) << "\n";
    for (const auto* list : {&villagers, &buildings, &trophies})
        for (const std::string& line : *list) s << line << "\n";
    TSavedState state;
    state.text = s.str();
    state.hash = HashText(state.text);
    return state;
}

std::string StateDifference(const TSavedState& a, const TSavedState& b) {
    const std::vector<std::string> la = Lines(a.text), lb = Lines(b.text);
    std::string out;
    for (const std::string& l : la)
        if (std::find(lb.begin(), lb.end(), l) == lb.end()) out += "  before only: " + l + "\n";
    for (const std::string& l : lb)
        if (std::find(la.begin(), la.end(), l) == la.end()) out += "  after only:  " + l + "\n";
    return out;
}
