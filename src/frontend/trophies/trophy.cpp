#include "frontend/trophies/trophy.h"

#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "shell/text/language.h"

TList<TTrophy> gTrophyList;
int gTrophyCounter = 0;

namespace {

struct TTrophyRow {
    const char* name;
    const char* picture;
    int x, y;
    int text;  // entry of the trophy text table
};

// The room's pictures, places and texts, in creation order.
constexpr TTrophyRow kTrophies[] = {
    {"key", "TROPHY_KEY", 122, 110, 1},
    {"clover", "TROPHY_CLOVER", 210, 170, 4},
    {"message", "TROPHY_MESSAGE", 100, 240, 5},
    {"stone_01", "TROPHY_STONE_01", 215, 275, 6},
    {"stone_02", "TROPHY_STONE_02", 215, 275, 7},
    {"stone_03", "TROPHY_STONE_03", 215, 275, 8},
    {"zep_drawing", "TROPHY_ZEP_DRAWING", 110, 370, 9},
    {"engine_stone", "TROPHY_ENGINE_STONE", 300, 320, 10},
    {"retort", "TROPHY_RETORT", 310, 210, 11},
    {"ring", "TROPHY_RING", 285, 100, 12},
    {"ray", "TROPHY_RAY", 200, 440, 13},
    {"armor", "TROPHY_ARMOR", 300, 440, 14},
};

bool StartsHidden(const std::string& name) { return name == "stone_02" || name == "stone_03"; }

void SetHide(const std::string& name, int hide) {
    if (TTrophyPtr t = TTrophy::Get(name)) t->hide = hide;
}

}  // namespace

int TTrophy::LoadClear() {
    for (const TTrophyPtr& t : gTrophyList) {
        t->enabled = 0;
        t->hide = StartsHidden(t->name) ? 1 : 0;
    }
    return 0;
}

int TTrophy::Clear() {
    gTrophyCounter = 0;
    gTrophyList.Clear();
    return 0;
}

int TTrophy::LoadTrophies() {
    Clear();
    for (const TTrophyRow& row : kTrophies) Create(row.name);
    return 0;
}

int TTrophy::Create(const std::string& name) {
    auto t = std::make_shared<TTrophy>();
    ++gTrophyCounter;
    t->name = name;
    t->id = 1 << gTrophyCounter;
    for (const TTrophyRow& row : kTrophies) {
        if (name != row.name) continue;
        t->x = row.x;
        t->y = row.y;
        t->Info = gTrophyText[row.text];
        if (gResManager) t->Image = gResManager->GetImage(row.picture);
        t->enabled = name == "key" ? 1 : 0;
        t->hide = StartsHidden(name) ? 1 : 0;
    }
    gTrophyList.AddLast(t);
    return 0;
}

TTrophyPtr TTrophy::Get(const std::string& name) {
    const std::string wanted = LowerCase(name);
    for (const TTrophyPtr& t : gTrophyList)
        if (LowerCase(t->name) == wanted) return t;
    return nullptr;
}

int TTrophy::Enable(const std::string& name) {
    TTrophyPtr t = Get(name);
    if (!t) return 0;
    t->enabled = 1;
    if (t->name == "stone_02") {
        t->hide = 0;
        SetHide("stone_01", 1);
    } else if (t->name == "stone_03") {
        t->hide = 0;
        SetHide("stone_02", 1);
    }
    return 0;
}

void ResetTrophyGlobals() { TTrophy::Clear(); }
