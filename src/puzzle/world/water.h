// Water in the lower part of the playfield: a row of surface points carrying
// waves (a height field stepped every few frames and interpolated between
// steps), splashes where boxes fall in, a lift on everything under the
// surface, stirring from both ends, bubbles and fish. gWorld->Water.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/geometry.h"
#include "framework/effects/particles.h"
#include "puzzle/physics/phys_engine.h"

class TWater;
using TWaterPtr = std::shared_ptr<TWater>;

class TWater {
public:
    virtual ~TWater() = default;

    std::vector<TVector> cH;   // drawn surface: y the height, x the per-frame increment
    std::vector<TVector> H0;   // previous state: x the screen x, y the height
    std::vector<TVector> H;    // current state
    std::vector<TVector> H1;   // next state (work array)
    float DampingCoef = 0.95f;
    int todo = 0;              // 1 when a simulation step is due
    int count = 0;             // frames since the last step
    int steps = 9;             // frames between steps, Int(10 / dt), at least 1
    int WaterLevel = 0;        // screen y of the still surface
    float WaveSize = 0.8f;
    float WaveSpeed = 25;      // stirrings in one burst
    int WavePeriod = 450;      // ms between bursts
    int FishTime = 0;
    int FishGenTime = 6000;
    TEmitterPtr Effect;        // bubbles, set by the level loader
    int WaveGenTime = 0;
    int WaveGenNum = 0;
    int WaveGen = 1;           // 1: the ends are stirred

    // points holds (x, h) pairs in order of increasing x.
    static TWaterPtr Create(const std::vector<int>& points, int level);
    // count + 1 pairs: x running from x0 by step (truncated), h = Rand(-2, 2).
    static std::vector<int> WaterArray(float x0, float step, int count);
    virtual int Update(float dt);
    virtual int Draw();
    // A kick at point i that the next steps turn into a wave.
    virtual int Set(int i, float h);
    virtual int Remove();

    // The parts of Update, each on its own.
    // One simulation step; the drawn surface then moves toward it over `steps` frames.
    int Step(float dt);
    // A batch of fish when one is due; the number made.
    int MakeFish(float dt);
    // One stirring of both ends when due; 1 when it stirred.
    int Stir(float dt);
    // Splashes of the body's particles that reach the surface for the first
    // time; the number of splashes.
    int Splash(TPhysEngine_Group& group);
    // Lifts the body's particles at or below the drawn surface; the number lifted.
    int Lift(TPhysEngine_Group& group);

private:
    std::vector<float> quad_;  // reused by Draw
    TEffectPtr splash_, splash2_;  // the two splash effects, fetched at creation
};
