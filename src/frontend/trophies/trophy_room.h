// The trophy room: the screen the village panel's TROPHY opens. A carved
// frame slides in from the left carrying the trophies on the wall; hovering
// a won one shows it enlarged and drifting in the window on the right, with
// a sparkle, a particle effect and its description. The window shows the
// village's own sky: while the room is open the village is hidden from view
// and input, and the room runs the village's day on.
#pragma once

#include <memory>

#include "framework/effects/particles.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/widget.h"
#include "frontend/trophies/trophy.h"
#include "platform/graphics.h"
#include "shell/visuals/labels.h"

class TWidgetUpdater;

class TTrophyRoom : public TWidget {
public:
    TImagePtr Form;          // the room picture
    TImageWidgetPtr Frame;   // the frame, a widget of its own drawn above the trophies
    TImagePtr Sky;
    int CloudGenTime = 0;    // ms of the last cloud decision
    int CloudGenSpeed = 3000;
    int IsDown = 0;          // 1 while the left button is held on the room
    int Back_ID = 1;
    TButtonWidgetPtr Back;
    int Back_x = 12, Back_y = 510;  // Back's place on the frame
    TBlinkPtr Effect;        // the sparkle behind the enlarged trophy
    TEmitterPtr Emitter;     // runs while a trophy is hovered
    THelpTextPtr HelpText;   // the hovered trophy's description
    float hover_alpha = 0;
    int hover_state = 0;     // 1 fading in, 2 fading out
    TTrophyPtr Hovered;      // the enlarged trophy (kept while it fades out)
    float startX = 595, startY = 325;      // centre of the drift
    float currentX = 595, currentY = 325;  // where the enlarged trophy is
    float angle = 0, speed = 2, radius = 5;
    int clockwise = 0;
    TImagePtr TrophyBack;    // the view through the window, by village type
    std::shared_ptr<TWidgetUpdater> Updater;  // the frame's slide
    int PressedID = 0;

    int Update(float dt) override;
    // The village is not shown while the room is open: its day goes on here.
    int DrawStep() override;
    int Draw() override;
    int Resize(int x, int y, int w, int h) override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int MouseUp(int button) override;
    int LetGo() override {
        IsDown = 0;
        return 0;
    }
    int MouseDown(int button) override;
    // Showing hides the village, its panel and its build dialog; hiding a
    // shown room gives the village back as it was. Hiding a room that is not
    // shown changes nothing of the village.
    int SetHided(int hidden) override;
    // Fade in from black and slide the frame in (sends tutorial pointer 5 away).
    virtual int StartShow();
    // Fade to black and slide the frame out; the room then hides itself.
    virtual int StartHiding();

private:
    // What the director's SetHided runs besides the back button's showing.
    int SetUpScreen();
    int LeaveScreen();
    void UpdateHover(float dt);
    std::shared_ptr<TWidgetUpdater> FrameSlide();
};
using TTrophyRoomPtr = std::shared_ptr<TTrophyRoom>;

extern std::shared_ptr<TTrophyRoom> gTrophyRoom;

void ResetTrophyRoomGlobals();
