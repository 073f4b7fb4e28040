/*
 * Loads particle effects from XML and runs the emitters and particles they describe. ParseEffect
 * turns the XML tree into a TEffect, and TEmitter::Create binds an emitter to it. Each
 * TEmitter::Update spawns particles by the game clock, moves them and removes the spent ones,
 * while Draw paints them in two passes. A particle can carry a child emitter, which it moves,
 * updates and draws itself, so effects nest. An emitter with an effect is finished, with Death
 * set, only when generation has stopped and its last particle is gone.
 */
#include "framework/effects/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "framework/core/geometry.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/archive.h"
#include "framework/core/graphics_state.h"
#include "framework/core/made_counts.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "framework/text/xml.h"
#include "platform/random.h"

// The glow picture TParticle::Draw puts under glowing particles; while it is null the glow is
// skipped.
TImagePtr gParticleImage;

namespace {

// Angles are in degrees. Moves take the sine for x and the cosine for y, so Dir 0 heads along
// positive y and Dir 90 along positive x.
float SinD(float deg) { return std::sin(deg * kDegToRad); }
float CosD(float deg) { return std::cos(deg * kDegToRad); }

float RndRange(const float r[2]) { return static_cast<float>(Rnd(r[0], r[1])); }

// A number from a file as an int: out-of-range values stop at the int
// limits, NaN reads as 0.
int ClampToInt(double v) {
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// A range from a file kept to values an int can hold, so that a number drawn
// from it converts safely.
void ClampRangeToInt(float r[2]) {
    for (int i = 0; i < 2; ++i) {
        // Clamping does not get rid of NaN, as every comparison with it is false.
        if (std::isnan(r[i])) r[i] = 0;
        r[i] = std::clamp(r[i], -2147483520.0f, 2147483520.0f);  // the float nearest each limit, inside it
    }
}

int ReadMillis(const nxXMLnodePtr& root, const char* path, const char* name) {
    return ClampToInt(XMLGetPathAttrFloat(root, path, name, 0));
}

// A value of 300 becomes 255 and -5 becomes 0; a missing attribute reads as 0.
int ReadChannel(const nxXMLnodePtr& root, const char* path, const char* name) {
    return std::clamp(XMLGetPathAttrInt(root, path, name, 0), 0, 255);
}

// Time sums of an emitter or particle may reach past the int range (a
// lifetime near its limit, a time-out of its lowest value); they are taken
// in 64 bits and stored back saturated.
int SaturatedSum(int64_t a, int64_t b) {
    // A sum of -2147483648 and -50 stays at the lower limit instead of wrapping round to a large
    // positive time.
    return static_cast<int>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// Each end falls back to def on its own, so a tag with only min="5" and a def of 0 gives the pair
// 5, 0.
void ReadRange(const nxXMLnodePtr& root, const char* tag, float out[2], float def) {
    std::string path = std::string(tag) + "/";
    out[0] = XMLGetPathAttrFloat(root, path, "min", def);
    out[1] = XMLGetPathAttrFloat(root, path, "max", def);
}

// A picture slot: an image resource stores its image, an animation strip
// its id; an id that is not loaded leaves the slot empty.
TEffectPicture LookUpPicture(const std::string& id) {
    // A strip is kept as an id because Spawn loads a separate animation from it for each particle.
    TEffectPicture pic;
    if (id.empty() || id == "0" || !gResManager) return pic;
    TResPtr res = gResManager->GetRes(id);
    if (!res) return pic;
    if (std::string(res->Kind()) == "animimage") pic.animId = id;
    else pic.image = gResManager->GetImage(id);
    return pic;
}

// A missing element is not an error: its fields take the defaults given here, and the result is
// never null.
TEffectPtr ParseEffect(const nxXMLnodePtr& root) {
    auto e = std::make_shared<TEffect>();
    // Without this element the list stays null, which Spawn tests before copying any colours.
    if (XMLFindPath(root, "Heritage/")) {
        e->Heritage = std::make_shared<std::vector<std::string>>();
        auto heritage = XMLFindPath(root, "Heritage/");
        for (auto n = heritage->firstchild; n; n = XMLNextNode(n)) {
            std::string name = XMLGetAttr(n, "name", "");
            if (!name.empty()) e->Heritage->push_back(name);
        }
    }
    e->ZigZag = XMLGetPathAttrInt(root, "ZigZag/", "enabled", 0);
    e->ZigZag_Radius_dt = XMLGetPathAttrFloat(root, "ZigZag/", "radius_dt", 0);
    e->ZigZag_Radius_min = XMLGetPathAttrFloat(root, "ZigZag/", "radius_min", 0);
    e->ZigZag_speed = XMLGetPathAttrFloat(root, "ZigZag/", "speed", 0);
    e->UserDraw = XMLGetPathAttrInt(root, "UserDraw/", "enabled", 0);
    e->Glowing = XMLGetPathAttrInt(root, "Glowing/", "enabled", 0);
    e->ChildName = XMLGetPathAttr(root, "Child/", "name", "");
    e->Trajectory = XMLGetPathAttrInt(root, "Trajectory/", "id", 0);
    e->Blend = XMLGetPathAttrInt(root, "Image/", "blend", 0);
    e->Image[0] = LookUpPicture(XMLGetPathAttr(root, "Image/", "value", "0"));
    e->Salute = XMLGetPathAttrInt(root, "Salute/", "enabled", 0);
    e->SaluteEmitter = XMLGetPathAttr(root, "Salute/", "emitter", "0");
    ReadRange(root, "PosX", e->PosX, 0);
    ReadRange(root, "PosY", e->PosY, 0);
    ReadRange(root, "Frame", e->Frame, 0);
    ReadRange(root, "AnimSpeed", e->AnimSpeed, 0);
    ClampRangeToInt(e->Frame);
    ClampRangeToInt(e->AnimSpeed);
    ReadRange(root, "SpeedX", e->SpeedX, 0);
    ReadRange(root, "SpeedY", e->SpeedY, 0);
    ReadRange(root, "Speed", e->Speed, 0);
    ReadRange(root, "Rotation", e->Rotation, 0);
    ReadRange(root, "Dir", e->Dir, 0);
    ReadRange(root, "ScaleX", e->ScaleX, 1);
    ReadRange(root, "ScaleY", e->ScaleY, 1);
    e->Scale[0] = XMLGetPathAttrFloat(root, "Scale/", "start", 1);
    e->Scale[1] = XMLGetPathAttrFloat(root, "Scale/", "end", 1);
    // Slots 0 and 2 bound the starting scale, 1 and 3 the final one. With start 1, end 2 and
    // start2 1.5, a particle starts between 1 and 1.5 and heads for exactly 2; without start2 and
    // end2 both are fixed.
    e->Scale[2] = XMLGetPathAttrFloat(root, "Scale/", "start2", e->Scale[0]);
    e->Scale[3] = XMLGetPathAttrFloat(root, "Scale/", "end2", e->Scale[1]);
    e->ShadowEnabled = XMLGetPathAttrInt(root, "Shadow/", "enabled", 0);
    e->Shadow[0] = static_cast<float>(XMLGetPathAttrInt(root, "Shadow/", "min", 0));
    e->Shadow[1] = static_cast<float>(XMLGetPathAttrInt(root, "Shadow/", "max", 0));
    e->Lifetime[0] = ReadMillis(root, "LifeTime/", "min");
    e->Lifetime[1] = ReadMillis(root, "LifeTime/", "max");
    e->GenSpeed = XMLGetPathAttrFloat(root, "GenSpeed/", "value", 0);
    e->GravitationX = XMLGetPathAttrFloat(root, "GravitationX/", "value", 0);
    e->GravitationY = XMLGetPathAttrFloat(root, "GravitationY/", "value", 0);
    e->TimeOut = ReadMillis(root, "TimeOut/", "value");
    e->TimeDelay = ReadMillis(root, "TimeDelay/", "value");
    auto& magnet = *e->Magnet;
    // Slot 0 switches the magnet on; 1 and 2 are its point, 3 the top speed, 4 the turning
    // strength and 5 the delay in milliseconds after a particle's start.
    magnet[0] = XMLGetPathAttrFloat(root, "Magnet/", "enabled", 0);
    if (magnet[0] != 0) {
        magnet[1] = XMLGetPathAttrFloat(root, "Magnet/", "x", 0);
        magnet[2] = XMLGetPathAttrFloat(root, "Magnet/", "y", 0);
        magnet[3] = XMLGetPathAttrFloat(root, "Magnet/", "speed", 0);
        magnet[4] = XMLGetPathAttrFloat(root, "Magnet/", "force", 0);
        magnet[5] = XMLGetPathAttrFloat(root, "Magnet/", "timeout", 0);
    }
    e->AnimDir = XMLGetPathAttrInt(root, "AnimDir/", "rand", 0);
    static const char* kMore[] = {"Image2/", "Image3/", "Image4/", "Image5/"};
    for (int i = 0; i < 4; ++i) {
        std::string value = XMLGetPathAttr(root, kMore[i], "value", "0");
        if (value == "0") continue;
        e->Image[i + 1] = LookUpPicture(value);
        // This is the highest slot named, not a count of extra pictures: Image2 and Image4 alone
        // give 3, and Spawn uses it as the upper bound of its pick.
        e->Images = i + 1;
    }
    e->alpha[0] = XMLGetPathAttrFloat(root, "Alpha/", "start", 0);
    e->alpha[1] = XMLGetPathAttrFloat(root, "Alpha/", "end", 0);
    int red0 = ReadChannel(root, "Red/", "start"), red1 = ReadChannel(root, "Red/", "end");
    int green0 = ReadChannel(root, "Green/", "start"), green1 = ReadChannel(root, "Green/", "end");
    int blue0 = ReadChannel(root, "Blue/", "start"), blue1 = ReadChannel(root, "Blue/", "end");
    e->Color = MakeColorA(red0, green0, blue0, e->alpha[0]);
    e->Color->EndColor(red1, green1, blue1, e->alpha[1]);
    return e;
}

float AverageFPS() { return gFPSCounter ? static_cast<float>(gFPSCounter->averageFPS) : 0.0f; }
float TargetFPS() { return gFrameSync ? gFrameSync->TargetFPS : 0.0f; }

// The effect loader of the resource manager.
TResObject LoadEffectResource(TRes& res) {
    TStreamPtr s = OpenResourceStream(res.FileName);
    if (!s) return nullptr;
    TEffectPtr effect;
    // Catching the error here lets the stream still be closed, and a damaged file then yields a
    // null resource.
    try {
        effect = TEffect::Load(*s);
    } catch (const std::exception&) {
        effect = nullptr;
    }
    CloseStream(s);
    if (effect) effect->Name = res.Name;
    return effect;
}

}  // namespace

// Clears the caller's own pointer. Whoever else holds the emitter can keep updating it until its
// remaining particles run out.
void StopEmitter(TEmitterPtr& e) {
    if (e) e->GenerationStop = 1;
    e = nullptr;
}

void InstallEffectLoader() { SetResLoader("effect", LoadEffectResource); }

TEffectPtr TEffect::Load(TStream& stream) {
    nxXMLnodePtr root = XMLLoad(stream);
    if (!root) return nullptr;
    return ParseEffect(root);
}

TEffectPtr TEffect::Load(const std::string& path) {
    nxXMLnodePtr root = XMLLoad(path);
    if (!root) return nullptr;
    return ParseEffect(root);
}

// A null effect still gives a valid emitter: generation is stopped from the start, and its first
// Update marks it dead as long as it has no particles.
TEmitterPtr TEmitter::Create(float x, float y, const TEffectPtr& effect, int drawUnder) {
    auto e = std::make_shared<TEmitter>();
    e->Config = effect;
    if (effect) {
        CountMade(TMadeKind::Effect, effect->Name);
        e->Magnet = effect->Magnet;
        e->GenSpeed = effect->GenSpeed;
        if (effect->ZigZag) {
            e->zigzag_radius = effect->ZigZag_Radius_min;
            e->zigzag_speed = effect->ZigZag_speed;
        }
        e->TimeLeft = effect->TimeOut;
    } else {
        e->GenerationStop = 1;
    }
    // The old position is the fixed centre that the zigzag in Update circles around.
    e->x = e->oldX = x;
    e->y = e->oldY = y;
    // OldTime is the moment up to which generation has been accounted for; Update moves it forward
    // period by period.
    e->OldTime = e->TimeStart = gTime;
    e->DrawUnder = drawUnder;
    return e;
}

// Draws one particle's values from the effect's ranges. Config must not be null, which Update
// makes sure of before calling.
void TEmitter::Spawn() {
    const TEffect& c = *Config;
    auto p = std::make_shared<TParticle>();
    // The emitter's position at birth, from which Position later works out how far the particle
    // must be shifted.
    p->ox = x;
    p->oy = y;
    p->x = x + RndRange(c.PosX) + _x;
    p->y = y + RndRange(c.PosY) + _y;
    p->SpeedX = OwnSpeedX ? RndRange(SpeedXRange) : RndRange(c.SpeedX);
    p->SpeedY = RndRange(c.SpeedY);
    p->angleSpeed = RndRange(c.Rotation);
    p->Speed = RndRange(c.Speed);
    p->Dir = RndRange(c.Dir);
    p->ScaleX = RndRange(c.ScaleX);
    p->ScaleY = p->ScaleX;
    p->Trajectory = c.Trajectory;
    p->Magnet = c.Magnet;
    p->Salute = c.Salute;
    p->SaluteEmitter = c.SaluteEmitter;
    p->Glowing = c.Glowing;
    p->GravitationX = c.GravitationX;
    p->GravitationY = c.GravitationY;
    p->Color = c.Color;
    p->TimeStart = gTime;
    p->updTime = gTime;
    if (!c.ChildName.empty() && gResManager) {
        if (TEffectPtr childEffect = gResManager->GetEffect(c.ChildName)) {
            p->Child = TEmitter::Create(p->x, p->y, childEffect, 0);
            // The child's Parent is this effect, so particles spawned by the child can take over
            // colour channels from it through their own Heritage list.
            p->Child->Parent = Config;
        }
    }
    p->StartScale = static_cast<float>(Rnd(c.Scale[0], c.Scale[2]));
    p->EndScale = static_cast<float>(Rnd(c.Scale[1], c.Scale[3]));
    p->AnimSpeed = ClampToInt(Rnd(c.AnimSpeed[0], c.AnimSpeed[1]));
    if (c.AnimDir) p->AnimDir = Rand(0, 1);
    p->Lifetime = ClampToInt(Rnd(c.Lifetime[0], c.Lifetime[1]));
    if (c.ShadowEnabled) {
        p->Shadow = 1;
        p->ShadowOffcet = Rand(ClampToInt(c.Shadow[0]), ClampToInt(c.Shadow[1]));
    }
    // The bounds keep the index within the five slots, 0 to 4, whatever Images holds.
    const TEffectPicture& pic = c.Image[Rand(0, std::max(0, std::min(c.Images, 4)))];
    if (!pic.animId.empty()) {
        // Only the image and frame count of this animation are used; the particle steps its own
        // Frame in Draw, at its own AnimSpeed.
        p->Anim = TAnimImage::Load2(pic.animId, -1);
        int frames = p->Anim ? p->Anim->Frames : 0;
        // With AnimDir the range counts from the strip's start, otherwise back from its end: in a
        // strip of 8, a drawn value of 3 starts at frame 5, and 0 gives 8, which is cut to 7.
        float start = c.AnimDir ? static_cast<float>(Rnd(c.Frame[0], c.Frame[1]))
                                : static_cast<float>(Rnd(frames - c.Frame[0], frames - c.Frame[1]));
        // Keep the start frame inside the strip (frames - 0 would be one past its end).
        int frame = ClampToInt(start);
        if (frame >= frames) frame = frames - 1;
        // An empty strip has 0 frames, so the line above gives -1; the start frame still ends up
        // as 0.
        if (frame < 0) frame = 0;
        p->Frame = frame;
    } else {
        p->Image = pic.image;
    }
    if (Parent && c.Heritage && Parent->Color && p->Color) {
        // Names match in any letter case, so ColorRed and colorred are the same; unknown names are
        // skipped.
        for (const std::string& name : *c.Heritage) {
            std::string n = name;
            // The cast to unsigned char is needed because tolower is undefined for negative char
            // values other than EOF.
            for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            TColor& dst = *p->Color;
            const TColor& src = *Parent->Color;
            if (n == "colorred") {
                dst.r = src.r;
                dst.r0 = src.r0;
                dst.r1 = src.r1;
            } else if (n == "colorgreen") {
                dst.g = src.g;
                dst.g0 = src.g0;
                dst.g1 = src.g1;
            } else if (n == "colorblue") {
                dst.b = src.b;
                dst.b0 = src.b0;
                dst.b1 = src.b1;
            }
        }
    }
    Particles.AddLast(p);
}

// Moves the emitter, then generates, then updates the particles, so a particle born in this call
// already takes its first step in it.
void TEmitter::Update(float dt) {
    if (!Config) {
        Death = Particles.IsEmpty() ? 1 : Death;
        return;
    }
    const TEffect& c = *Config;
    // The emitter runs round a circle about its starting point, the angle going back to 0 after
    // passing 360, while the radius changes steadily by radius_dt.
    if (c.ZigZag) {
        x = oldX + zigzag_radius * SinD(t);
        y = oldY + zigzag_radius * CosD(t);
        t += zigzag_speed * dt;
        if (t > 360) t = 0;
        zigzag_radius += c.ZigZag_Radius_dt * dt;
    }
    // Zero marks a pause. On resuming, OldTime restarts from the current time, so the paused
    // stretch neither spawns particles nor uses up the time-out.
    if (Pause) OldTime = 0;
    // Summed in 64 bits because a delay near the int limit would overflow when added to the start
    // time.
    if (!Pause && !GenerationStop && gTime > int64_t(TimeStart) + c.TimeDelay) {
        if (c.TimeOut > 0 && TimeLeft <= 0) GenerationStop = 1;
        // A rate of 0 or above 1000 per second gives no whole-millisecond
        // period: such an emitter generates nothing, but its time-out still
        // runs. A rate so slow that its period passes the int range never
        // comes round either.
        int period = 0;
        // Rounded down to whole milliseconds: 30 per second gives 33, and 1500 per second gives 0.
        if (GenSpeed > 0) period = ClampToInt(std::floor(1000.0f / GenSpeed));
        if (OldTime == 0) OldTime = gTime;
        if (period < 1) {
            TimeLeft = SaturatedSum(TimeLeft, -(int64_t(gTime) - OldTime));
            OldTime = gTime;
            if (c.TimeOut > 0 && TimeLeft <= 0) GenerationStop = 1;
        }
        // Makes up for all periods passed since the last call and keeps the remainder. With a
        // period of 33, OldTime 1000 and gTime 1100, it spawns at 1033, 1066 and 1099 and leaves
        // OldTime at 1099.
        while (period >= 1 && !GenerationStop && int64_t(OldTime) + period < gTime) {
            OldTime += period;
            TimeLeft = SaturatedSum(TimeLeft, -int64_t(period));
            // Checked before Spawn, so the period that uses up the time-out yields no particle: a
            // time-out of 100 with a period of 50 gives one. A TimeOut of 0 means no limit.
            if (c.TimeOut > 0 && TimeLeft <= 0) {
                GenerationStop = 1;
                break;
            }
            Spawn();
        }
    }
    // A cutable emitter drops its particles when the average rate falls below 70% of the target.
    // Without gFrameSync the target is 0, and an average of 0 or more never falls below it.
    const bool cutNow = cutable && AverageFPS() < 0.7f * TargetFPS();
    // Left, top, width and height; all zeros mean no border. A particle exactly on an edge stays.
    const bool bordered = BorderRect[0] || BorderRect[1] || BorderRect[2] || BorderRect[3];
    for (auto it = Particles.begin(); it != Particles.end(); ++it) {
        const TParticlePtr& p = *it;
        p->Update(dt);
        bool remove = false;
        // Death means the particle has reached its magnet point; Magneted records on the emitter
        // that this has happened.
        if (p->Death) {
            Magneted = 1;
            remove = true;
        }
        if (bordered) {
            int px = ClampToInt(p->x), py = ClampToInt(p->y);
            if (px < BorderRect[0] || py < BorderRect[1] || px > BorderRect[0] + BorderRect[2] ||
                py > BorderRect[1] + BorderRect[3])
                remove = true;
        }
        // Strictly later than the end: a particle born at 1000 with a lifetime of 500 is still
        // kept at 1500 and goes at 1501.
        if (gTime > int64_t(p->TimeStart) + p->Lifetime) remove = true;
        if (cutNow) remove = true;
        if (remove) RemoveParticle(it.link());
    }
    if (Particles.IsEmpty() && GenerationStop) Death = 1;
}

namespace {

// Emptied as well as stopped, so a child still held elsewhere marks itself dead on its next
// Update.
void StopChild(const TParticle& particle) {
    if (particle.Child) {
        particle.Child->GenerationStop = 1;
        particle.Child->Particles.Clear();
    }
}

}  // namespace

void TEmitter::RemoveParticle(const TParticlePtr& particle) {
    if (!particle) return;
    StopChild(*particle);
    Particles.Remove(particle);
}

void TEmitter::RemoveParticle(const TList<TParticle>::LinkPtr& link) {
    // A link already taken out is ignored, so removing it twice does no harm.
    if (!link || link->Removed()) return;
    StopChild(*link->Value());
    Particles.RemoveLink(link);
}

void TEmitter::PositionParticles(float px, float py) {
    for (const auto& p : Particles) p->Position(px, py);
}

// Glowing particles are drawn first with LIGHTBLEND, the rest after them with the effect's blend.
// A Blend of 0 leaves LIGHTBLEND on for the second pass too. ToDraw only carries the choice from
// the first pass to the second.
void TEmitter::Draw(float k) {
    if (!Config || Config->UserDraw) return;
    PushGraphicsState();
    SetBlend(LIGHTBLEND);
    for (const auto& p : Particles) {
        if (p->Glowing) p->Draw(k);
        else p->ToDraw = 1;
    }
    if (Config->Blend != 0) SetBlend(Config->Blend);
    for (const auto& p : Particles) {
        if (!p->ToDraw) continue;
        p->Draw(k);
        p->ToDraw = 0;
    }
    PopGraphicsState();
}

// Replaces the drawing offset and leaves the position alone: born with the emitter at 100 and
// given 130, the particle is drawn 30 further along.
void TParticle::Position(float ex, float ey) {
    _x = ex - ox;
    _y = ey - oy;
}

void TParticle::Update(float dt) {
    const auto* magnet = Magnet ? Magnet.get() : nullptr;
    if (magnet && (*magnet)[0] != 0 && gTime > TimeStart + (*magnet)[5]) {
        float vx = SpeedX + Speed * SinD(Dir);
        float vy = SpeedY + Speed * CosD(Dir);
        float mx = (*magnet)[1], my = (*magnet)[2];
        // With x as the first argument the angle follows the same convention as Dir. Taking off
        // this step's movement aims from where the particle is about to be.
        float target = std::atan2((mx - x) - vx * dt, (my - y) - vy * dt) / kDegToRad;
        if (target < 0) target += 360;
        float distance = std::hypot(mx - x, my - y);
        // Adding a full turn to one side makes the turn go the short way across 0: from Dir 10 to
        // target 350, Dir becomes 370 and turns by -20 rather than +340.
        if (Dir >= 0 && Dir <= 90 && target >= 270 && target <= 360) Dir += 360;
        if (target >= 0 && target <= 90 && Dir >= 270 && Dir <= 360) target += 360;
        // Closes only a part of the gap each step: with force 1 and dt 1, a gap of 20 degrees
        // turns Dir by 1.
        Dir += (target - Dir) * 0.05f * (*magnet)[4] * dt;
        // Also keeps the division below from running with a distance of 0.
        if (distance <= 0) {
            Death = 1;  // standing on the magnet point: arrived
        } else {
            // Speed grows as the point nears and is capped last, because the arrival test uses the
            // uncapped value. With a magnet speed of 4, distance 300 gives 3 and distance 150
            // gives 5, capped to 4; at distance 20 it is 31, more than the way left, so the
            // particle has arrived.
            Speed = 1 + (*magnet)[3] * 150 / distance;
            if (distance < std::fabs(Speed)) Death = 1;
            if (Speed > (*magnet)[3]) Speed = (*magnet)[3];
        }
    }
    // Swings the particle up to 30 units to either side at right angles to Dir. Only the drawing
    // offset changes, so the real path is not affected.
    if (Trajectory == TEmitter::SINUSOID) {
        float amplitude = SinD(static_cast<float>(TrajectoryAngle)) * 30;
        _x = SinD(Dir - 90) * amplitude;
        _y = CosD(Dir - 90) * amplitude;
        TrajectoryAngle = static_cast<int>(TrajectoryAngle + 5 * dt);
        if (TrajectoryAngle > 360) TrajectoryAngle = 0;
    }
    // Dir is settled for the rest of the step: its sine and cosine serve the
    // move, the drawn angle and the child emitter alike.
    const float sinDir = SinD(Dir), cosDir = CosD(Dir);
    x += SpeedX * dt;
    y += SpeedY * dt;
    x += Speed * sinDir * dt;
    y += Speed * cosDir * dt;
    // A particle without spin is turned to face its direction of travel; one with spin keeps
    // adding to its angle instead.
    if (angleSpeed == 0) {
        angle = std::atan2(SpeedY + Speed * cosDir, SpeedX + Speed * sinDir) / kDegToRad;
    }
    angle += angleSpeed * dt;
    if (angle >= 360) angle -= 360;
    if (angle <= -360) angle += 360;
    // Applied after the move, so gravity acts on the particle's own position from the next step
    // on.
    SpeedX += GravitationX * dt;
    SpeedY += GravitationY * dt;
    const int64_t age = int64_t(gTime) - TimeStart;
    // The fraction is age / (Lifetime + age): from 1 to 2 over a lifetime of 1000, the scale is
    // 1.5 at age 1000. The test avoids dividing by zero when both are 0.
    if (Lifetime + age != 0) Scale = StartScale + (EndScale - StartScale) * age / static_cast<float>(Lifetime + age);
    if (Child) {
        Child->x += (SpeedX + Speed * sinDir) * dt;
        Child->y += (SpeedY + Speed * cosDir) * dt;
        // Spawn adds this offset, so the child's new particles appear where this particle is
        // drawn, swing included.
        Child->_x = _x;
        Child->_y = _y;
        Child->Update(dt);
        if (Child->GenerationStop && Child->Particles.IsEmpty()) {
            Child->Death = 1;
            Child = nullptr;
        }
    }
}

void TParticle::Draw(float k) {
    if (Hidden) return;
    int age = gTime - TimeStart;
    float px = (x + _x) * k, py = (y + _y) * k;
    // The glow begins once the particle is older than 180 ms and fades by a fixed amount per draw,
    // so its fading depends on the frame rate, not on dt.
    if (Glowing && age > 180 && gParticleImage) {
        SetColor(255, 255, 255);
        SetScale(3 * k, 3 * k);
        SetAlpha(GlowingAlpha);
        DrawImage(gParticleImage, px, py, 0);
        GlowingAlpha -= 0.001f;
    }
    float sx, sy;
    // Read after the glow, which may have changed the scale, so that the comparison sees the
    // current state.
    GetScale(sx, sy);
    if (sx != ScaleX * Scale * k || sy != ScaleY * Scale * k) SetScale(ScaleX * Scale * k, ScaleY * Scale * k);
    // Has to follow the glow, which leaves the colour white.
    if (Color) Color->SetCalcColor(age, Lifetime);
    TImagePtr picture = Image;
    int frame = 0;
    if (Anim) {
        picture = Anim->Image;
        int frames = Anim->Frames;
        // Forward play wraps from the last frame to 0, while backward play stops at 0, since -1 is
        // set back to 0. Late calls advance one frame only.
        if (gTime >= int64_t(updTime) + AnimSpeed) {
            Frame += AnimDir ? -1 : 1;
            if (Frame < 0) Frame = 0;
            if (Frame >= frames) Frame = 0;
            updTime = gTime;
        }
        frame = Frame;
    }
    // An index past the image's frames, as with an empty strip, draws nothing.
    if (picture && frame < picture->Frames()) {
        if (Shadow) {
            // The shadow touches only colour, blend, alpha and rotation; those
            // are kept here rather than in a full saved state per particle, and
            // the rotation it leaves is the one the picture is drawn with.
            int r, g, b;
            GetColor(r, g, b);
            const int blend = GetBlend();
            const float alpha = GetAlpha();
            ApplyColor(gColorNight);
            SetBlend(ALPHABLEND);
            SetAlpha(0.2f);
            if (GetRotation() != angle) SetRotation(angle);
            DrawImage(picture, (x + ShadowOffcet + _x) * k, (y + ShadowOffcet + _y) * k, frame);
            SetColor(r, g, b);
            SetBlend(blend);
            SetAlpha(alpha);
        }
        if (GetRotation() != angle) SetRotation(angle);
        DrawImage(picture, px, py, frame);
        // Put back to 0 so that whatever is drawn next is not turned by this particle's angle.
        if (GetRotation() != 0) SetRotation(0);
    }
    if (Child) Child->Draw(1);
}

// Gives up this reference to the shared glow picture; glows stay off until another is set.
void ResetParticleGlobals() { gParticleImage = nullptr; }
