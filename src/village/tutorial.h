// The tutorial pointer of the village and the first puzzle levels.
// STAND-IN: only what the shell calls today.
#pragma once

#include <memory>

class TTutorial {
public:
    virtual ~TTutorial() = default;
    int state = 0;
    int id = 0;  // the step shown
    // Shows the pointer for step `id` at (x, y), with a circle when circle is 1.
    virtual int Create(int id, int x, int y, int circle);
    // Starts hiding the arrow, if one is shown; state becomes 2.
    virtual int StartHiding2();
    virtual int SetHided(int hidden) { return 0; }
    virtual int Update(float dt) { return 0; }
    virtual int Draw() { return 0; }
};

extern std::shared_ptr<TTutorial> gTutorial;

// Drops the tutorial pointer; the start-up makes a new one.
void ResetTutorialGlobals();
