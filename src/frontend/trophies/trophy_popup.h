// The trophy-won pop-up: a frame slides in from the right edge beside the
// story dialog (TTrophyWidget) carrying the trophy's picture (TTrophyImage),
// which pops in and glows while the dialog runs, then rises, falls turning
// towards the panel's TROPHY button and vanishes in a trail of stars. The
// ends of the stones' flights move the village's portal on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/effects/particles.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TEffectsWidget;
class TImpulse;
class TWidgetUpdater;

class TTrophyImage : public TWidget {
public:
    enum { WAITING = 0, POP_IN = 1, BOUNCE = 2, SHOWN = 3, RISE = 4, FALL = 5, TRAIL_END = 6 };

    std::shared_ptr<TEffectsWidget> Effects;  // its own layer, drawing the stars
    std::string name;                         // the picture's image id
    TImagePtr image;
    float x = 0, y = 0;    // screen position of the picture
    float dx = 0, dy = 0;  // velocity in the fall
    float angle = 0, angle_speed = 0;  // degrees
    float scale = 0, scale_speed = 0;
    std::shared_ptr<TImpulse> impulse;  // the bounce after the pop-in
    uint8_t state = WAITING;
    float shadow = 0;  // drop shadow offset in pixels
    TEmitterPtr Stars;
    float glow_alpha = 0, glow_speed = 0;
    uint8_t glow_state = 0;  // 0 fading out, 1 rising, 2 falling
    TImagePtr Glow;
    int skip = 0;  // set when the story dialog ends: the picture may fly

    int Update(float dt) override;
    int Draw() override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    // A picture of the image `name`, 800 x 600 at (0, 0), listed (above its
    // frame).
    static std::shared_ptr<TTrophyImage> Create(const std::string& name);

private:
    bool rising_ = false;  // the rise's first frame has run
    bool ended_ = false;   // the flight's ends have run, or the picture was cleared away
    void UpdateGlow(float dt);
    // What the end of the flight moves on in the village, once.
    void FlightEnded();
};
using TTrophyImagePtr = std::shared_ptr<TTrophyImage>;

class TTrophyWidget : public TWidget {
public:
    TImagePtr Frame;
    std::string name;  // the picture it was opened with
    TTrophyImagePtr Trophy;
    std::shared_ptr<TWidgetUpdater> Updater;
    uint8_t state = 0;
    int sound = 0;  // 1 once the pop-in sound was played

    // Positions of the slide: shown and hidden x. Shown, the frame stands in
    // the room right of a resting story board, clear of it and of the
    // screen's edge even while either bounces (the data checker measures it).
    static constexpr int SHOWN_X = 628, HIDDEN_X = 1000, TOP_Y = 170;
    // The centre of the frame's well, where the picture turns.
    static constexpr int WELL_X = 83, WELL_Y = 150;

    int Update(float dt) override;
    int Draw() override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    virtual int StartShow();
    // Slides out; called again while sliding out, the one slide starts over.
    virtual int StartHiding();
    // Removes every pop-up frame, then every pop-up picture, from the widget
    // manager (the village's hiding).
    static int Clear();
};
using TTrophyWidgetPtr = std::shared_ptr<TTrophyWidget>;

// Opens the pop-up of picture `imageId`: listed (with its picture), at
// (1000, 170) with its frame's size, sliding in. The caller keeps it and sets
// its picture's skip when the dialog ends.
TTrophyWidgetPtr ShowTrophyWidget(const std::string& imageId);
// Lets the pop-up's picture fly (the end of the story dialog that opened it);
// nothing for anything else.
void ReleaseTrophyWidget(const TWidgetPtr& popup);
