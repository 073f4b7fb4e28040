// Texts that arrive letter by letter: each letter swoops in from outside the
// screen along its own curve, bounces into place, hovers, then dissolves into
// a sparkle or bursts and drops off the screen.
#pragma once

#include <memory>
#include <string>

#include "shell/visuals/impulse.h"
#include "shell/visuals/visuals.h"

class TBMFont;

class TFlyingChar;
using TFlyingCharPtr = std::shared_ptr<TFlyingChar>;

class TFlyingChar : public TVisuals {
public:
    std::string Char;     // one character (one code point, UTF-8)
    int Coords[8] = {};   // start, first handle, second handle, end
    float x = 0, y = 0;
    float oldX = 0, oldY = 0;
    float dx = 0, dy = 0;
    float ImpulseX = 0, ImpulseY = 0;  // the resting place
    TImpulsePtr impulse;
    float velocity = 0;   // curve parameter per frame
    int impulsed = 0;     // 1 once arrived
    float t = 0;
    int phase = 0;        // 1 while hovering
    int HangTime = 0;     // ms of hovering
    int BirthTime = 0;
    std::shared_ptr<TBMFont> Font;
    int xPlode = 0;       // ending: 0 dissolve, 1 burst and fall, 2 a falling copy
    float _dx = 0, _dy = 0;
    float alpha = 1.0f;
    int WaitTime = 0;     // nothing happens and nothing is drawn before this

    int Update(float dt) override;
    int Draw() override;
    virtual int Remove();

    // Lays out a text whose line starts at (x, y); returns null.
    static TFlyingCharPtr CreateFlyingText(const std::string& text, int x, int y, int hangTime, float velocity,
                                           const std::shared_ptr<TBMFont>& font, int xPlode, int delay,
                                           int sound);
    static TFlyingCharPtr CreateFlyingChar(const std::string& letter, int x, int y, float velocity, int hangTime,
                                           const std::shared_ptr<TBMFont>& font, int xPlode, int delay);
};
