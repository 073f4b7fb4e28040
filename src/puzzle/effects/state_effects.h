// Effects that show the state of boxes on the pile: parasite smoke, ice
// vapour, the pulse before a capture, the ring of a capture, the arc between
// two boxes of a matched group, and the red pulse while a box stands above
// the critical line.
#pragma once

#include <array>
#include <memory>

#include "framework/effects/particles.h"
#include "platform/graphics.h"
#include "shell/visuals/electro.h"
#include "shell/visuals/visuals.h"

class TBlock;
using TBlockRef = std::shared_ptr<TBlock>;
// The effects a box keeps (its smoke, vapour and pulser) point back at it
// weakly: a box and its effect must not keep each other alive.

// What the smoke and the vapour share: emitters, kept in the game
// interface's emitter list, that follow a box, pause with the game screen and
// end with the effect.
class TBoxEmission : public TVisuals {
public:
    std::weak_ptr<TBlock> Block;  // the box holds the effect
    int Paused = 0;

    // While the game runs, the rising emitter's rate grows by `rise` per unit
    // of dt up to `top`.
    TBoxEmission(float rise, float top) : rise_(rise), top_(top) {}

    int Update(float dt) override;
    int Draw() override { return 0; }
    // Moves the emitters (and the trailing one's particles) to the box.
    virtual int Update2();
    virtual int Kill();
    // Resuming is refused while the game screen is paused.
    virtual int Pause(int flag);

protected:
    // Its emitters, a null one where it has fewer.
    virtual std::array<TEmitterPtr, 2> Emitters() const = 0;
    // The emitter whose particles move with the box and whose rate rises.
    virtual TEmitterPtr Trail() const = 0;

private:
    float rise_, top_;
};

// Smoke rising from a box that touches a parasite.
class TEvilSmoke : public TBoxEmission {
public:
    TEmitterPtr Emitter;   // the thick smoke, cutable
    TEmitterPtr Emitter2;  // the thin smoke, whose rate rises

    TEvilSmoke() : TBoxEmission(0.006f, 30) {}
    // Every smoke follows the game screen's pause.
    static int GamePause();
    virtual int Init(const TBlockRef& box);
    static std::shared_ptr<TEvilSmoke> Create(const TBlockRef& box);

protected:
    std::array<TEmitterPtr, 2> Emitters() const override { return {Emitter, Emitter2}; }
    TEmitterPtr Trail() const override { return Emitter2; }
};

// Ice vapour on a box that touches an ice boss.
class TFreezeEffect : public TBoxEmission {
public:
    TEmitterPtr Emitter;

    TFreezeEffect() : TBoxEmission(0.01f, 100) {}
    static int GamePause();
    virtual int Init(const TBlockRef& box);
    static std::shared_ptr<TFreezeEffect> Create(const TBlockRef& box);

protected:
    std::array<TEmitterPtr, 2> Emitters() const override { return {Emitter, nullptr}; }
    TEmitterPtr Trail() const override { return Emitter; }
};

// Swells and shrinks a box about to be captured; ended by its owner.
class TPulser : public TVisuals {
public:
    std::weak_ptr<TBlock> Block;  // the box holds the pulser
    float speed = 0;
    float ammount = 0;
    float scale = 1.0f;

    int Update(float dt) override;
    int Draw() override { return 0; }
    static std::shared_ptr<TPulser> Create(const TBlockRef& box, float speed, float ammount);
};

// The ring that spreads from a captured box.
class TRing : public TVisuals {
public:
    TBlockRef Block;
    TImagePtr img;
    float speed = 0;
    float alpha_speed = 0;
    float scale = 0.5f;
    float alpha = 0.8f;
    float angle = 0;
    float angle_speed = 0;

    int Update(float dt) override;
    int Draw() override;
    static std::shared_ptr<TRing> Create(const TBlockRef& box, float speed, float alphaSpeed);
};

// Time of the last arc sound (at most one per 80 ms).
extern int gBlockElectroSoundTime;

// The crackling arc between two boxes of a group waiting for removal.
class TBlockElectro : public TVisuals {
public:
    TBlockRef Block1, Block2;
    TElectroPtr Electro;
    int evil = 0;

    int Update(float dt) override;
    int Draw() override;
    // Removes, without sparks, every arc that ends at the box.
    static int Destroy(const TBlockRef& box);
    static std::shared_ptr<TBlockElectro> Create(const TBlockRef& first, const TBlockRef& second, int evil);
    virtual int Remove();
};

// The red full-screen pulse while a box stands above the critical line.
class TAlarm : public TVisuals {
public:
    int width = 0, height = 0;
    int paused = 0;
    int off = 0;  // 1: neither updated nor drawn
    float speed = 0.1f;
    float alpha = 0;
    int upd_time = 0;
    int blink_time = 130;
    int state = 0;  // 1 up, 2 bright, 3 down, 4 dark

    int Update(float dt) override;
    int Draw() override;
    static std::shared_ptr<TAlarm> Create(int state, float speed);
    virtual int Remove();
    virtual int Init(int state, float speed);
    virtual int Pause(int flag);
};

void ResetStateEffects();
