// The title screen: a small physics world of its own in which four sign
// boards (START, OPTIONS, SCORES, QUIT) hang on two ropes under the swaying
// logo and swing when the pointer, which carries a repelling force, pushes
// them. Clouds drift, a zeppelin now and then crosses the sky, a light
// pulses, and an eye in the corner blinks when the pointer comes near. The
// help line names the hovered board, the player line greets the player and
// the link under it opens the profile manager. Screens change through the
// global fade.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/effects/anim_image.h"
#include "framework/widgets/hyperlink.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "puzzle/physics/phys_engine.h"
#include "shell/visuals/labels.h"

class TMainMenu;
class TMenuZeppelin;

// The scene file.
extern const char* const kMainMenuWorld;

// Drives the global fade for one showing or hiding of the menu.
class TMainMenuUpdater {
public:
    TMainMenu* menu = nullptr;
    int state = 0;  // 0 idle, 1 showing, 2 hiding
    int Death = 0;  // 1 once a hiding fade has reached full black

    static std::shared_ptr<TMainMenuUpdater> Create(TMainMenu* menu);
    int StartShow();
    int StartHiding();
    int Update(float dt);
    int UpdateShowing(float dt);
    int UpdateHiding(float dt);
    int IsDeath() const { return Death; }
    int IsHiding() const { return state == 2; }
    int IsShowing() const { return state == 1; }
};
using TMainMenuUpdaterPtr = std::shared_ptr<TMainMenuUpdater>;

// A sign board: a three-frame picture (normal, hovered, pressed) stretched
// over the four corner particles of its group.
class TPhysButton {
public:
    int ID = 0;
    float x = 0, y = 0;
    int isDown = 0;
    int isOver = 0;
    int wasOver = 0;  // the pointer has been over it once
    int Hit = 0;      // 1 pressed over it this frame, 2 held over it
    TAnimImagePtr Anim;
    TPhysGroupPtr Group;
    TPhysParticlePtr Center, UpLeft, UpRight, DownLeft, DownRight;
    float OverAlphaSpeed = 0.1f;
    float OverAlpha = 0;

    ~TPhysButton();
    int Update(float dt);
    // Finds the five particles; 0 (with a log line naming what is missing)
    // when the group or one of them is not there.
    int Load();
    int Draw();
};
using TPhysButtonPtr = std::shared_ptr<TPhysButton>;

// The logo, swaying sideways on a small circle.
class TPhysLogo {
public:
    TImagePtr Img;
    TPhysGroupPtr Group;
    TPhysParticlePtr Center, UpLeft, UpRight, DownLeft, DownRight;
    int startX = 190, startY = -10;
    float currentX = 190, currentY = -10;
    float angle = 0;
    float speed = 1.5f;
    float radius = 2.0f;

    ~TPhysLogo();
    int Load();
    int Update(float dt);
    int Draw();
};
using TPhysLogoPtr = std::shared_ptr<TPhysLogo>;

class TMainMenu : public TWidget {
public:
    TMainMenu();

    // The menu's own world, built again at every showing.
    std::unique_ptr<TPhysEngine> Physics;
    TForcePtr Force;
    TPhysGroupPtr LeftRope, RightRope;
    std::vector<TPhysButtonPtr> Buttons;  // START, OPTIONS, SCORES, QUIT
    enum {
        Button_START_ID = 1,
        Button_OPTIONS_ID = 2,
        Button_SCORES_ID = 3,
        Button_QUIT_ID = 4,
        Button_LEVEL_ID = 5,  // no board: the mode choice asks for level select
        USER_LINK_ID = 6,
    };
    enum { QUIT_BOX_ID = 1 };
    THyperLinkPtr UserLink;
    TPhysLogoPtr Logo;
    TImagePtr Layer, Rope, Light, Bon, Sky;
    TPhysButtonPtr SelectedButton, SelectedButtonOld;
    int CloudGenTime = 0;
    int CloudGenSpeed = 3000;
    THelpTextPtr HelpText;
    THelpTextPtr UserText;
    TAnimImagePtr Eye;
    int EyeShoot = 0;
    int UserInputEnabled = 1;
    std::shared_ptr<TMenuZeppelin> Zeppelin;
    int ZeppelinGenSpeed = 30000;
    int ZeppelinGenTime = 0;
    float LightAlpha = 0;
    float LightSpeed = 0;
    TMainMenuUpdaterPtr MainMenuUpdater;
    int PressedID = 0;  // what to do once the hiding fade is black
    int Left = 0;       // 1 from the leave's black until the menu goes, that frame's end

    int Update(float dt) override;
    // The eye's blink moves on while the menu shows.
    int DrawStep() override;
    int Draw() override;
    int DePress(int id) override;
    int AddedToManager() override;
    int SetHided(int hided) override;

    int StartShow();
    int StartHiding();
    // Slides the menu out to do `action` (Button_START_ID, Button_LEVEL_ID)
    // once it is black: the way a dialog opened over the menu answers it.
    int LeaveFor(int action);
    // The leave's step at black, from the director: opens what it was for.
    void LeftFor(int action);
    int Load();
    int UserInput();
    int Clear();
    // The board one of whose particles' squares holds the point, or null.
    TPhysButtonPtr ButtonAt(int x, int y) const;
    int PressButton(const TPhysButtonPtr& button);
    // Null (with a log line) when the scene lacks the board's group or one of
    // its particles: such a board is neither drawn nor pressable.
    TPhysButtonPtr AddButton(const std::string& name, int id);

    // The player line: the greeting with the current player's name, or a
    // blank without one.
    static std::string PlayerLine();
    // What the name box and the profile manager do when they close: the
    // boards, the help line, the player line and the link answer again (the
    // player line keeps its text).
    int GiveInputBack();
    // A dialog opens over the menu: the boards stop answering.
    int HoldInput();

private:
    // What the director's SetHided runs besides the lines' showing.
    int SetUpScreen();
    int LeaveScreen();
    int OpenQuitQuestion();
    int ShowLines(int hidden);
    // The help line, the player line and the player link.
    std::vector<TWidgetPtr> Lines() const;
};

class TMenuCreature;

extern std::shared_ptr<TMainMenu> gMainMenu;
extern TList<TMenuCreature> gMenuCreatureList;

void ResetMainMenuGlobals();
