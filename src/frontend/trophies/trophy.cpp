/*
 * Builds the trophies from a fixed table, changes their won and hidden flags, and draws and picks
 * them for the room. Draw and Update work as a pair: Draw stores each picture's shape in a
 * collision layer, and Update looks up the mouse in those layers, so the hover follows the last
 * drawn frame. LoadTrophies has to fill the list before LoadClear or Enable has anything to
 * change.
 */
#include "frontend/trophies/trophy.h"

#include <cmath>

#include "framework/core/color.h"
#include "framework/core/graphics_state.h"
#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "shell/text/language.h"

TList<TTrophy> gTrophyList;
int gTrophyCounter = 0;
TTrophyPtr gHoveredTrophy;
TTrophyPtr gPrevHoveredTrophy;
int gTrophyImageShowing = 0;

namespace {

struct TTrophyRow {
    const char* name;
    const char* picture;
    int x, y;
    // Not the row's position: the entries run 1, 4, 5 and on, so each row states its own.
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

// Changes the flags in place, so ids, the counter and pointers held elsewhere stay valid.
int TTrophy::LoadClear() {
    for (const TTrophyPtr& t : gTrophyList) {
        t->enabled = 0;
        t->hide = StartsHidden(t->name) ? 1 : 0;
    }
    return 0;
}

// Trophies still held by gHoveredTrophy or gPrevHoveredTrophy outlive the list; ResetTrophyGlobals
// drops those as well.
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
    // Raised before the shift, so the first trophy gets id 2 and the twelfth 4096; bit 0 stays
    // unused, which is why Update starts its layers at 1.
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

// The stones are told apart by the listed name, so the caller's case does not matter. Each stone
// hides just the one before it: stone_03 leaves stone_01 alone, relying on stone_02 having been
// won first.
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

namespace {
// The room draws trophies at 0.7 and the hovered one at 0.75.
constexpr float kRoomScale = 0.7f, kHoverScale = 0.75f;
}  // namespace

int TTrophy::Draw(float offsetX) {
    ResetCollisions(0);
    for (const TTrophyPtr& t : gTrophyList) {
        if (t->hide || !t->Image) continue;
        const float x = static_cast<float>(t->x) + offsetX, y = static_cast<float>(t->y);
        SetScale(kRoomScale, kRoomScale);
        ApplyColor(gColorNight);
        SetAlpha(0.2f);
        DrawImage(t->Image, x + 2, y + 2);
        if (t->enabled) {
            SetColor(255, 255, 255);
            SetAlpha(1);
        } else {
            SetColor(0, 0, 0);
            SetAlpha(0.4f);
        }
        if (t == gHoveredTrophy) {
            SetScale(kHoverScale, kHoverScale);
            SetAlpha(1);
        }
        DrawImage(t->Image, x, y);
        // x is cut to a whole pixel, as Update does with the mouse: 122 shifted by -10.4 is 111.6
        // and gives 111.
        CollideImage(t->Image, std::trunc(x), y, 0, 0, static_cast<uint32_t>(t->id), t);
    }
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetScale(1, 1);
    return 0;
}

int TTrophy::Update(float) {
    gPrevHoveredTrophy = gHoveredTrophy;
    gHoveredTrophy = nullptr;
    if (!gMouse) return 0;
    const float mx = std::trunc(gMouse->x), my = std::trunc(gMouse->y);
    // Goes on after a hit so that a higher layer replaces a lower one; the bound of 32 matches the
    // bits of the layer mask Draw passes.
    for (int i = 1; i <= gTrophyCounter && i < 32; ++i) {
        const std::vector<TCollisionId> hits = PickInScreenSpace(mx, my, i);
        if (hits.empty()) continue;
        // The layers may still hold another screen's shapes: only a listed
        // trophy counts.
        for (const TTrophyPtr& t : gTrophyList)
            if (t.get() == hits.front().get() && t->enabled && !t->hide) gHoveredTrophy = t;
    }
    return 0;
}

void ResetTrophyGlobals() {
    TTrophy::Clear();
    gHoveredTrophy = gPrevHoveredTrophy = nullptr;
    gTrophyImageShowing = 0;
}
