#include "framework/widgets/screen_director.h"

#include <string>

#include "framework/text/log.h"
#include "framework/widgets/screen_switch.h"

namespace {

constexpr TScreenId N = kScreenNone;

// What follows what. A row hides its leaving screens in order, then shows
// its arriving one; a screen hidden twice on the way (the map before level
// select and again at its start) is hidden twice, as the screens expect.
const TScreenChange kScreenTable[] = {
    // from, to, {leave, in order}, {set up}, covered, uncovered
    // The start-up: the screens that never come first, before the profiles load; then the first one.
    {kScreenStartUp, kScreenNone, {kScreenMap, kScreenTrophyRoom, kScreenVillage, N}, {N}, N, N},
    {kScreenStartUp, kScreenMainMenu, {kScreenGame, N, N, N}, {kScreenMainMenu}, N, N},
    {kScreenStartUp, kScreenGame, {kScreenMainMenu, N, N, N}, {kScreenGame}, N, N},
    // The main menu: START with a saved game; a new game's comics, LEVEL, the credits.
    {kScreenMainMenu, kScreenMap, {kScreenMainMenu, N, N, N}, {kScreenMap}, N, N},
    {kScreenMainMenu, kScreenNone, {kScreenMainMenu, N, N, N}, {N}, N, N},
    // The map: CONTINUE, MAIN MENU; NEW GAME's comics or level select; a level its level select picked.
    {kScreenMap, kScreenVillage, {kScreenMap, N, N, N}, {kScreenVillage}, N, N},
    {kScreenMap, kScreenMainMenu, {kScreenMap, N, N, N}, {kScreenMainMenu}, N, N},
    {kScreenMap, kScreenNone, {kScreenMap, N, N, N}, {N}, N, N},
    {kScreenMap, kScreenGame, {kScreenMap, N, N, N}, {kScreenGame}, N, N},
    // A dialog on its own hands over: the credits, level select, the comics.
    {kScreenNone, kScreenMainMenu, {N, N, N, N}, {kScreenMainMenu}, N, N},
    {kScreenNone, kScreenMap, {N, N, N, N}, {kScreenMap}, N, N},
    {kScreenNone, kScreenGame, {N, N, N, N}, {kScreenGame}, N, N},
    {kScreenNone, kScreenVillage, {N, N, N, N}, {kScreenVillage}, N, N},
    // The game: a stage's end or "to the island"; the way back to the menu.
    {kScreenGame, kScreenVillage, {kScreenGame, N, N, N}, {kScreenVillage}, N, N},
    {kScreenGame, kScreenMainMenu, {kScreenGame, N, N, N}, {kScreenMainMenu}, N, N},
    // The village: PLAY; the panel's quit; the end picture; a failed raid restarts the visit.
    {kScreenVillage, kScreenGame, {kScreenVillage, N, N, N}, {kScreenGame}, N, N},
    {kScreenVillage, kScreenMainMenu, {kScreenTrophyRoom, kScreenVillage, kScreenGame, N}, {kScreenMainMenu}, N, N},
    {kScreenVillage, kScreenNone, {kScreenVillage, N, N, N}, {N}, N, N},
    {kScreenVillage, kScreenVillage, {kScreenVillage, N, N, N}, {kScreenVillage}, N, N},
    // The trophy room is drawn over the village, which stays beneath it.
    {kScreenVillage, kScreenTrophyRoom, {N, N, N, N}, {kScreenTrophyRoom}, kScreenVillage, N},
    {kScreenTrophyRoom, kScreenVillage, {kScreenTrophyRoom, N, N, N}, {N}, N, kScreenVillage},
    // The tools that start a level or a visit afresh (the driver, the automatic player) clear the stage first.
    {kScreenGame, kScreenNone, {kScreenGame, N, N, N}, {N}, N, N},
    {kScreenTrophyRoom, kScreenNone, {kScreenTrophyRoom, N, N, N}, {N}, N, N},
};

TScreenVeil& Veil() {
    static TScreenVeil veil;  // bound during static start-up by the shell
    return veil;
}

// The change waiting for black.
struct TFadingChange {
    bool waiting = false;
    TScreenId to = kScreenNone;
    TScreenId from = kScreenNone;
    TScreenPhase phase = TScreenPhase::kFrameEnd;
    std::function<bool()> ready;
    std::function<void()> whenBlack;
    bool chosenAtBlack = false;  // whenBlack asks for the row itself
};
TFadingChange gFading;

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

// After the row's set-up and leaves, in the same queue.
void SetCoveredIfThere(TScreenId id, int covered) {
    if (id == kScreenNone) return;
    RunAfterScreenChanges([id, covered] {
        if (TWidgetPtr screen = BoundScreen(id)) screen->SetCovered(covered);
    });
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

namespace {

const TScreenChange* RowOrLog(TScreenId to, TScreenId from) {
    const TScreenChange* row = FindScreenChange(to, from);
    if (!row)
        LogWrite(std::string("no screen change from the ") + ScreenName(from) + " to the " + ScreenName(to),
                 LOG_ERROR, "screens");
    return row;
}

bool VeilIsBlack() { return !Veil().IsBlack || Veil().IsBlack(); }

// The waiting change of this moment may go: black, and ready when it asks.
bool Due(TScreenPhase phase) {
    return gFading.waiting && gFading.phase == phase && VeilIsBlack() && (!gFading.ready || gFading.ready());
}

// The fading change's veil is black: its row and the asker's step for that
// moment.
void ChangeBehindBlack() {
    TFadingChange change = std::move(gFading);
    gFading = {};
    if (Veil().Settle) Veil().Settle();
    if (!change.chosenAtBlack) RequestScreen(change.to, change.from);
    if (change.whenBlack) change.whenBlack();
}

// The change waits for black, in place of one still waiting.
void StartFading(TFadingChange change, float step) {
    const TScreenPhase phase = change.phase;
    gFading = std::move(change);
    // A veil still black (from a showing) needs no fade: the change is asked now.
    if (phase == TScreenPhase::kFrameEnd && Veil().IsBlack && Veil().IsBlack()) ChangeBehindBlack();
    else if (Veil().FadeOut) Veil().FadeOut(step);
}

}  // namespace

void BindScreenVeil(TScreenVeil veil) { Veil() = std::move(veil); }

bool RequestScreen(TScreenId to, TScreenId from, TScreenFade fade, std::function<void()> whenBlack) {
    if (!RowOrLog(to, from)) return false;
    StartFading({true, to, from, fade.phase, std::move(fade.ready), std::move(whenBlack)}, fade.out);
    return true;
}

void RequestScreenChosenAtBlack(TScreenId from, TScreenFade fade, std::function<void()> decide) {
    StartFading({true, kScreenNone, from, fade.phase, std::move(fade.ready), std::move(decide), true}, fade.out);
}

bool ScreenChangeFading() { return gFading.waiting; }

void StepScreenDirectorBeforeWidgets() {
    if (Due(TScreenPhase::kNextFrame)) ChangeBehindBlack();
}

void StepScreenDirector() {
    if (Due(TScreenPhase::kFrameEnd)) ChangeBehindBlack();
}

bool ScreenChangeAtBlack() {
    if (!Due(TScreenPhase::kAskersUpdate)) return false;
    ChangeBehindBlack();
    return true;
}

void ResetScreenDirectorGlobals() { gFading = {}; }

bool RequestScreen(TScreenId to, TScreenId from) {
    const TScreenChange* row = RowOrLog(to, from);
    if (!row) return false;
    if (TWidgetPtr leaving = BoundScreen(from)) leaving->LeavingFor(to);
    for (TScreenId id : row->leave) SetHidedIfThere(id, 1);
    for (TScreenId id : row->setUp) SetHidedIfThere(id, 0);
    SetCoveredIfThere(row->covered, 1);
    SetCoveredIfThere(row->uncovered, 0);
    return true;
}
