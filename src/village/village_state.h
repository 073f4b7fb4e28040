// The village's state: raid state, damage, input switch, day phase, tint,
// building flags, emitters, zoom, fireworks, the panel's buttons and
// counters, the story's scenes, and the screen's actions as slots. The
// village screen (screen/village_screen.h) owns it as its `State` and fills
// the slots when it is made; the villagers, the buildings, the build dialog,
// the story and the effects work on it through VillageState(). Without a
// screen (headless tests and tools) VillageState() is a stand-alone state,
// and an empty slot does nothing.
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

struct TVillageState {
    TVillageState() = default;
    TVillageState(const TVillageState&) = delete;
    TVillageState& operator=(const TVillageState&) = delete;

    int ParaziteMode = 0;     // non-zero while a parasite raid runs
    int ParaziteDamage = 0;   // villagers captured in this raid
    int ParaziteModeTime = 0; // gTime of the last click on a parasite (the raid's hurry timer)
    int UserInputEnable = 1;  // 0 while a story dialog or scene runs
    int DayTime = 0;          // phase of the day cycle
    TColorPtr VillageColor;   // tint of the villagers' bodies; null: untinted
    int Buildings[UPGRADE_FLAG_COUNT] = {};  // indexed by UPGRADE_FLAG_...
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
    // Gate, QuakeEffect and Zeppelin refer to these, and the story script
    // (which runs without a screen in its tests) reaches them here.
    std::shared_ptr<TGate> Gate;
    std::shared_ptr<TQuakeEffect> QuakeEffect;
    std::shared_ptr<TZeppelin> Zeppelin;
    // The village's camp fire; null while the village has none (the
    // centre's completion puts it out for good).
    std::shared_ptr<TCampFire> CampFire;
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

    bool Built(int upgradeFlag) const {
        return upgradeFlag >= 0 && upgradeFlag < UPGRADE_FLAG_COUNT && Buildings[upgradeFlag] != 0;
    }
    void AddEmitter(const std::shared_ptr<TEmitter>& e);
    // Steps every emitter and drops the dead ones (the screen's frame does
    // this; headless runs call it themselves).
    void UpdateEmitters(float dt);
    // Back to a fresh state: no raid, input on, no emitters, empty slots.
    void Reset();
};

// The current village's state: the village screen's own when gVillage
// exists, else the stand-alone state of headless runs.
TVillageState& VillageState();

// The walkability map of the current village: a pixel is walkable when it
// is not zero and its red + green + blue exceed 60. Null: nothing is.
extern TPixmapPtr gWalkability;

// Reads the walkability map of a village type (1 desert, 2 snow) into
// gWalkability. A missing or unreadable map leaves gWalkability null, so no
// point is walkable, and writes one log line; 0 then, else 1.
int LoadWalkability(int villageType);

// Where newcomers come out of the hill: the cave point of the village type.
void CavePoint(int villageType, float& x, float& y);

// Both states (the screen's and the stand-alone one) reset, and no
// walkability map.
void ResetVillageState();
