// Chase lights: red lamps that light up one after another along the puzzle
// playfield's frame while the claw waits for its next box.
#pragma once

#include <memory>

#include "platform/list.h"

class TChainLights;
using TChainLightsPtr = std::shared_ptr<TChainLights>;

// One lamp. Lamps are numbered 1, 2, 3... in creation order; all the lamps
// of a chain share one cycle, each starting 80 ms after the one before.
class TChainLights {
public:
    TChainLights();
    virtual ~TChainLights() = default;

    int ID = 0;
    int angle = 0;  // drawing rotation in degrees
    unsigned char ON = 0;
    float alpha = 0;
    int x = 0, y = 0;
    int updTime = 0;    // gTime base of the next flash
    int cycleTime = 0;  // (count - 1) * 80 ms

    // Flashes to full in two updates and dims over 50.
    virtual int Update();
    virtual int Draw();

    static TChainLightsPtr Create(int x, int y, int angle, int count);
    // segments + 1 lamps from (x1, y1) toward (x2, y2), facing across the
    // line; 0 (and no lamp) when segments is below 1.
    static int CreateChain(int x1, int y1, int x2, int y2, int segments, int extra);
    static int UpdateLights();
    static int DrawLights();
    // The chase ends at the first lamp update more than 1000 ms later.
    static int Stop();
    // Runs the chase from its first lamp again. Does not cancel a Stop.
    static int Go();
    // Destroys every lamp; numbering starts at 1 again.
    static int Clear();
};

extern TList<TChainLights> gChainLightsList;
extern int gChainLightsCount;
extern int gChainLightsRunning;
extern unsigned char gChainLightsStopping;
extern int gChainLightsStopTime;

void ResetChainLightsGlobals();
