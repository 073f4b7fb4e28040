// Parasite raids, the village screen's side: the start with its swarm out of
// the cave, the hurry timer (a sign, then one more sign, then the failure
// box), the restart of the stage after a failure, the red veil, and the end
// when the last parasite is clicked away. The functions are TVillageMode's
// (ParaziteModeStart, ParaziteModeUpdate, ParaziteModeEnd, raid.cpp); the
// hurry sign THurry is here.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/visuals.h"

// Raid timings and the failure box.
constexpr int RAID_HURRY_PERIOD = 30000;   // ms without a parasite click before the next warning
constexpr int HURRY_SIGN_HOLD = 10000;     // ms a hurry sign stays during a raid
constexpr int RAID_FAILED_BOX_ID = 1;      // the failure box's id; its OK arrives as DePress(ANSWER_OK)
constexpr int RAID_FAILED_TEXT = 42;       // the failure box's text (main text table)
constexpr float RED_VEIL_STEP = 0.005f;    // veil change per whole frame unit
constexpr int RAID_PARASITE_CLICKS = 3;    // clicks that destroy a parasite

// The big "hurry" sign: pops in over the village, holds the panel back and
// input off, and shrinks away after a click (or 10 s into a raid); then it
// gives input and the panel back with BUILD, PLAY and TROPHY locked.
class THurry : public TVisuals {
public:
    TImagePtr Image;
    float scale = 0;
    float scale_speed = 0.04f;
    TImpulsePtr Impulse;
    int state = 0;  // 0 growing, 1 popping, 2 waiting, 3 shrinking, 4 gone

    int Update(float dt) override;
    int Draw() override;
    virtual int Init();
    static std::shared_ptr<THurry> Create();
};
using THurryPtr = std::shared_ptr<THurry>;

// The hurry signs in the visual-effects list, alive or not yet dropped.
int CountHurrySigns();
