// STAND-IN for the raids' entry point that the story script starts and the
// skip sign: each records what was asked (and logs it), so the story and
// its tests can see each step. The gate, the quake and the zeppelin are
// real (gate.h, quake_effect.h, zeppelin.h).
#pragma once

#include <memory>
#include <vector>

// The sign that lets the player end every scripted walk with a click.
class TSkipMove {
public:
    static int Create();
};

struct TStoryScenes {
    int SkipMoves = 0;       // skip signs made
    std::vector<int> Raids;  // parasites of each raid started, oldest first
};

extern TStoryScenes gStoryScenes;

// A parasite raid with n parasites.
int ParaziteModeStart(int n);

// Nothing recorded.
void ResetStoryScenes();
