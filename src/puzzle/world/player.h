// The puzzle player: current profile, claw, score and coins. STAND-IN: only
// what the shell calls today.
#pragma once

#include <memory>

class TProfile;

class TPlayer {
public:
    // The current player's profile; null until one is chosen or loaded.
    std::shared_ptr<TProfile> Profile;
    // 1 while the claw follows the mouse.
    int enable_hover = 1;
    float speed = 0;              // claw speed in pixels per frame, positive to the right
    int scores = 0;
    int money = 0;
    float ReleasedCreatures = 0;  // creatures released in the level
};

extern std::shared_ptr<TPlayer> gPlayer;
