// What the villagers do over a long headless run, read after every frame:
// how long one stood outdoors without reaching a new node, and how often
// they went indoors. Compiled with the game's optimisation (the simulation
// tests read it tens of thousands of times a run).
#pragma once

#include <map>
#include <utility>

class TNode;

class TVillagerWatch {
public:
    // Reads the creature list after a frame, at game time gTime.
    void Look();

    // The longest time a villager spent outdoors without reaching a new node (ms).
    int worstOutdoorStandMs = 0;
    // Times a villager went into a building.
    int entries = 0;

private:
    std::map<int, std::pair<TNode*, int>> seen_;  // by villager: last node and when it was reached
    std::map<int, int> wasInside_;
};
