// Obstacles: destructible pieces of the level's scenery. An obstacle is a set
// of static segments of the world (the boxes rest on or bump into them) shown
// by one of the level's decoration images. Every box removed near it wears it
// down; when its hit points are gone it breaks apart and its segments and
// image go. A parasite obstacle (a nest) shows five stages of damage, and
// while one remains the level cannot be completed.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/list.h"
#include "puzzle/physics/phys_engine.h"

class TWorldImage;
class TObstacle;
using TObstaclePtr = std::shared_ptr<TObstacle>;

class TObstacle : public std::enable_shared_from_this<TObstacle> {
public:
    virtual ~TObstacle() = default;

    int id = 0;      // the number its segments and its image carry
    int hp = 0;
    int max_hp = 0;
    TList<TPhysEngine_Static> Statics;   // its segments in gWorld->Physics
    std::shared_ptr<TWorldImage> Image;  // its decoration image
    TImagePtr Anim;  // the damage strip: 2 frames, or 4 for a nest
    int Parazite = 0;  // 1: a parasite nest

    // The first listed obstacle with that id, or null.
    static TObstaclePtr Search(int id);
    // A new obstacle of 10 hit points, appended to gObstacleList.
    static TObstaclePtr Create(int id);
    static int Clear();
    // Builds the level's obstacles from the world's segments and the
    // decoration images; loads each image's damage strip when it exists.
    static TObstaclePtr Load();
    // gObstacleCount := 1 while any parasite obstacle remains, else 0.
    static int Update();
    // Update(), then every obstacle's damage frame for that decoration layer.
    static int Draw(int layer);
    // A box removed at (x, y): every segment whose bounding box overlaps the
    // square of that radius around the point costs its obstacle `damage`.
    static int Hit(float x, float y, float radius, float damage);
    // The highest obstacle segment crossed by the vertical line under the
    // claw's connector whose mid-height is above limitY, or null.
    static TPhysStaticPtr RayHit(float limitY);
    // The same for a vertical line at cx.
    static TPhysStaticPtr RayHitAt(float cx, float limitY);
    // Editing helpers: a new segment of this obstacle; no per-frame work.
    virtual int AddStatic(float x1, float y1, float x2, float y2);
    virtual int UpdateObstacle(float dt);
    virtual int DrawObstacle(int layer);
    // Breaks apart: shake, sound, debris; its image and segments leave the
    // level and it leaves gObstacleList.
    virtual int Remove();

    // The damage stage this obstacle shows: 0 whole, then 1-2 (plain) or 1-4 (nest).
    int Stage() const;
    // The debris effect of its segments' hits and break-up.
    std::string DebrisEffect() const;
};

extern TList<TObstacle> gObstacleList;
// 1 while at least one parasite obstacle remains; read by the completion check.
extern int gObstacleCount;

// A decoration image's damage-strip name: "rock.png" gives "rock_anim.png".
// Empty for a path that may not be opened: absolute, or climbing out of the
// data folder with "..".
std::string ObstacleStripPath(const std::string& imagePath);

void ResetObstacleGlobals();
