/*
 * Simulates the water surface as a row of points and lets it act on the boxes. Step computes new
 * heights only every few frames, and Update moves the drawn heights in cH toward them in equal
 * parts. Kicks from Stir and Splash go through Set into the previous state H0, so they show only
 * after the next Step. Splash and Lift compare particles with the drawn surface, cH plus
 * WaterLevel, which is also what Draw paints.
 */
#include "puzzle/world/water.h"

#include <cmath>
#include <cstdlib>

#include "framework/core/helpers.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/effects/poly_anim.h"
#include "framework/effects/textured_poly.h"
#include "framework/resources/res_manager.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/world/fish.h"
#include "shell/app/resource_binding.h"

namespace {
constexpr float kCrestHalfWidth = 4;

// Calls f with the body of every listed box.
template <class F>
void ForEachBoxGroup(F&& f) {
    for (const TBlockPtr& box : gBlockList)
        if (box && box->Group) f(*box->Group);
}
}  // namespace

// A trailing odd value in points is dropped. All three states start equal, so the surface is at
// rest until the first Step.
TWaterPtr TWater::Create(const std::vector<int>& points, int level) {
    auto w = std::make_shared<TWater>();
    const size_t n = points.size() / 2;
    w->cH.resize(n);
    w->H0.resize(n);
    w->H.resize(n);
    w->H1.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const TVector p(static_cast<float>(points[2 * k]), static_cast<float>(points[2 * k + 1]));
        w->H0[k] = w->H[k] = w->H1[k] = p;
        // x is an increment here, not a position; zero keeps the surface still until Step sets it.
        w->cH[k] = TVector(0, p.y);
    }
    w->WaterLevel = level;
    if (gResManager) {
        w->splash_ = gResManager->GetEffect("EFFECT_WATER");
        w->splash2_ = gResManager->GetEffect("EFFECT_WATER2");
    }
    return w;
}

std::vector<int> TWater::WaterArray(float x0, float step, int count) {
    std::vector<int> out;
    if (count < 0) return out;
    out.reserve(2 * static_cast<size_t>(count + 1));
    // The running x stays a float and only the stored value is truncated, so errors do not add up:
    // from 0 by 2.5 gives 0, 2, 5, 7.
    float x = x0;
    for (int i = 0; i <= count; ++i) {
        out.push_back(static_cast<int>(x));
        out.push_back(Rand(-2, 2));
        x += step;
    }
    return out;
}

int TWater::Set(int i, float h) {
    if (i < 0 || static_cast<size_t>(i) >= H0.size()) return 0;
    // Step subtracts H0, so the sign flips: -7 here adds 7 * 0.95 = 6.65 to the next height, which
    // is downward on screen.
    H0[static_cast<size_t>(i)].y += h;
    return 0;
}

int TWater::Step(float dt) {
    const int n = static_cast<int>(H.size());
    // A long frame (dt above 10) would give 0 and a division by it: at
    // least one frame between steps keeps the surface finite.
    steps = dt > 0 ? static_cast<int>(10 / dt) : 10;
    if (steps < 1) steps = 1;
    todo = 0;
    // The two end points are not computed and keep their created height. With the default damping
    // the formula equals half the neighbours' sum minus 0.95 of the old height: neighbours 2 and 4
    // with old height 1 give 3 - 0.95 = 2.05.
    for (int k = 1; k <= n - 2; ++k)
        H1[k].y = ((H[k - 1].y + H[k + 1].y) / 1.9f - H0[k].y) * DampingCoef;
    for (int k = 0; k < n; ++k) {
        H0[k] = H[k];
        H[k] = H1[k];
        // Fixed for the whole interval, so the increments add up to the full change: from 0 to 5
        // in 10 steps is 0.5 a frame.
        cH[k].x = (H[k].y - H0[k].y) / static_cast<float>(steps);
    }
    return 0;
}

int TWater::MakeFish(float dt) {
    // At level 550 or lower on screen there is no depth left to pick a fish's y from.
    if (WaterLevel >= 550 || gTime < FishTime + FishGenTime || RandScaled(0, 30, dt) != 0) return 0;
    FishTime = gTime;
    const int m = Rand(1, 5);
    // Runs from 0 to m inclusive, hence the m + 1 returned.
    for (int i = 0; i <= m; ++i) {
        if (Rand(0, 1) != 0) {
            const int fy = Rand(WaterLevel, 550);
            TFish::Create(Rand(50, 100), fy, 1);
        } else {
            const int fy = Rand(WaterLevel, 550);
            TFish::Create(Rand(700, 800), fy, -1);
        }
    }
    return m + 1;
}

// WaveGenTime moves only when a burst ends, so the period check stays open during the burst and
// closes for WavePeriod ms after it.
int TWater::Stir(float dt) {
    if (WaveGen != 1 || gTime < WaveGenTime + WavePeriod || RandScaled(1, 3, dt) != 1) return 0;
    const int n = static_cast<int>(H0.size());
    WaveGenNum += 1;
    const float s = WaveSize;
    Set(1, -s / 2.2f);
    Set(2, -s);
    Set(3, -s / 2.2f);
    // The far end gets the opposite sign. In a short row these indices may fall outside, which Set
    // ignores.
    Set(n - 4, s / 2.2f);
    Set(n - 3, s);
    Set(n - 2, s / 2.2f);
    if (static_cast<float>(WaveGenNum) >= WaveSpeed) {
        WaveGenTime = gTime;
        WaveGenNum = 0;
    }
    return 1;
}

