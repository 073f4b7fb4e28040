// The puzzle player, gPlayer: moves the claw with the mouse, holds the box
// hanging in it, drops it on a left click, swaps its colour on a right click,
// hands the claw a new box 500 ms after each drop, and in the wave game types
// drops extra boxes at the upper right. It also carries the player's lasting
// state: profile, score, coins and the released-creature count.
#pragma once

#include <memory>

#include "platform/graphics.h"
#include "puzzle/world/player_bounds.h"

class TProfile;
class TBlock;
class THandle;

class TPlayer {
public:
    virtual ~TPlayer() = default;

    // The current player's profile; null until one is chosen or loaded.
    std::shared_ptr<TProfile> Profile;
    float x = 0, y = 0;  // where the claw is made
    float speed = 0;     // claw speed in pixels per frame, positive to the right
    int time = 0;        // gTime of the last drop
    int respawned = 0;   // 1 while the claw holds a box made since the last drop
    std::shared_ptr<TBlock> box;  // the box hanging in the claw
    int maxSpeed = 0;
    std::shared_ptr<THandle> Handle;  // the claw; made anew by every Load
    // 1: the mouse moves the claw, a left click drops, the pointer is re-centred.
    int enabled = 1;
    // 1: the claw follows the mouse even while `enabled` is 0.
    int enable_hover = 0;
    int scores = 0;
    int old_scores = 0;  // score at the start of the round
    int money = 0;
    int old_money = 0;   // coins at the start of the round
    TImagePtr Aim;
    int MaxX = 0, MinX = 0;  // range of the claw connector's x
    float ReleasedCreatures = 0;
    int NextBlockClass = 0;     // colour class shown on the lamp; 0: none reserved
    int CurrentBlockClass = 0;  // 0: none reserved
    int Generate = 0;           // 1 while a wave box is announced and not yet dropped
    int GenerateTime = 0;       // when it was announced
    int LastGenTime = 0;        // when the last wave box dropped
    // Zeroed by the game screen's clear; nothing else reads them.
    int MousePressed = 0;
    int Wave = 0;
    int WaveCount = 0;

    // Start of a round: the first box when the claw holds none.
    virtual int Init();
    // Once per level, after the world file is read: a new claw at x 390.
    virtual int Load();
    virtual int Update(float dt);
    // Lets the held box fall; nothing when none is held.
    virtual int ReleaseBox(float dt);
    virtual int Draw();

    // The claw's lamp shows the colour of class c (1-7); other classes leave it.
    void ShowLampColor(int c);
    // Points and coins won or spent: the sum held inside 0..kMaxPlayerScores
    // and 0..kMaxPlayerMoney, whatever the counts before.
    void AddScores(int points);
    void AddMoney(int coins);

private:
    // Hands the claw a new box of the reserved or a fresh colour.
    void NewBox();
    void HoldBox();
    void WaveBoxes();

    float heldSide_ = 0;  // side of the held box when the claw got it
    float heldJaw_ = 0;   // the claw's jaw at rest, from tip to tip
};

extern std::shared_ptr<TPlayer> gPlayer;
// No player; the start-up makes it again.
void ResetPlayerGlobals();
