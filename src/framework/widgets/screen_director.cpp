#include "framework/widgets/screen_director.h"

#include <string>

#include "framework/text/log.h"

namespace {

constexpr TScreenId N = kScreenNone;

// What follows what. A row hides its leaving screens in order, then shows
// its arriving one; a screen hidden twice on the way (the map before level
// select and again at its start) is hidden twice, as the screens expect.
const TScreenChange kScreenTable[] = {
    // from              to                  leave (in order)                                    set up
    {kScreenStartUp,    kScreenNone,        {kScreenMap, kScreenTrophyRoom, kScreenVillage, N}, {N}},  // before the profiles load
    {kScreenStartUp,    kScreenMainMenu,    {kScreenGame, N, N, N},                               {kScreenMainMenu}},
    {kScreenStartUp,    kScreenGame,        {kScreenMainMenu, N, N, N},                           {kScreenGame}},
    {kScreenMainMenu,   kScreenMap,         {kScreenMainMenu, N, N, N},                           {kScreenMap}},
    {kScreenMainMenu,   kScreenNone,        {kScreenMainMenu, N, N, N},                           {N}},  // comics, level select, credits
    {kScreenMap,        kScreenVillage,     {kScreenMap, N, N, N},                                {kScreenVillage}},
    {kScreenMap,        kScreenMainMenu,    {kScreenMap, N, N, N},                                {kScreenMainMenu}},
    {kScreenMap,        kScreenNone,        {kScreenMap, N, N, N},                                {N}},  // comics, level select
    {kScreenMap,        kScreenGame,        {kScreenMap, N, N, N},                                {kScreenGame}},  // a level picked from the map
    {kScreenNone,       kScreenMainMenu,    {N, N, N, N},                                         {kScreenMainMenu}},
    {kScreenNone,       kScreenMap,         {N, N, N, N},                                         {kScreenMap}},
    {kScreenNone,       kScreenGame,        {N, N, N, N},                                         {kScreenGame}},
    {kScreenNone,       kScreenVillage,     {N, N, N, N},                                         {kScreenVillage}},  // after the comics
    {kScreenGame,       kScreenVillage,     {kScreenGame, N, N, N},                               {kScreenVillage}},
    {kScreenGame,       kScreenMainMenu,    {kScreenGame, N, N, N},                               {kScreenMainMenu}},
    {kScreenVillage,    kScreenGame,        {kScreenVillage, N, N, N},                            {kScreenGame}},
    {kScreenVillage,    kScreenMainMenu,    {kScreenTrophyRoom, kScreenVillage, kScreenGame, N}, {kScreenMainMenu}},
    {kScreenVillage,    kScreenNone,        {kScreenVillage, N, N, N},                            {N}},  // the end picture
    {kScreenVillage,    kScreenVillage,     {kScreenVillage, N, N, N},                            {kScreenVillage}},  // a failed raid restarts the visit
    {kScreenVillage,    kScreenTrophyRoom,  {N, N, N, N},                                         {kScreenTrophyRoom}},  // drawn over the village
    {kScreenTrophyRoom, kScreenVillage,     {kScreenTrophyRoom, N, N, N},                         {N}},  // the village stayed beneath
};

TScreenLookup& Lookup(TScreenId id) {
    // Filled during static start-up by the screens' files: a function-local
    // table exists before the first of them binds.
    static TScreenLookup lookups[kScreenCount];
    return lookups[id];
}

void SetHidedIfThere(TScreenId id, int hidden) {
    if (id == kScreenNone) return;
    if (TWidgetPtr screen = BoundScreen(id)) screen->SetHided(hidden);
}

}  // namespace

TScreenLookup BindScreen(TScreenId id, TScreenLookup lookup) {
    if (id <= kScreenStartUp || id >= kScreenCount) return nullptr;
    TScreenLookup previous = std::move(Lookup(id));
    Lookup(id) = std::move(lookup);
    return previous;
}

TWidgetPtr BoundScreen(TScreenId id) {
    if (id <= kScreenStartUp || id >= kScreenCount || !Lookup(id)) return nullptr;
    return Lookup(id)();
}

const TScreenChange* FindScreenChange(TScreenId to, TScreenId from) {
    for (const TScreenChange& row : kScreenTable)
        if (row.from == from && row.to == to) return &row;
    return nullptr;
}

const char* ScreenName(TScreenId id) {
    static const char* const names[kScreenCount] = {"none",  "start-up", "main menu",  "map",
                                                    "game",  "village",  "trophy room"};
    return id >= 0 && id < kScreenCount ? names[id] : "?";
}

bool RequestScreen(TScreenId to, TScreenId from) {
    const TScreenChange* row = FindScreenChange(to, from);
    if (!row) {
        LogWrite(std::string("no screen change from the ") + ScreenName(from) + " to the " + ScreenName(to),
                 LOG_ERROR, "screens");
        return false;
    }
    for (TScreenId id : row->leave) SetHidedIfThere(id, 1);
    for (TScreenId id : row->setUp) SetHidedIfThere(id, 0);
    return true;
}
