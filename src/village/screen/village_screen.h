// The village screen: the scrolling desert or snow village between groups of
// puzzle levels. One full-screen widget, gVillage, made at start-up and then
// only hidden and shown. Each showing runs LoadVillage for the story stage
// (resume a saved visit or start a new one, then the stage's entry); each
// frame runs the weather, the scroll, the zooms, the emitters and the day.
//
// What the villagers, the buildings, the story and the effects share with
// the screen (raid state, input switch, day phase, tint, building flags,
// portal, emitters, zooms, the story's scenes) is the screen's `State`, which they
// reach through VillageState() (village_state.h).
//
// Files: village_screen.cpp (loading, showing, hiding, LoadVillage),
// village_frame.cpp (Update, Draw, weather, scroll, pointer), stage_table.cpp
// (the stage entries), day_cycle.cpp (phases and tints), panel.cpp (TPanel,
// TTrophyDialog).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/color.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "village/village_state.h"
#include "village/village_view.h"

class TEmitter;
class TPanel;
class TTrophyDialog;
class TUpgradeDialog;
class TCampFire;
class TGate;
class TQuakeEffect;
class TZeppelin;
class TVillageCreature;
class TGeysir;
class TSceneryBand;

class TVillageMode : public TWidget {
public:
    static constexpr int TAVERN = 0, CENTER = 1, ROADS = 2, MARKET = 3, SCHOOL = 4, TELESCOPE = 5, TOWER = 6;
    static constexpr int MORNING1 = 1, MORNING2 = 2, DAY = 3, EVENING1 = 4, EVENING2 = 5, NIGHT = 6;

    // The village's state (its saved Data: damage, day phase, building
    // flags, portal; and the raid, zooms, Gate, slots, ...), owned here;
    // everything else reaches it through VillageState().
    TVillageState State;

    std::shared_ptr<TEmitter> RainEffect;
    int RainUpdTime = 0;
    int RainTime = 5000;
    int RainAngle = 0;
    int RainTargetAngle = 0;
    int RainStartTime = 100000;
    int RainGenTime = 0;
    int RainLifeTime = 20000;
    std::shared_ptr<TGeysir> Geysir1, Geysir2;
    TImagePtr Bridge;
    std::shared_ptr<TEmitter> Portal_Smoke;
    TImagePtr portal_stone_1, portal_stone_2, portal_stone_3, portal_broken;
    int Hurry = 0, HurryCount = 0;
    int Restart = 0;        // 1: a failed raid asks for the visit again, until its black
    int RestartFading = 0;  // 1 once the director fades for the restart
    int PlayTime = 0;  // gTime when shown; the visit's length once hidden
    std::shared_ptr<TTrophyDialog> TrophyDialog;
    std::shared_ptr<TPanel> Panel;
    TImagePtr Back[3];
    float back_x[3] = {0, 0, 0}, back_y[3] = {0, 0, 0};
    int StartTime = 0;
    TImagePtr Sky, Night_Sky;
    std::shared_ptr<TVillageDrawView> View = std::make_shared<TVillageDrawView>();  // what the drawing skips
    std::shared_ptr<TSceneryBand> SceneryBand;  // the drawing's kept copy of the scenery
    int CloudGenTime = 0;
    int CloudGenSpeed = 3000;
    float Closing_scale = 1.0f;
    float Closing_speed = 0.006f;
    int StarsTime = 0;
    TColorPtr DayColor;
    int DayLength = 240000;
    int TimeStop = 0;
    float Scroll_x = 0;
    float Scroll_dx = 0;
    float Scroll_speed = 0.5f;
    float Scroll_delta = 0;
    int Scroll_delta_flag = 0;
    float new_scroll_x = 0;
    int new_scroll = 0;
    float new_scroll_speed = 0, new_scroll_max_speed = 0;
    int min_scroll_x = 0, max_scroll_x = 0;
    int SaluteTime = 5000;
    int Paused = 0;
    TImagePtr RedScreen;
    float RedScreenAlpha = 0;
    int Cave_x = 0, Cave_y = 0;
    std::shared_ptr<TEmitter> Waterfall, Waterfall2, Waterfall3, Waterfall4;

