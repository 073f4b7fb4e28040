// Short effects of boxes being blown up and of bonuses firing: the pieces of
// a box flying apart, the creature that jumps out of a freed box, a trophy
// stone flying to its goal, the time freeze over the level clock and the
// shrinking of boxes. All live in gVisualsList and end by setting Death.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/effects/particles.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "shell/visuals/visuals.h"

class TBlock;
using TBlockRef = std::shared_ptr<TBlock>;

// Three or four corner pieces of a box, drawn from the box explosion effect's
// ranges; steel pieces for armour 1, gold for armour 2.
class TBoxExplode : public TVisuals {
public:
    std::shared_ptr<TList<TParticle>> List;  // the flying pieces; null once all are gone

    int Update(float dt) override;
    int Draw() override;

    // Fetches the twelve corner pictures not fetched yet.
    static int Init();
    static std::shared_ptr<TBoxExplode> Create(const TBlockRef& box);
};

// The little creature that jumps out of a freed box and falls off the screen.
class TCreature : public TVisuals {
public:
    float x = 0, y = 0;
    float scale = 0.3f;
    float dx = 0, dy = 0;
    float g = 0;
    float angle = 0;
    float angle_speed = 0;
    TImagePtr image;

    int Update(float dt) override;
    int Draw() override;
    virtual int Init(int x, int y, const TBlockRef& box);
    static std::shared_ptr<TCreature> Create(int x, int y, const TBlockRef& box);
};

// A trophy stone piece steering to the goal point of the stone effect.
class TStone : public TVisuals {
public:
    TImagePtr Image;
    float x = 0, y = 0;
    float Speed = 3.0f;
    int TimeStart = 0;
    float LifeTime = 0;
    float Scale = 0;
    float StartScale = 0, EndScale = 0;
    TMagnetPtr Magnet;  // the effect's own array, shared
    float Dir = 0;
    float angle = 0;
    float angleSpeed = 2.0f;

    int Update(float dt) override;
    int Draw() override;
    static std::shared_ptr<TStone> Create(const std::string& imageId, int x, int y, float startScale,
                                          float endScale, int lifeTime);
};

// Stops the level clock for LifeTime ms (plus the level's pauses) with an ice
// picture over the clock, then credits the time to the game screen's clock.
class TTimeFreeze : public TVisuals {
public:
    TImagePtr Image;
    float alpha = 0;
    float scale = 0;
    float alpha_speed = 0.01f;
    float scale_speed = 0.012f;
    int BirthTime = 0;
    int LifeTime = 40000;
    int state = 0;  // 0 appearing, 1 shown, 2 ending, 3 disappearing, 4 done

    int Update(float dt) override;
    int Draw() override;
    virtual int Init();
    static std::shared_ptr<TTimeFreeze> Create();
};

// Shrinks a box's physics group by `speed` per frame until `ammount` is gone.
class TResizer : public TVisuals {
public:
    TBlockRef Block;
    float speed = 0;
    float ammount = 0;
    float scale = 1.0f;

    int Update(float dt) override;
    int Draw() override { return 0; }
    static std::shared_ptr<TResizer> Create(const TBlockRef& box, float speed, float ammount);
};

// Drops the cached corner pictures.
void ResetRemovalEffects();
