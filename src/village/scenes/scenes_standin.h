// STAND-IN for the story's scenes that the village screen and the story
// script start: the snow village's gate, the earthquake scene and the
// zeppelin's flight. Each keeps the name and the fields the screen and the script use;
// until the scenes arrive they only record what was asked (and log it), so
// the screen, the story and their tests can see each step.
#pragma once

#include <memory>
#include <vector>

// The snow village's gate; the script creates it after the stage-28 raid.
class TGate {
public:
    int state = 0;  // 0 shut, 1 open
    static std::shared_ptr<TGate> Create();
    int Open() {
        state = 1;
        return 0;
    }
    int Update(int) { return 0; }
    int Draw() { return 0; }
};

// The earthquake scene; the script moves it on by writing its state.
class TQuakeEffect {
public:
    int state = 0;
    int Death = 0;
    static std::shared_ptr<TQuakeEffect> Create() { return std::make_shared<TQuakeEffect>(); }
};

// The zeppelin; state 1 makes it take off.
class TZeppelin {
public:
    int state = 0;      // the flight asked for by Set
    float width = 600;  // height of the band the screen shows while it flies
    int removed = 0;
    static std::shared_ptr<TZeppelin> Create() { return std::make_shared<TZeppelin>(); }
    int Set(int s) {
        state = s;
        return 0;
    }
    int Update(float) { return 0; }
    int Draw() { return 0; }
    int Remove() {
        removed = 1;
        return 0;
    }
};

struct TStoryScenes {
    std::shared_ptr<TGate> Gate;
    std::shared_ptr<TQuakeEffect> QuakeEffect;
    std::shared_ptr<TZeppelin> Zeppelin;
};

extern TStoryScenes gStoryScenes;

// No gate, quake or zeppelin; nothing recorded.
void ResetStoryScenes();
