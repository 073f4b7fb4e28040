// The claw, gPlayer->Handle: a connector particle from which two claw tips
// hang, a cable from a fixed point at the upper left to the connector, the
// lamp showing the next box's colour, two electric arcs from the tips to the
// held box, sparks when the claw moves fast, and the ray when it hangs in the
// claw. Its bodies live in gWorld->Physics.
#pragma once

#include <memory>

#include "framework/core/color.h"
#include "platform/graphics.h"
#include "puzzle/physics/phys_engine.h"

class TBlock;
class TRay;
class TElectro;

class THandle {
public:
    virtual ~THandle() = default;

    TPhysGroupPtr Group;              // the claw body
    TPhysParticlePtr Connector;       // static: the point the player moves
    TPhysParticlePtr LeftClaw;        // left claw tip
    TPhysParticlePtr RightClaw;       // right claw tip
    // Static, moved with the connector: where the links that stop each tip's
    // swing are held; see LimitSwing.
    TPhysParticlePtr LeftSwingStop, RightSwingStop;
    TPhysGroupPtr Cable;
    TPhysParticlePtr LeftCablePart;   // static: the fixed upper end
    TPhysParticlePtr RightCablePart;  // static: the end that follows the connector
    TImagePtr CableTex;
    std::shared_ptr<TElectro> LeftElectro, RightElectro;
    // The box the arcs reach: the held one, then the falling one until it is
    // more than 130 pixels from the claw.
    std::shared_ptr<TBlock> ElectroBlock;
    TColorPtr Color;              // the lamp
    std::shared_ptr<TRay> Ray;    // the ray bonus while it hangs in the claw

    // Takes both groups out of the engine and drops the references.
    virtual int Remove();
    // Both groups into gWorld->Physics. 0; a missing or damaged group file
    // leaves the claw without its body (logged), never a crash.
    virtual int Load();
    virtual int Position(float x, float y);
    virtual int Translate(float dx, float dy);
    // The per-frame motion, with sparks and the arcs.
    virtual int Move(float dx, float dy);
    virtual int DrawCable();
    virtual int Draw();
    static std::shared_ptr<THandle> Create(float x, float y);

    // Tilt of the claw in degrees and the midpoint of its tips; false without tips.
    bool Pose(float& angle, float& mx, float& my) const;

private:
    // Adds a swing stop for each tip and links the tip to it, so that the
    // claw swings no further than a set angle either way and its tips never
    // change sides; Create calls it once the claw hangs at rest.
    void LimitSwing();
    // Puts both swing stops in place under the connector.
    void PlaceSwingStops();
    // A claw found turned over (its tips crossed, or swung beyond any angle
    // its stops allow) hangs again at rest under its connector.
    void RightItself();
    void Sparks(float dx);
    void UpdateArcs();

    // Where each tip hangs at rest, from the connector.
    float LeftRestX = 0, LeftRestY = 0, RightRestX = 0, RightRestY = 0;
};

using THandlePtr = std::shared_ptr<THandle>;