int TWater::Splash(TPhysEngine_Group& group) {
    const int n = static_cast<int>(H.size());
    int splashes = 0;
    for (int k = 1; k <= n - 2; ++k) {
        for (TPhysParticlePtr p = group.frstp; p; p = p->nxt) {
            // WaterDrop also keeps a particle within reach of several points to one splash, at the
            // lowest index.
            if (p->WaterDrop != 0) continue;
            const float reach = 2 * p->radius;
            if (std::fabs(p->x - H[k].x) > reach) continue;
            if (std::fabs(p->y - (cH[k].y + static_cast<float>(WaterLevel))) > reach) continue;
            HandToInterface(TEmitter::Create(p->x, p->y + 14, splash_, 0));
            HandToInterface(TEmitter::Create(p->x, p->y + 14, splash2_, 0));
            Set(k - 1, -3);
            Set(k, -7);
            Set(k + 1, -3);
            // Once in a particle's life; the fall loses 8 pixels a step.
            p->WaterDrop = 1;
            p->oy += 8;
            ++splashes;
        }
    }
    return splashes;
}

int TWater::Lift(TPhysEngine_Group& group) {
    const int n = static_cast<int>(H.size());
    int lifted = 0;
    for (TPhysParticlePtr p = group.frstp; p; p = p->nxt) {
        if (p->static_ != 0) continue;
        p->underwater = 0;
        // 0 means no point chosen yet; with fewer than three points it stays 0 and the first point
        // serves.
        int k = 0;
        float best = 0;
        for (int j = 1; j <= n - 2; ++j) {
            const float d = std::fabs(H[j].x - p->x);
            if (k == 0 || d < best) {
                k = j;
                best = d;
            }
        }
        if (cH.empty()) continue;
        const float surface = cH[static_cast<size_t>(k)].y + static_cast<float>(WaterLevel);
        if (p->y < surface) continue;
        p->underwater = 1;
        const float depth = p->y - surface;
        // The upward push grows with the radius and fades with depth, reaching zero at 45 radii:
        // radius 10 at depth 100 gives -0.27 + 0.06 = -0.21.
        p->Move(0, -0.027f * p->radius + 0.0006f * depth);
        ++lifted;
    }
    return lifted;
}

int TWater::Update(float dt) {
    if (Effect) Effect->Update(dt);
    if (todo == 0) {
        for (auto& c : cH) c.y += c.x;
        count += 1;
        if (count >= steps) {
            todo = 1;
            count = 0;
        }
    }
    if (todo == 1) Step(dt);
    MakeFish(dt);
    Stir(dt);
    ForEachBoxGroup([this](TPhysEngine_Group& g) { Splash(g); });
    ForEachBoxGroup([this](TPhysEngine_Group& g) { Lift(g); });
    return 0;
}

int TWater::Draw() {
    // Drawn first so the translucent water covers them, even when the surface has too few points
    // to draw.
    TFish::DrawFishes();
    if (Effect) Effect->Draw(1.0f);
    TPolyAnim::DrawAnim(1);
    const int n = static_cast<int>(H.size());
    if (n < 2) return 0;
    auto sx = [&](int k) { return H[k].x; };
    auto sy = [&](int k) { return cH[k].y + static_cast<float>(WaterLevel); };

    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetAlpha(0.7f);
    std::vector<float>& q = quad_;
    q.resize(16);
    for (int k = 0; k <= n - 2; ++k) {
        const float u0 = static_cast<float>(k) / static_cast<float>(n - 1);
        const float u1 = static_cast<float>(k + 1) / static_cast<float>(n - 1);
        // One picture is stretched over the whole width, from the surface to the bottom of the
        // screen.
        q = {sx(k + 1), sy(k + 1), u1, 0, sx(k), sy(k), u0, 0, sx(k), kScreenH, u0, 1, sx(k + 1), kScreenH, u1, 1};
        DrawTexturedPoly(gImageWaterBigTex, q);
    }

    SetAlpha(1);
    SetScale(1, 1);
    SetRotation(0);
    auto g = [&](int j) { return std::atan2(sy(j + 1) - sy(j), sx(j + 1) - sx(j)); };
    const float w = kCrestHalfWidth;
    float a1 = g(0);
    for (int k = 0; k <= n - 2; ++k) {
        // Taking over the last segment's end slope makes neighbouring crest quads share their
        // corners, leaving no gaps.
        const float a0 = a1;
        // The joint looks two segments ahead; the last two segments use their own slope.
        a1 = k <= n - 4 ? (g(k) + g(k + 2)) / 2 : g(k);
        // On a flat surface the strip runs from 8 pixels above the surface down to it.
        const float ax = sx(k) + w * std::sin(a0), ay = sy(k) - w * std::cos(a0) - 4;
        const float cx = sx(k) - w * std::sin(a0), cy = sy(k) + w * std::cos(a0) - 4;
        const float bx = sx(k + 1) + w * std::sin(a1), by = sy(k + 1) - w * std::cos(a1) - 4;
        const float dx = sx(k + 1) - w * std::sin(a1), dy = sy(k + 1) + w * std::cos(a1) - 4;
        q = {bx, by, 1, 0, ax, ay, 0, 0, cx, cy, 0, 1, dx, dy, 1, 1};
        DrawTexturedPoly(gImageWaterTex, q);
    }
    return 0;
}

int TWater::Remove() { return 0; }
