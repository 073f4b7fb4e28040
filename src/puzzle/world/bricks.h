// The brick wall some levels put behind the pile: an 8 by 8 grid of 48-pixel
// cells. Bricks are no physics bodies: exploding boxes damage the bricks near
// them, a brick whose hit points run out bursts, and the bricks above it drop
// into the gap one cell per update, bouncing as they land. The wall is
// class-wide state of TBrick; the level's "_bricks.xml" member describes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/effects/anim_image.h"
#include "shell/visuals/impulse.h"

class TBrick;
using TBrickPtr = std::shared_ptr<TBrick>;

// One cell of the wall.
class TBrick {
public:
    virtual ~TBrick() = default;

    int empty = 0;          // 1: no brick here (neither drawn, updated nor counted)
    TAnimImagePtr Anim;     // three frames: whole, damaged, badly damaged
    int wall_x = 0, wall_y = 0;  // column and row
    float angle = 0;        // a tilt shown only by the wall-editing view
    float x = 0, y = 0;     // screen position of the top-left corner
    float dy = 0;           // falling speed, pixels per frame
    float imp = 0;          // bounce offset added when drawing
    int impulse_flag = 0;   // 1 while following its column's landing bounce
    int max_hp = 0;
    int hp = 0;

    // Clear(), then a w x h wall of whole 40-point bricks; the wall is active.
    static int CreateWall(int w, int h);
    // A brick of that cell, not yet placed in the wall.
    static TBrickPtr CreateBrick(int x, int y, int hp, int empty);
    // The non-empty bricks, last column first, bottom row up.
    static int DrawBricks();
    // The wall-editing view: tilts, empty cells and the selection.
    static int DrawBricks_debug();
    // Writes the wall as a bricks file; ".xml" is added to a path without a
    // dot. 1 when written, 0 when the file cannot be created.
    static int Save(const std::string& path);
    // Reads the level pack's bricks member (tag per line). A missing member or
    // a wrong first tag leaves no wall. Returns 0.
    static int Load(const std::string& url);
    static int Load(const TStreamPtr& stream);
    // The same from the XML tree form.
    static int LoadNew(const std::string& url);
    // Drops, falls and bounces every brick, counting them into gBrickCount.
    static int UpdateBricks(float dt);
    // Selects the brick whose cell, widened by 5, holds the point.
    static int SelectBrick(int mx, int my);
    // Damages every brick whose cell widened by 5 holds (hx, hy); bricks at
    // or below 0 hit points burst.
    static int Hit(int hx, int hy, int damage);
    // No wall: every cell and bounce gone, the wall inactive.
    static int Clear();
    virtual int Update(float dt);
    virtual int Draw();
    // Turns the selected brick's empty flag over and clears the selection.
    static int RemoveSelected();
    static int Input_MOUSEDOWN(int button, int mx, int my);
    static int Input_KEYDOWN(int key);

    // The frame shown for these hit points: 0 whole, 1 damaged, 2 badly damaged.
    int DamageFrame() const;
};

// The wall by column then row; a cell is null once its brick has burst.
extern std::vector<std::vector<TBrickPtr>> gBrickWall;
// The landing bounce of each column, null while none runs.
extern std::vector<TImpulsePtr> gBrickImpulses;
extern int gBrickWallWidth, gBrickWallHeight;
extern int gBrickCellWidth, gBrickCellHeight;
extern int gBrickOriginX, gBrickOriginY;
// Non-empty bricks met by the last UpdateBricks; the completion check reads
// only whether it is 0.
extern int gBrickCount;
// 1 while the wall holds at least one non-empty brick.
extern unsigned char gBrickWallActive;
extern TBrickPtr gSelectedBrick;

void ResetBrickGlobals();
