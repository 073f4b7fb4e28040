// The village's state, owned by the village screen (screen/village_screen.h)
// as its `State` and reached by the villagers, the buildings, the build
// dialog, the story and the effects through VillageState(). Two parts: the
// village's saved data (`TVillageData`, plain values the save's capture and
// restore read and write whole) and what the running screen keeps beside it
// (raid, input switch, tint, emitters, zooms, the panel's widgets, the
// story's scenes and the screen's actions as slots, which the screen fills
// when it is made).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/core/color.h"
#include "platform/list.h"
#include "platform/pixmap.h"
#include "shell/village_type.h"
#include "village/buildings/upgrades.h"

class TButtonWidget;
class TCampFire;
class TCount;
class TEmitter;
class TGate;
class TQuakeEffect;
class TUpgradeDialog;
class TVillageCreature;
class TZeppelin;

// The night phase of the day cycle, and the snowy-day phase in which
// villagers leave trails in the snow.
enum { DAYTIME_TRAILS = 3, DAYTIME_NIGHT = 6 };
// The panel buttons the story locks.
enum { PANEL_BUTTON_PLAY = 1, PANEL_BUTTON_BUILD = 2, PANEL_BUTTON_TROPHY = 3 };

// What a save keeps of the village beside its villager and building lists:
// plain values, copied whole; the default is a new village's.
struct TVillageData {
    int ParaziteDamage = 0;  // villagers captured in this raid
    int DayTime = 0;         // phase of the day cycle, 1..6 once the screen is made
    int Buildings[UPGRADE_FLAG_COUNT] = {};  // indexed by UPGRADE_FLAG_..., follows the built buildings
    int Portal_state = 0;    // 0 none, 1..3 the stones, 4 broken

    bool Built(int upgradeFlag) const {
        return upgradeFlag >= 0 && upgradeFlag < UPGRADE_FLAG_COUNT && Buildings[upgradeFlag] != 0;
    }
};

// The saved data and what the running screen keeps beside it.
struct TVillageState {
    TVillageState() = default;
    TVillageState(const TVillageState&) = delete;
    TVillageState& operator=(const TVillageState&) = delete;

    TVillageData Data;        // what a save keeps (the gate's state is the gate's own)

    int ParaziteMode = 0;     // non-zero while a parasite raid runs
    int ParaziteModeTime = 0; // gTime of the last click on a parasite (the raid's hurry timer)
    int UserInputEnable = 1;  // 0 while a story dialog or scene runs
    TColorPtr VillageColor;   // tint of the villagers' bodies; null: untinted
    TList<TEmitter> Emitters;                // handed over by AddEmitter

    // The screen ends a raid with the prey the hunter caught.
    std::function<void(const std::shared_ptr<TVillageCreature>&)> ParaziteModeEnd;
    // The screen slides its panel in.
    std::function<void()> ShowPanel;

    // What the buildings and the build dialog reach of the screen and its
    // panel (the screen fills them).
    int Closing = 0, Showing = 0;         // zooming out / in
    std::shared_ptr<TEmitter> Salute;     // the fireworks, paused between celebrations
    int SaluteUpdTime = 0;
    std::shared_ptr<TUpgradeDialog> UpgradeDialog;
    std::shared_ptr<TButtonWidget> Button_BUILD, Button_PLAY;  // the panel's
    std::shared_ptr<TCount> Money, Points;                     // the panel's counters
    std::function<void(float x, float speed)> ScrollTo;        // camera; also stops the drift
    std::function<void()> PanelStartShow, PanelStartHiding;
    std::function<void()> CreateZeppelin;
    // The story's scenes in the village, held here once: the screen's
    // frame and the story script reach them here.
    std::shared_ptr<TGate> Gate;
    std::shared_ptr<TQuakeEffect> QuakeEffect;
    std::shared_ptr<TZeppelin> Zeppelin;
    // The village's camp fire; null while the village has none (the
    // centre's completion puts it out for good).
    std::shared_ptr<TCampFire> CampFire;
    // Puts the camp fire, if any, out for good and lets it go.
    void DropCampFire();
    // The village has its fire exactly while its centre is not built: makes
    // a missing one (out) or drops one the built centre replaced.
    void MatchCampFireToCentre();
    // What the story asks of the screen (story/story_script.cpp): the panel
    // sent away, a panel button locked or unlocked, a scroll of the view to
    // x at a speed, the fireworks started, the trophy room frame and the
    // build dialog hidden. Empty slots do nothing.
    std::function<void()> HidePanel;
    std::function<void(int button, int locked)> LockPanelButton;  // PANEL_BUTTON_...
    std::function<void()> StartSalute;
    std::function<void()> HideFrames;
    float Scroll_speed = 0;  // set by the story after the portal opens; 0 keeps the screen's own
    int GameComplete = 0;    // 1: the game-complete screen follows the closing
    // The build dialog is open: the villagers take no mouse input.
    std::function<bool()> UpgradeDialogShown;
    // The panel's score counter is sent to a new value.
    std::function<void(int)> SetPanelPoints;
    // The story starts a parasite raid of n parasites (the screen's ParaziteModeStart).
    std::function<void(int n)> StartRaid;

    void AddEmitter(const std::shared_ptr<TEmitter>& e);
    // Steps every emitter and drops the dead ones (the screen's frame does
    // this; headless runs call it themselves).
    void UpdateEmitters(float dt);
};

// The current village's state: the village screen's own. The start-up makes
// the screen before anything works on the village; reaching for the state
// without a screen is a fault of the caller and throws std::logic_error.
TVillageState& VillageState();

// The village's view scrolled to x at a speed (VillageState().ScrollTo);
// nothing while the screen has not filled that slot.
void ScrollVillageTo(float x, float speed);

// The walkability map of the current village: a pixel is walkable when it
// is not zero and its red + green + blue exceed 60. Null: nothing is.
extern TPixmapPtr gWalkability;

// Reads the walkability map of a village type (1 desert, 2 snow) into
// gWalkability. A missing or unreadable map leaves gWalkability null, so no
// point is walkable, and writes one log line; 0 then, else 1.
int LoadWalkability(int villageType);

// Where newcomers come out of the hill: the cave point of the village type.
void CavePoint(int villageType, float& x, float& y);

// The saved data back to its default (the rest of the state goes with its
// screen, which the village's reset drops), and no walkability map.
void ResetVillageState();
