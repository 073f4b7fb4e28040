// Particle effects: a shared description (TEffect) read once from XML, and
// emitters (TEmitter) made from it that spawn, move and draw particles
// (TParticle). The owner of an emitter updates and draws it every frame,
// moves it by writing x/y, and drops it once it reports Death.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/color.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "platform/stream.h"

class TAnimImage;
class TEffect;
class TEmitter;
class TParticle;
using TEffectPtr = std::shared_ptr<TEffect>;
using TEmitterPtr = std::shared_ptr<TEmitter>;
using TParticlePtr = std::shared_ptr<TParticle>;
using TMagnetPtr = std::shared_ptr<std::array<float, 6>>;  // enabled, x, y, speed, force, timeout

// One picture slot of an effect: an image, or the id of an animation strip.
struct TEffectPicture {
    TImagePtr image;
    std::string animId;
    bool Empty() const { return !image && animId.empty(); }
};

class TEffect {
public:
    float GenSpeed = 10;  // particles per second
    float x = 0, y = 0;   // not used
    int Blend = 0;        // blend of ordinary particles; 0 changes nothing
    int TimeDelay = 0;    // ms after creation before generation starts
    int TimeStart = 0;    // not used
    int TimeOut = 0;      // ms of generation; 0 = unlimited
    int Lifetime[2] = {0, 0};
    float PosX[2] = {0, 0}, PosY[2] = {0, 0};
    float SpeedX[2] = {0, 0}, SpeedY[2] = {0, 0};
    float ScaleX[2] = {1, 1}, ScaleY[2] = {1, 1};
    float Scale[4] = {1, 1, 1, 1};  // start, end, start2, end2
    float alpha[2] = {0, 0};
    float R[2] = {0, 0}, G[2] = {0, 0}, B[2] = {0, 0};  // not used
    float GravitationX = 0, GravitationY = 0;
    TEffectPicture Image[5];
    int Images = 0;  // index of the last picture in use
    float Dir[2] = {0, 0}, Speed[2] = {0, 0};
    TColorPtr Color = std::make_shared<TColor>();  // shared by every particle of the effect
    int ShadowEnabled = 0;
    float Shadow[2] = {0, 0};
    float AnimSpeed[2] = {0, 0}, Frame[2] = {0, 0};
    int AnimDir = 0;
    float Rotation[2] = {0, 0};
    std::string ChildName;
    int Trajectory = 0;
    int Salute = 0;
    std::string SaluteEmitter;
    std::shared_ptr<std::vector<std::string>> Heritage;  // null unless the file names one
    int Glowing = 0;
    int ZigZag = 0;
    float ZigZag_Radius_dt = 0, ZigZag_Radius_min = 0, ZigZag_speed = 0;
    int UserDraw = 0;
    TMagnetPtr Magnet = std::make_shared<std::array<float, 6>>();
    std::string Name;  // the resource id it was loaded under; empty when read from a file by path

    // The description in a file or stream (read from its position to its
    // end); null when it holds no XML root.
    static TEffectPtr Load(const std::string& path);
    static TEffectPtr Load(TStream& stream);
};

class TParticle {
public:
    float x = 0, y = 0, _x = 0, _y = 0, ox = 0, oy = 0;
    float SpeedX = 0, SpeedY = 0, ScaleX = 1, ScaleY = 1, Scale = 1, StartScale = 1, EndScale = 1;
    TMagnetPtr Magnet;
    float GravitationX = 0, GravitationY = 0;
    int Lifetime = 0;
    int Blend = 3;
    int TimeStart = 0;
    TImagePtr Image;                   // a plain picture, or
    std::shared_ptr<TAnimImage> Anim;  // an animation strip
    float Dir = 0, Speed = 0;
    TColorPtr Color;
    int AnimDir = 0;
    int Shadow = 0, ShadowOffcet = 0;
    int Frame = 0, updTime = 0, AnimSpeed = 0;
    float angle = 0, angleSpeed = 0;
    int Smokie = 0, SmokeDensity = 0, SmokeWait = 0;
    int Salute = 0;
    std::string SaluteEmitter;
    int Smoke = 0;
    int Trajectory = 0, TrajectoryAngle = 0;
    TEmitterPtr Child;
    int Hidden = 0;
    int Glowing = 0;
    float GlowingAlpha = 0.2f;
    int ToDraw = 0;
    int Death = 0;

    void Position(float ex, float ey);
    void Update(float dt);
    void Draw(float k);
};

class TEmitter {
public:
    static constexpr int LINEAR = 0;
    static constexpr int SINUSOID = 1;

    float GenSpeed = 0;
    int BorderRect[4] = {0, 0, 0, 0};
    int cutable = 0;
    TEffectPtr Config;
    TList<TParticle> Particles;  // oldest first
    float x = 0, oldX = 0, y = 0, oldY = 0;
    float _x = 0, _y = 0;
    int TimeStart = 0;
    int TimeLeft = 0;
    int GenerationStop = 0;
    int Death = 0;
    int Pause = 0;
    TMagnetPtr Magnet;
    int Magneted = 0;
    int Trajectory = 0;
    int OldTime = 0;
    TEffectPtr Parent;
    int DrawUnder = 0;
    int DrawOver = 0;
    float zigzag_radius = 0, t = 0, zigzag_speed = 0;

    // A new emitter of the effect at (x, y); registered nowhere, its creator keeps it.
    static TEmitterPtr Create(float x, float y, const TEffectPtr& effect, int drawUnder = 0);
    // Gives this emitter its own range of horizontal particle speeds in place
    // of the effect's (sparks flying to one side).
    void SetSpeedXRange(float lo, float hi) {
        OwnSpeedX = 1;
        SpeedXRange[0] = lo;
        SpeedXRange[1] = hi;
    }
    int OwnSpeedX = 0;
    float SpeedXRange[2] = {0, 0};

    void cut() { cutable = 1; }
    void uncut() { cutable = 0; }
    void Update(float dt);
    // Stops and empties the particle's child emitter, then drops the particle.
    void RemoveParticle(const TParticlePtr& particle);
    // The same through the particle's own link, without searching the list.
    void RemoveParticle(const TList<TParticle>::LinkPtr& link);
    // Draws the particles as if the emitter had carried them to (x, y).
    void PositionParticles(float px, float py);
    void Draw(float k = 1);

private:
    void Spawn();
};

// Ends the emitter's generation and lets go of it (e becomes null): the
// particles it made live out their time wherever it was handed over.
void StopEmitter(TEmitterPtr& e);

// Makes the resource manager load "effect" entries with TEffect::Load.
void InstallEffectLoader();

// The glow drawn behind glowing particles (the start-up sets it).
extern TImagePtr gParticleImage;
// No glow until the start-up sets it again. Part of ResetFrameworkGlobals().
void ResetParticleGlobals();
