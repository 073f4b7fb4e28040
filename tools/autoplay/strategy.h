// The automatic player's choice of a drop: from the boxes on the field (their
// centres, kinds and armour), the claw's two colours and the world's statics,
// where to let the held box fall and in which of its two colours.
//
// The estimate is deliberately simple: the box falls straight down from the
// claw and rests on the highest box or static segment under it; it then
// touches every box whose centre lies close enough to its resting point, and
// joins the same-coloured groups among them. A drop that makes a group of
// three or more clears it, together with the parasites, bosses and bonuses
// touching that group.
#pragma once

#include <vector>

struct TFieldBox {
    float x = 0, y = 0;   // centre
    float r = 17.6f;      // half the side
    int kind = 0;         // TBlock class_
    int bonus = 0;        // bonus kind, when kind is a bonus
    int boss = 0;         // boss kind, when kind is a boss
    int armor = 0;
    bool high = false;    // above the critical line: the level is lost if it stays
};

// A static segment of the world a box can rest on.
struct TFieldSegment {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
    bool infested = false;  // boxes resting on it are captured
};

// Something a removal near it damages: a brick of the wall, an obstacle.
struct TFieldTarget {
    float x = 0, y = 0;
    float weight = 1;  // how much hitting it is worth
};

struct TFieldView {
    std::vector<TFieldBox> boxes;           // released boxes on the field, the held one left out
    std::vector<TFieldSegment> segments;    // statics
    std::vector<TFieldTarget> targets;      // bricks and obstacles left
    float holdY = 150;                      // the held box's centre
    float minX = 238, maxX = 540;           // where the claw can bring the box
    float criticalY = 220;                  // a box resting above this for long loses
    float boxR = 17.6f;                     // half the side of the held box
    float clawX = 390;                      // where the box hangs now: near drops are quicker
    float planX = -1;                       // the drop chosen before, kept unless clearly beaten
};

struct TDropChoice {
    float x = 0;         // where to let the box fall
    int kind = 0;        // the colour to drop it in
    float value = 0;     // how good the drop is thought to be
    float landY = 0;     // where it is thought to come to rest
    int groupSize = 0;   // the same-coloured group it makes there
};

// The best drop for a box that can be dropped in either colour a or b (b 0
// when there is no choice).
TDropChoice ChooseDrop(const TFieldView& view, int a, int b);

// Where a box of half side r falling at x comes to rest (its centre's y);
// onInfested says whether it rests on an infested static.
float LandingY(const TFieldView& view, float x, float r, bool* onInfested = nullptr);

// Two boxes whose centres lie this close touch (with some slack for tilt).
bool Touching(const TFieldBox& p, const TFieldBox& q);
