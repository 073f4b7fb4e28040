// The puzzle screen's head-up display: the rolling score and coin counters,
// the stage (or level) number, the particle emitters every puzzle effect
// hands over, and the three layers of the visual-effects list drawn above the
// playfield. A transparent full-screen widget placed right after the game
// screen in the widget list.
#pragma once

#include <memory>

#include "framework/effects/particles.h"
#include "framework/widgets/widget.h"
#include "platform/list.h"

class TCount;
class TPhysEngine;

class TGameInterface : public TWidget {
public:
    // Emitters handed over by AddEmitter: updated and drawn here, dropped
    // once they report Death, when the screen is hidden or the level cleared.
    TList<TEmitter> Emitters;
    std::shared_ptr<TCount> Points;  // rolling score; null until added to the manager
    std::shared_ptr<TCount> Money;   // rolling coins; null until added to the manager

    int Update(float dt) override;
    int Draw() override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetHided(int hidden) override;

    // The emitters keep running while the game screen is paused.
    virtual int Pause(int flag);
    // Takes over the emitter: the caller keeps no duty toward it. Past
    // kMaxEmitters emitters, or while kMaxParticles particles are alive, it
    // is dropped (logged once while the cap holds): statics crowding the
    // field would raise dust at every touch and slow every frame.
    virtual int AddEmitter(const TEmitterPtr& e);

    // What a frame can draw: each particle is a picture stretched and
    // turned by the drawing layer, 8 to 10 us a dust puff on a busy
    // machine, so some 4,000 of them leave the frame under 50 ms. Still
    // well above what the shipped levels reach, all 67 played through in
    // either mode: 277 emitters and 2,208 particles at once.
    static constexpr size_t kMaxEmitters = 512;
    static constexpr size_t kMaxParticles = 4096;

private:
    size_t particles_ = 0;  // alive after the last update
    bool capLogged_ = false;
};
using TGameInterfacePtr = std::shared_ptr<TGameInterface>;

// Created by the game screen when it joins the widget manager.
extern TGameInterfacePtr gGameInterface;

// Hands the emitter to gGameInterface, which plays and drops it; nothing
// while there is no interface or no emitter.
void HandToInterface(const TEmitterPtr& e);

// A dust puff of "EFFECT_DUST" at (x, y), cutable, handed to gGameInterface.
// Does nothing (but log once) while there is no interface or no dust effect.
int EmitDust(int x, int y, int drawUnder);

// Makes the engine's dusty particles ask EmitDust for their puffs.
void HookDust(TPhysEngine& engine);

// Drops the interface; the start-up makes it again.
void ResetGameInterfaceGlobals();
