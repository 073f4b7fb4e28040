// The island map: the screen between the main menu and the village for a
// player with saved progress. Two islands bob in the sky under a day and
// night of their own, clouds drift past in two layers, and a wooden panel
// with CONTINUE, NEW GAME and MAIN MENU slides up from the bottom edge. The
// island of the village being built glows under the pointer; a click on it
// does what CONTINUE does. Screens change once the panel has slid out and
// the screen has faded to black.
#pragma once

#include <memory>

#include "framework/core/color.h"
#include "framework/effects/anim_image.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TWidgetUpdater;

// One island of the map, bobbing on a small circle around its rest point.
// Each island made adds one to gIslandCount and takes 1 << gIslandCount as
// its collision bit, so after TIsland::Clear the map's four islands get
// 2, 4, 8 and 16.
class TIsland : public std::enable_shared_from_this<TIsland> {
public:
    TIsland();
    virtual ~TIsland() = default;
    TIsland(const TIsland&) = delete;
    TIsland& operator=(const TIsland&) = delete;

    TImagePtr img;
    TImagePtr label;
    TAnimImagePtr scroll;  // unrolls once behind the name label
    int time = 0;          // gTime when made
    float startX = 0, startY = 0;
    float currentX = 0, CurrentY = 0;
    float radius = 0;
    float angle = 0;  // degrees on the bobbing circle
    float speed = 0;  // degrees per unit of dt
    float scale = 1;
    int id = 0;       // collision bit
    float alpha = 0;  // hover glow, 0 to 0.6

    // Island 1 is the desert island, 2 the snow island (whose picture shows
    // the village type: closed while the desert is built, open for snow).
    static std::shared_ptr<TIsland> Create(int n);
    // Drawn scaled in the current tint, the glow added over it; only the
    // island of the current village type writes its shape into its
    // collision layer, so only that one can be picked.
    virtual int Draw();
    virtual int DrawLabel();
    // The island acts as the map's CONTINUE button.
    virtual int Press();
    virtual int Update(float dt);
    int Remove();
    // Forgets the hovered island and restarts the count of collision bits.
    static void Clear();

protected:
    // Position from the angle, then the angle turned on, wrapping at 360.
    void Bob(float dt);
};
using TIslandPtr = std::shared_ptr<TIsland>;

// An islet far behind: bobs and is drawn unscaled, has no label, no glow and
// cannot be picked.
class TBackIsland : public TIsland {
public:
    int Draw() override;
    int DrawLabel() override { return 0; }
    int Press() override { return 0; }
    int Update(float dt) override;
    static std::shared_ptr<TBackIsland> Create2(const TImagePtr& image, float x, float y, float radius, float speed);
};
using TBackIslandPtr = std::shared_ptr<TBackIsland>;

extern int gIslandCount;
extern TIslandPtr gHoverIsland;

class TMapMode : public TWidget {
public:
    enum { Button_CONTINUE_ID = 1, Button_NEWGAME_ID = 2, Button_MAINMENU_ID = 3 };
    enum { MORNING1 = 1, MORNING2 = 2, DAY = 3, EVENING1 = 4, EVENING2 = 5, NIGHT = 6 };

    TButtonWidgetPtr Button_CONTINUE, Button_NEWGAME, Button_MAINMENU;
    TImageWidgetPtr Back;  // the button panel
    TIslandPtr Island1, Island2;
    TBackIslandPtr BackIsland1, BackIsland2;
    int StartTime = 0;  // gTime when the current day phase began
    TImagePtr Sky, Night_Sky, Completed;
    int CloudGenTime = 0;
    int CloudGenSpeed = 2000;
    int StarsTime = 0;    // start of the night sky's current fade
    int VillageTime = 0;  // gTime of the last showing
    // Set: the day clock stands still and the night sky is either full
    // (evening and night) or gone (morning). Every showing clears it.
    int TimeStop = 0;
    int DayLength = 180000;
    TColorPtr DayColor;      // tint of the sky
    TColorPtr VillageColor;  // tint of islands, clouds and polygons
    std::shared_ptr<TWidgetUpdater> Updater;
    int PressedID = 0;
    int DayTime = DAY;

    TMapMode();

    int Update(float dt) override;
    // The map's day moves on while it shows (RunDayClock).
    int DrawStep() override;
    int Draw() override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetHided(int hided) override;

    // Takes a click on the picked island; sets the pointer by the picking.
    virtual int UserInput();
    // Moves on to the next day phase, from now.
    virtual int NextDayTime();
    virtual int StartShow();
    virtual int StartHiding();
    // Slides the map out to do `action` (Button_NEWGAME_ID) once it is out:
    // the way a dialog opened over the map answers it.
    int LeaveFor(int action);

    // The day clock as the drawing runs it: both tints for now, and the next
    // phase once the current one has run its length.
    void RunDayClock();
    // The night sky's strength for now (0 in the DAY phase).
    float NightSkyAlpha() const;
    // Milliseconds the phase lasts.
    int PhaseLength(int phase) const;

private:
    // What the director's SetHided runs besides the buttons' showing.
    int SetUpScreen();
    int LeaveScreen();
    void PlaceButtons();
    void PickIsland();
    void MakeClouds();
    // What the slide-out leads to, by the button that started it.
    void Leave();
};

extern std::shared_ptr<TMapMode> gMapMode;

void ResetMapModeGlobals();
