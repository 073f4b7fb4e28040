// The snow village's gate: built by the story after the stage-28 raid, it
// drops in closed once the view has scrolled to it, opens at each new visit
// and closes by itself, and the stage-33 quake breaks it for good. The
// profile saves its state.
#pragma once

#include <memory>

#include "platform/graphics.h"

class TGate {
public:
    enum { HIDDEN = 0, OPEN = 1, CLOSED = 2, BROKEN = 3 };

    TImagePtr Image;  // none while hidden
    int state = HIDDEN;
    float x = 290, y = 115;  // village coordinates of the picture's centre
    int UpdTime = 0;         // gTime of the last opening
    int StayTime = 10000;    // how long it stays open

    virtual ~TGate() = default;

    // A hidden gate at its place.
    static std::shared_ptr<TGate> Create();
    // Hidden: drops in closed with a shake and dust once the view stops
    // scrolling. Open: closes StayTime ms after the opening.
    virtual int Update(int dt);
    // Opens it; a broken gate stays broken.
    virtual int Open();
    virtual int Close();
    // Breaks it with a shake and dust.
    virtual int Broke();
    // Broken, quietly (a saved game).
    virtual int Broken();
    virtual int Draw();

    // The gate a saved state brings back: none for 0, 1 and 2 open (they
    // close on their own), 3 broken, any other state as created (it drops
    // in closed).
    static std::shared_ptr<TGate> FromSaved(int state);
};
using TGatePtr = std::shared_ptr<TGate>;
