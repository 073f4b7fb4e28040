// The decorated frame around the playfield: sky and clouds, the level's
// background, the side panels, the gear wheels and rope machine that turn
// with the claw, the seesaw, the level clock and the furniture of the fill
// gauge. The world draws it at six depths between its own layers.
#pragma once

#include <functional>
#include <memory>

#include "framework/core/geometry.h"
#include "framework/effects/anim_image.h"
#include "framework/effects/sector_image.h"
#include "platform/graphics.h"
#include "puzzle/hud/red_line.h"
#include "puzzle/hud/seesaw.h"
#include "puzzle/hud/thermometer.h"

class TLight;

class TInGameInterface {
public:
    virtual ~TInGameInterface() = default;

    TSwingPtr SwingTop;
    int SwingX = 0, SwingY = 0;  // origin of the rope machine
    TAnimImagePtr Gears;
    int GearsX = 0, GearsY = 0;
    TAnimImagePtr RightGears;  // drawn with the frame of Gears
    int RightGearsX = 0, RightGearsY = 0;
    TImagePtr LeftPanel;
    int LeftPanelX = 0, LeftPanelY = 0;
    TImagePtr RightPanel;
    int RightPanelX = 0, RightPanelY = 0;
    TImagePtr RightPanelBack;
    TImagePtr LevelScore;  // plate behind the stage, score and coin numbers
    TAnimImagePtr Rope;
    TImagePtr Body;
    TImagePtr Platform;
    TImagePtr BigWheel;
    float bw_angle = 0;
    TImagePtr Wheel;
    float w_angle = 0;
    TSectorImagePtr ClockShadow;  // elapsed part of the level time
    int ClockTime = 0;            // remaining whole seconds, kept by the game screen
    TImagePtr ClockPip;
    TImagePtr ClockArrow;
    std::shared_ptr<TLight> ClockLight;  // warning light, made by the time check
    TImagePtr ClockCap;                  // covers the clock in the Relaxed mode
    TImagePtr Back;
    TImagePtr Sky;
    int CloudGenTime = 0;    // time of the last cloud roll
    int CloudGenSpeed = 0;   // ms between cloud rolls
    int CloudInit = 0;       // 1 once a level's first clouds exist

    // Background by level number (the level catalogue uses the same table).
    static const char* BackgroundId(int level);
    // Background by gGame.Level, side panels by gVillageType.
    virtual int SetVillage();
    virtual int Load();
    virtual int UpdateSwing(float dt);
    virtual int UpdateGears();
    virtual int Update(float dt);
    // Layer -2 and -1 from the world's Draw, 0 to 3 from its DrawOver.
    virtual int Draw(int layer);
    // Layer -2, the scenery, with `over` drawn over it in the same composed
    // canvas (see hud/backdrop.h): for what lies under everything else.
    void DrawScenery(const std::function<void()>& over);

private:
    void DrawRopeMachine();
    void DrawClock();
};
using TInGameInterfacePtr = std::shared_ptr<TInGameInterface>;

extern TInGameInterfacePtr gInGameInterface;
// No frame around the field; the start-up makes it again.
void ResetInGameInterfaceGlobals();