    TVillageMode();

    int Update(float dt) override;
    // What a shown village moves on each frame: the day (AdvanceDay) and
    // the villagers' depth order (SortCreatureList), which every other walk
    // of the villagers then sees.
    int DrawStep() override;
    int Draw() override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetHided(int hidden) override;
    // Under the trophy room the village neither shows nor takes input, and
    // its panel and build dialog hide; uncovered, it shows and takes input
    // with its panel again.
    int SetCovered(int covered) override;
    // Quitting to the main menu enters the game's score in the table.
    int LeavingFor(int to) override;
    // A trophy's flight into the village ended: a portal stone lights the
    // portal, and the stages that end with a trophy close the panel.
    void TrophyLanded(const std::string& trophy);

    virtual int Clear();
    virtual int LoadClear();
    virtual int NextDayTime();
    virtual int SetDayColor();
    virtual int UserInput();
    virtual int RainUpdate(float dt);
    // 1 when already within Scroll_speed of x (nothing starts), else 0.
    virtual int ScrollTo(float x, float maxSpeed);
    virtual int Scroll(float dt);
    virtual int ParaziteModeUpdate(int dt);
    virtual int ParaziteModeStart(int count);
    virtual int ParaziteModeEnd(const std::shared_ptr<TVillageCreature>& creature);
    virtual int AddEmitter(const std::shared_ptr<TEmitter>& e);
    virtual int RemoveEmitter(const std::shared_ptr<TEmitter>& e);
    virtual int Pause(int paused);
    virtual int LoadVillage();

    // Switches the village type (1 desert, 2 snow); nothing for 0 or the current one.
    virtual int Load(int type);
    virtual int LoadDesert();
    virtual int LoadSnow();

    // The colour of this frame and the phase change when the phase has run
    // out; part of the village's DrawStep.
    int AdvanceDay();
    // The stars' alpha this frame; below 0: not drawn.
    float StarsAlpha() const;
    // The stage entry of LoadVillage, alone (the stage table).
    int RunStageEntry();
    // The firework bursts of particles whose life ended, then every emitter
    // stepped and the dead ones dropped.
    int UpdateEmitters(float dt);
    // The zoom toward the puzzle and the zoom out after showing.
    int UpdateZooms(float dt);
    // The zoom toward the puzzle has gone black: the game starts once shown.
    void ZoomedIn();

private:
    bool shown_ = false;  // SetHided(0) ran since the last hide
    // What the director's SetHided runs: the visit's set-up and its leave.
    int SetUpScreen();
    int LeaveScreen();
    // Set-up: the pipes of lived-in buildings smoke, the zoom out of the
    // fade starts, the salute waits, the panel and its dialogs are made.
    void StartPipeSmoke();
    void StartZoomOut();
    void MakeSalute();
    void MakeScreenWidgets();
    // Leave: the panel and its dialogs go, the visit's time is counted, the
    // scenery's effects go.
    void DropScreenWidgets();
    void CountPlayTime();
    void DropScenery();
    void NewStage();
    void Resume();
    // Fills the slots of State through which the villagers, the buildings,
    // the build dialog and the story reach the screen, and hands them the
    // panel's current buttons and counters.
    void BindVillageState();
    void SharePanel();
};

// One pass of the village's picture (sky, scenery, buildings, villagers, ...).
// Each sets the whole drawing state it needs, so Draw runs them in order and
// the frame benchmark can time each alone.
struct TVillageDrawPass {
    const char* name;
    void (*draw)(TVillageMode& village);
};
const std::vector<TVillageDrawPass>& VillageDrawPasses();

extern std::shared_ptr<TVillageMode> gVillage;
// Scrolls the running village towards x (its ScrollTo); nothing without one.
void ScrollVillage(float x, float maxSpeed);
// The current village type: 0 until a village loads, then 1 desert or 2 snow.
extern uint8_t gVillageType;
// gBuiltThisVisit, the buildings finished since the screen was last shown,
// is the building list's (buildings/upgrades.h).

// Puts gVillage, gVillageType and gBuiltThisVisit back to their start values.
void ResetVillageModeGlobals();
