// One fixed step of the engine: integration, collisions with their contact
// bookkeeping, force expiry and the groups' bounding circles (the constraint
// relaxation is in phys_relax.cpp); and the swept move of a particle against
// the statics.
#include <algorithm>
#include <cmath>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "framework/core/main_loop.h"
#include "puzzle/physics/phys_engine.h"

namespace {

// Two particles act on each other (touch, push or stick) only within
// max(1.7 R, R + 3) of their centres, R the sum of their radii. That is never
// more than the sum of the two particles' reaches, with room for rounding.
// A radius that is not a number gives one too: such a particle meets nobody.
float Reach(const TPhysEngine_Particle& p) { return 1.71f * std::max(p.radius, 0.0f) + 2.0f; }

// Whether b lies beyond a by more than rounding far from the origin allows.
bool Beyond(float a, float b) { return b - a > 1e-5f * (std::fabs(a) + std::fabs(b)); }

}  // namespace

// ---- Flat copies of the lists ----

void TPhysEngine::FlattenParticles() {
    if (flatParticles_.rev == revParticles_ && flatParticles_.count == Particles.Count()) return;
    particles_.clear();
    for (const auto& p : Particles) particles_.push_back(p.get());
    flatParticles_ = {revParticles_, Particles.Count()};
}

void TPhysEngine::RecycleLink(TPhysConstraintPtr& gone) {
    if (gone.use_count() == 1) stickyFree_.push_back(std::move(gone));
}

void TPhysEngine::KeepFlatLinks(size_t own, size_t sticky) {
    constraints_.resize(own);
    ownPlaces_.resize(own);
    sticky_.resize(sticky);
    stickyPlaces_.resize(sticky);
    goneConstraints_ = 0;
    ++flatLinksRev_;
}

void TPhysEngine::FlattenConstraints() {
    if (ConstraintsInStep()) {
        if (goneConstraints_ != 0) {
            size_t keptOwn = 0, keptSticky = 0;
            for (size_t i = 0; i < constraints_.size(); ++i) {
                if (constraints_[i]->gone_) continue;
                ownPlaces_[keptOwn] = ownPlaces_[i];
                constraints_[keptOwn++] = std::move(constraints_[i]);
            }
            for (size_t i = 0; i < sticky_.size(); ++i) {
                TPhysConstraintPtr& c = sticky_[i];
                if (c->gone_) {
                    RecycleLink(c);
                    continue;
                }
                stickyPlaces_[keptSticky] = stickyPlaces_[i];
                sticky_[keptSticky++] = std::move(c);
            }
            KeepFlatLinks(keptOwn, keptSticky);
        }
        return;
    }
    constraints_.clear();
    sticky_.clear();
    ownPlaces_.clear();
    stickyPlaces_.clear();
    for (const auto& c : Constraints) {
        (c->sticky_ ? sticky_ : constraints_).push_back(c);
        (c->sticky_ ? stickyPlaces_ : ownPlaces_).push_back(PlaceOf(*c));
    }
    goneConstraints_ = 0;
    ++flatLinksRev_;
    flatConstraints_ = {revConstraints_, Constraints.Count()};
}

void TPhysEngine::FlattenGroups() {
    if (flatGroups_.rev == revGroups_ && flatGroups_.count == Groups.Count()) return;
    groups_.clear();
    for (const auto& g : Groups) groups_.push_back(g);
    flatGroups_ = {revGroups_, Groups.Count()};
    sweepOrder_.clear();  // the broad phase starts its order afresh
}

void TPhysEngine::FlattenStatics() {
    if (flatStatics_.rev == revStatics_ && flatStatics_.count == Statics.Count()) return;
    statics_.clear();
    for (const auto& s : Statics) statics_.push_back(s.get());
    flatStatics_ = {revStatics_, Statics.Count()};
}

// ---- The step ----

int TPhysEngine::Update(float dt) {
    const int before = gTime;
    stepping_ = true;
    PrepareStaticGrid();
    Verlet(dt);
    SatisfyConstraints(dt);
    ParticleCollisions();
    UpdateForces();
    UpdateCircles();
    stepping_ = false;
    graveyard_.clear();
    const int e = gTime - before;
    PHYSICSTIME = (PHYSICSTIME * 9 + static_cast<float>(e)) * 0.1f;
    TimeStepOld = TIMESTEP;
    return 0;
}

int TPhysEngine::Verlet(float) {
    FlattenParticles();
    std::vector<const TForce*>& forces = forces_;
    forces.clear();
    for (const auto& f : Forces) forces.push_back(f.get());
    const float k0 = TIMESTEP * TIMESTEP;
    const float gx = GRAVITYX, gy = GRAVITY + GRAVITYY;
    for (TPhysEngine_Particle* p : particles_) {
        if (p->gone_) continue;
        const float cx = p->x, cy = p->y;
        if (SLEEPMODE != 0 && (std::fabs(cx - static_cast<float>(RANGECENTERX)) > static_cast<float>(RANGEWIDTH) ||
                               std::fabs(cy - static_cast<float>(RANGECENTERY)) > static_cast<float>(RANGEHEIGHT))) {
            p->inactive = 1;
        } else {
            float vx = cx - p->ox, vy = cy - p->oy;
            if (p->col_occured != 0) {
                // After touching the scenery: slow components stop, the rest
                // keep the mean of the particle's and the statics' friction.
                const float f = p->col_friction;
                p->col_friction = 0;
                const float keep = (p->friction + f) * 0.5f;
                vx = (vx > -COLSTOPLIMIT && vx < COLSTOPLIMIT) ? 0.0f : vx * keep;
                vy = (vy > -COLSTOPLIMIT && vy < COLSTOPLIMIT) ? 0.0f : vy * keep;
                p->col_occured = 0;
            } else {
                if (vx > -STOPLIMIT && vx < STOPLIMIT) vx = 0;
                if (vy > -STOPLIMIT && vy < STOPLIMIT) vy = 0;
            }
            if (vx == 0 && vy == 0 && SLEEPMODE != 0) {
                p->inactive = 1;
            } else {
                p->inactive = 0;
                if (!(p->mass <= 0) && p->static_ == 0) {
                    float fx = 0, fy = 0;
                    for (const TForce* f : forces) f->Force(PhysTrunc(p->x), PhysTrunc(p->y), fx, fy, p->underwater);
                    // Gravity is divided by the mass like the forces: heavy
                    // particles fall slower. The box shapes rely on it.
                    const float k = k0 / p->mass;
                    SweptMove(*p, vx + fx * k + gx * k, vy + fy * k + gy * k);
                }
            }
        }
        p->ox = cx;
        p->oy = cy;
    }
    return 0;
}

void TPhysEngine::ContactPush(uint32_t a, uint32_t b, float dx, float dy, float d) {
    TContactEnd& p1 = contacts_[a];
    TContactEnd& p2 = contacts_[b];
    const float massSum = p1.mass + p2.mass;
    if (massSum == 0) return;  // two massless particles: no share to give
    const float s = (p1.radius + p2.radius - d) / (d * massSum);
    const float s1x = -dx * p1.mass * s, s1y = -dy * p1.mass * s;
    const float s2x = dx * p2.mass * s, s2y = dy * p2.mass * s;
    TPhysEngine_Particle& who1 = *contactWho_[a];
    TPhysEngine_Particle& who2 = *contactWho_[b];
    if (p1.pinned == 0) SweptMove(p1, who1, s1x, s1y);
    if (p2.pinned == 0) SweptMove(p2, who2, s2x, s2y);
    // A pin does not give way, so the free side takes the push twice more.
    if (p1.pinned != 0) SweptMove(p2, who2, 2 * s2x, 2 * s2y);
    if (p2.pinned != 0) SweptMove(p1, who1, 2 * s1x, 2 * s1y);
    contactX_[a] = p1.x;
    contactY_[a] = p1.y;
    contactX_[b] = p2.x;
    contactY_[b] = p2.y;
}

void TPhysEngine::BroadPhase() {
    // Pairs of groups whose circles (from the previous step) overlap, found
    // by sweeping along the axis the centres spread most along (x for a
    // wide pile, y for a tall one). Each group's candidates are then visited
    // in list order, so the result is the same as testing every pair in turn.
    const uint32_t n = static_cast<uint32_t>(groups_.size());
    int lox = std::numeric_limits<int>::max(), hix = std::numeric_limits<int>::min();
    int loy = lox, hiy = hix;
    for (const TPhysGroupPtr& g : groups_) {
        lox = std::min(lox, g->centerx);
        hix = std::max(hix, g->centerx);
        loy = std::min(loy, g->centery);
        hiy = std::max(hiy, g->centery);
    }
    const bool alongY = n != 0 && double(hiy) - double(loy) > double(hix) - double(lox);
    if (sweepOrder_.size() != n || alongY != sweepAlongY_) {
        sweepOrder_.resize(n);
        for (uint32_t i = 0; i < n; ++i) sweepOrder_[i] = i;
        sweepAlongY_ = alongY;
        sweepFresh_ = true;
    }
    std::vector<float>& lo = sweepLo_;
    std::vector<float>& hi = sweepHi_;
    std::vector<char>& wild = sweepWild_;  // a circle that is not a number meets everyone
    lo.resize(n);
    hi.resize(n);
    wild.assign(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        const TPhysEngine_Group& g = *groups_[i];
        const float cx = static_cast<float>(alongY ? g.centery : g.centerx), r = g.radius;
        lo[i] = cx - r;
        hi[i] = cx + r;
        if (!std::isfinite(lo[i]) || !std::isfinite(hi[i])) {
            wild[i] = 1;
            lo[i] = hi[i] = 0;
        }
    }
    // Insertion sort: the order barely changes from one step to the next
    // (a fresh order is sorted whole).
    if (sweepFresh_) std::sort(sweepOrder_.begin(), sweepOrder_.end(), [&](uint32_t a, uint32_t b) { return lo[a] < lo[b]; });
    sweepFresh_ = false;
    for (uint32_t i = 1; i < n; ++i) {
        const uint32_t v = sweepOrder_[i];
        uint32_t j = i;
        while (j > 0 && lo[sweepOrder_[j - 1]] > lo[v]) {
            sweepOrder_[j] = sweepOrder_[j - 1];
            --j;
        }
        sweepOrder_[j] = v;
    }
    std::vector<uint64_t>& pairs = pairScratch_;
    pairs.clear();
    auto consider = [&](uint32_t a, uint32_t b) {
        const TPhysEngine_Group& ga = *groups_[a];
        const TPhysEngine_Group& gb = *groups_[b];
        // In double: a centre a file pushed to the edge of int must not
        // overflow the difference (exact for every centre that fits).
        const float dx = static_cast<float>(double(ga.centerx) - double(gb.centerx));
        const float dy = static_cast<float>(double(ga.centery) - double(gb.centery));
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (dist >= ga.radius + gb.radius) return;
        if (ga.docollisions != 0 && gb.docollisions == 1) pairs.push_back((uint64_t(a) << 32) | b);
        if (gb.docollisions != 0 && ga.docollisions == 1) pairs.push_back((uint64_t(b) << 32) | a);
    };
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t a = sweepOrder_[i];
        if (wild[a]) {
            for (uint32_t b = 0; b < n; ++b)
                if (b != a && (!wild[b] || b > a)) consider(a, b);
            continue;
        }
        for (uint32_t j = i + 1; j < n; ++j) {
            const uint32_t b = sweepOrder_[j];
            // The margin keeps the cut on the safe side of float rounding.
            if (lo[b] > hi[a] + 1.0f) break;
            if (!wild[b]) consider(a, b);
        }
    }
    // Each group's candidates, in list order: the pairs bucketed by their
    // candidate first, then handed out in that order to their group's place.
    // (The sweep meets each pair once, so there are no duplicates.)
    pairStart_.assign(n + 1, 0);
    std::vector<uint32_t>& byOther = pairByOther_;
    byOther.assign(n + 1, 0);
    for (uint64_t pr : pairs) {
        ++pairStart_[(pr >> 32) + 1];
        ++byOther[static_cast<uint32_t>(pr) + 1];
    }
    for (uint32_t i = 0; i < n; ++i) {
        pairStart_[i + 1] += pairStart_[i];
        byOther[i + 1] += byOther[i];
    }
    std::vector<uint32_t>& owners = pairOwners_;
    owners.resize(pairs.size());
    for (uint64_t pr : pairs) owners[byOther[static_cast<uint32_t>(pr)]++] = static_cast<uint32_t>(pr >> 32);
    pairList_.resize(pairs.size());
    std::vector<uint32_t>& fill = pairFill_;
    fill.assign(pairStart_.begin(), pairStart_.end() - 1);
    // The fill moved each bucket's start to its end: bucket b ends at
    // byOther[b] and starts where bucket b - 1 ends.
    for (uint32_t b = 0, k = 0; b < n; ++b)
        for (; k < byOther[b]; ++k) pairList_[fill[owners[k]]++] = b;
}

void TPhysEngine::GrowReach(uint32_t group, uint32_t k) {
    // A coordinate that is not a number leaves the box as it is: such a
    // particle meets nobody.
    TReachBox& b = reach_[group];
    const float x = contactX_[k], y = contactY_[k], h = contactReach_[k];
    b.minx = std::min(b.minx, x - h);
    b.maxx = std::max(b.maxx, x + h);
    b.miny = std::min(b.miny, y - h);
    b.maxy = std::max(b.maxy, y + h);
}

namespace {

// Which of n (at most 64) particles at X, Y of radii Rad may touch, push or
// stick to a particle at (x, y) of radius r: nothing happens beyond the
// touch range (1.7 R) or the sticky range (R + 3), R the sum of the radii,
// so pairs clearly farther are dropped before the square root. Bit k stands
// for particle k; idle: the particle is inactive, and so drops the inactive
// ones (all bits set in I). d2s gets the squared distances (four more). The
// arrays run three entries past the last, so four are read at a time; the
// lanes past n are dropped at the end.
inline uint64_t NearOnes(const float* X, const float* Y, const float* Rad, const int32_t* I, uint32_t n, float x,
                         float y, float r, bool idle, float* d2s) {
    uint64_t near = 0;
#ifdef __SSE2__
    const __m128 px = _mm_set1_ps(x), py = _mm_set1_ps(y), pr = _mm_set1_ps(r);
    const __m128 touch = _mm_set1_ps(1.7f), stick = _mm_set1_ps(3.0f), zero = _mm_setzero_ps();
    const __m128 slack = _mm_set1_ps(1.001f), room = _mm_set1_ps(0.001f);
    for (uint32_t k = 0; k < n; k += 4) {
        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(X + k), px);
        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(Y + k), py);
        const __m128 R = _mm_add_ps(pr, _mm_loadu_ps(Rad + k));
        const __m128 reach = _mm_max_ps(_mm_mul_ps(touch, R), _mm_add_ps(R, stick));
        const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        _mm_storeu_ps(d2s + k, d2);
        __m128 in = _mm_and_ps(_mm_cmpge_ps(reach, zero),
                               _mm_cmple_ps(d2, _mm_add_ps(_mm_mul_ps(_mm_mul_ps(reach, reach), slack), room)));
        if (idle) in = _mm_andnot_ps(_mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(I + k))), in);
        near |= static_cast<uint64_t>(_mm_movemask_ps(in)) << k;
    }
#else
    for (uint32_t k = 0; k < n; ++k) {
        const float dx = X[k] - x, dy = Y[k] - y, R = r + Rad[k];
        const float reach = std::max(1.7f * R, R + 3.0f);
        d2s[k] = dx * dx + dy * dy;
        const bool in = (reach >= 0) & (d2s[k] <= reach * reach * 1.001f + 0.001f) & !(idle & (I[k] != 0));
        near |= static_cast<uint64_t>(in) << k;
    }
#endif
    return n < 64 ? near & ((uint64_t(1) << n) - 1) : near;
}

}  // namespace

template <bool Shared>
void TPhysEngine::CollideGroups(uint32_t i, uint32_t j) {
    const TPhysGroupPtr& s1 = groups_[i];
    const TPhysGroupPtr& s2 = groups_[j];
    TPhysEngine_Group& g1 = *s1;
    TPhysEngine_Group& g2 = *s2;
    const TReachBox& box1 = reach_[i];
    const TReachBox& box2 = reach_[j];
    // Circles that overlap often hold no particles within reach of each
    // other (a pile's neighbours diagonally, a body's empty corners).
    if (Beyond(box1.maxx, box2.minx) || Beyond(box2.maxx, box1.minx) || Beyond(box1.maxy, box2.miny) ||
        Beyond(box2.maxy, box1.miny))
        return;
    bool touched = false;
    // Not resized during the collisions.
    float* const X = contactX_.data();
    float* const Y = contactY_.data();
    const TContactEnd* const E = contacts_.data();
    const float* const Rad = contactRadius_.data();
    const int32_t* const Idle = contactIdle_.data();
    // What p1 (entry a, its row begun at p1x, p1y) and entry b of g2 do to
    // each other, once they lie within reach; d2: their squared distance.
    // True when they pushed each other.
    auto meet = [&](uint32_t a, uint32_t b, float p1x, float p1y, float d2) {
        const float R = E[a].radius + E[b].radius;
        const float d = std::sqrt(d2);
        if (d > 0 && d < 1.7f * R) {
            touched = true;
            ++touchingPairs_;
        }
        if (d > 0 && d < R) {
            if (g1.class_ != 0 && g2.class_ != 0 && (g1.fall != 0 || g2.fall != 0) && g1.Released != 0 &&
                g2.Released != 0) {
                g1.fall = 0;
                g2.fall = 0;
            }
            ContactPush(a, b, X[b] - p1x, Y[b] - p1y, d);
            GrowReach(i, a);
            GrowReach(j, b);
            return true;
        }
        if (d > 0 && std::fabs(d - R) <= 3 && E[a].sticky != 0 && E[b].sticky != 0 &&
            stickyMade_ < touchingPairs_ && stickyMade_ < stickyRoom_ && MayStick(*contactWho_[a], *contactWho_[b])) {
            MakeStickyLink(s1, *contactWho_[a], *contactWho_[b], X[b] - X[a], Y[b] - Y[a]);
            ++stickyMade_;
        }
        return false;
    };
    const uint32_t first2 = contactFirst_[j], end2 = contactFirst_[j + 1];
    const uint32_t first1 = contactFirst_[i], end1 = contactFirst_[i + 1];
    if (!Shared && end1 - first1 <= 8 && end2 - first2 <= 8) {
        // Two small bodies (boxes): every row's pairs within reach are
        // found before the first row is met, and found again for the rows
        // after one whose pushes moved g2's particles. No row is passed
        // over by the boxes: testing its pairs finds none within reach.
        const uint32_t n1 = end1 - first1, n2 = end2 - first2;
        float d2[8][8];
        uint8_t near[8];
        auto find = [&](uint32_t r) {
            const uint32_t a = first1 + r;
            near[r] = static_cast<uint8_t>(NearOnes(X + first2, Y + first2, Rad + first2, Idle + first2, n2, X[a],
                                                    Y[a], E[a].radius, E[a].inactive != 0, d2[r]));
        };
        for (uint32_t r = 0; r < n1; ++r) find(r);
        for (uint32_t r = 0; r < n1; ++r) {
            if (near[r] == 0) continue;
            const uint32_t a = first1 + r;
            const float p1x = X[a], p1y = Y[a], pox = E[a].ox, poy = E[a].oy;
            bool pushed = false;
            for (uint32_t ones = near[r]; ones != 0; ones &= ones - 1) {
                const uint32_t c = static_cast<uint32_t>(__builtin_ctz(ones));
                pushed |= meet(a, first2 + c, p1x, p1y, d2[r][c]);
            }
            contacts_[a].ox = pox;
            contacts_[a].oy = poy;
            if (pushed)
                for (uint32_t later = r + 1; later < n1; ++later) find(later);
        }
    } else {
        for (uint32_t k1 = first1; k1 < end1; ++k1) {
            const uint32_t a = Shared ? contactOf_[k1] : k1;
            const float p1x = X[a], p1y = Y[a], pox = E[a].ox, poy = E[a].oy;
            // The row's reach is measured from where p1 starts it; g2's box
            // grows with every push, so it holds g2's particles all the while.
            const float h1 = contactReach_[a];
            if (Beyond(p1x + h1, box2.minx) || Beyond(box2.maxx, p1x - h1) || Beyond(p1y + h1, box2.miny) ||
                Beyond(box2.maxy, p1y - h1))
                continue;
            const bool idle1 = E[a].inactive != 0;
            if (Shared) {
                for (uint32_t k2 = first2; k2 < end2; ++k2) {
                    const uint32_t b = contactOf_[k2];
                    if (idle1 && E[b].inactive != 0) continue;
                    const float dx = X[b] - p1x, dy = Y[b] - p1y;
                    const float R = E[a].radius + E[b].radius;
                    const float reach = std::max(1.7f * R, R + 3.0f);
                    const float d2 = dx * dx + dy * dy;
                    if (reach >= 0 && d2 <= reach * reach * 1.001f + 0.001f) meet(a, b, p1x, p1y, d2);
                }
            } else {
                // A push moves only p1 and the p2 it meets, and the row measures
                // from where p1 started it: which of g2's particles are within
                // reach is known before the first of them is met. They are
                // found a word at a time, then met in chain order.
                for (uint32_t at = first2; at < end2; at += 64) {
                    float d2[68];
                    uint64_t near = NearOnes(X + at, Y + at, Rad + at, Idle + at, std::min(end2 - at, 64u), p1x, p1y,
                                             E[a].radius, idle1, d2);
                    for (; near != 0; near &= near - 1) {
                        const uint32_t k = static_cast<uint32_t>(__builtin_ctzll(near));
                        meet(a, at + k, p1x, p1y, d2[k]);
                    }
                }
            }
            contacts_[a].ox = pox;
            contacts_[a].oy = poy;
        }
    }
    if (!touched) return;
    if (g1.class_ == 100) g1.class_ = 200;
    if (g1.class_ != 0 && g2.class_ != 0) {
        for (TPhysEngine_Group* g : {&g1, &g2})
            if (g->Active != 0 && g->ActiveStartTime == 0) g->ActiveStartTime = gTime;
        g1.CollideList3.AddLast(s2);
        g2.CollideList3.AddLast(s1);
    }
    if (g1.class_ != 0 && g1.class_ == g2.class_ && g1.Released != 0 && g2.Released != 0) {
        g1.CollideList.AddLast(s2);
        g2.CollideList.AddLast(s1);
    }
    if (g1.class_ != 0 && g2.class_ == 9) g1.CollideListBonus.AddLast(s2);
    const int kind = (g2.class_ == 11 && g2.boss_class == 6) ? 3 : (g2.class_ == 8 || g2.class_ == 11) ? 1 : 0;
    if (g1.class_ != 0 && kind != 0) {
        g1.CollideList2.AddLast(s2);
        if (g1.ParaziteOnBoard != 0) {
            if (kind == 3) g1.ParaziteOnBoard = 3;
            if (g1.ParaziteUpdTime != 0) g1.ParaziteOnBoardTime += gTime - g1.ParaziteUpdTime;
            g1.ParaziteUpdTime = gTime;
        } else {
            g1.ParaziteOnBoardTime = 0;
            g1.ParaziteOnBoard = kind == 3 ? 3 : 1;
            g1.ParaziteUpdTime = gTime;
        }
    }
}

template <bool Shared>
void TPhysEngine::CollideWithin(uint32_t i) {
    const uint32_t end = contactFirst_[i + 1];
    float* const X = contactX_.data();
    float* const Y = contactY_.data();
    TContactEnd* const E = contacts_.data();
    for (uint32_t k1 = contactFirst_[i]; k1 < end; ++k1) {
        const uint32_t a = Shared ? contactOf_[k1] : k1;
        const float p1x = X[a], p1y = Y[a], pox = E[a].ox, poy = E[a].oy;
        for (uint32_t k2 = k1 + 1; k2 < end; ++k2) {
            const uint32_t b = Shared ? contactOf_[k2] : k2;
            if (E[a].inactive != 0 && E[b].inactive != 0) continue;
            const float dx = X[b] - p1x, dy = Y[b] - p1y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > 0 && d < E[a].radius + E[b].radius) {
                ContactPush(a, b, dx, dy, d);
                GrowReach(i, a);
                GrowReach(i, b);
            }
        }
        E[a].ox = pox;
        E[a].oy = poy;
    }
}

bool TPhysEngine::GatherContacts() {
    const size_t n = groups_.size();
    contactFirst_.resize(n + 1);
    contactOf_.clear();
    bool shared = false;
    uint32_t members = 0, count = 0;
    // Sized for the listed particles and grown when the chains hold more;
    // three entries more, for reading four at a time past the last one.
    auto room = [&](size_t size) {
        for (auto* v : {&contactX_, &contactY_, &contactRadius_, &contactReach_}) v->resize(size + 3);
        contactIdle_.resize(size + 3);
        contacts_.resize(size);
        contactWho_.resize(size);
    };
    room(std::max<size_t>(particles_.size(), 16));
    reach_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        contactFirst_[i] = members;
        constexpr float inf = std::numeric_limits<float>::infinity();
        reach_[i] = {inf, inf, -inf, -inf};
        for (TPhysEngine_Particle* p = groups_[i]->frstp.get(); p; p = p->nxt.get(), ++members) {
            uint32_t at = p->contact_;
            const bool met = at < count && contactWho_[at] == p;
            if (met && !shared) {
                // A chain runs into another's: from here on each member
                // names its entry.
                shared = true;
                contactOf_.resize(members);
                for (uint32_t k = 0; k < members; ++k) contactOf_[k] = k;
            }
            if (!met) {
                if (count == contacts_.size()) room(2 * count);
                at = p->contact_ = count++;
                contactWho_[at] = p;
                contactX_[at] = p->x;
                contactY_[at] = p->y;
                contactRadius_[at] = p->radius;
                contactReach_[at] = Reach(*p);
                contactIdle_[at] = p->inactive != 0 ? -1 : 0;
                contacts_[at] = {p->x, p->y, p->ox, p->oy, p->radius, p->mass, static_cast<uint8_t>(p->inactive != 0),
                                 static_cast<uint8_t>(p->static_ != 0), static_cast<uint8_t>(p->sticky != 0)};
            }
            if (shared) contactOf_.push_back(at);
            GrowReach(static_cast<uint32_t>(i), at);
        }
    }
    contactFirst_[n] = members;
    room(count);
    return shared;
}

template <bool Shared>
void TPhysEngine::CollideAll() {
    for (uint32_t i = 0; i < groups_.size(); ++i) {
        TPhysEngine_Group& g1 = *groups_[i];
        if (g1.gone_ || g1.docollisions == 0) continue;
        if (g1.selfcollision != 0) CollideWithin<Shared>(i);
        for (uint32_t k = pairStart_[i]; k < pairStart_[i + 1]; ++k) {
            const TPhysGroupPtr& g2 = groups_[pairList_[k]];
            if (g2->gone_ || g2->docollisions != 1) continue;
            CollideGroups<Shared>(i, pairList_[k]);
        }
    }
}

int TPhysEngine::ParticleCollisions() {
    // Sticky links stand at most three to two sticky particles (a settled
    // pile holds fewer): a pile crushed out of shape must not knit itself
    // into an ever denser web, and its links stay fewer than its bodies' own.
    touchingPairs_ = stickyMade_ = 0;
    FlattenParticles();
    size_t stickyParticles = 0;
    for (const TPhysEngine_Particle* p : particles_) stickyParticles += !p->gone_ && p->sticky != 0;
    const size_t stickyLinks = StickyLinksStanding();
    const size_t most = stickyParticles * 3 / 2;
    stickyRoom_ = most > stickyLinks ? most - stickyLinks : 0;
    FlattenGroups();
    BroadPhase();
    const bool shared = GatherContacts();
    if (shared) CollideAll<true>();
    else CollideAll<false>();
    for (size_t k = 0; k < contacts_.size(); ++k) {
        TPhysEngine_Particle& p = *contactWho_[k];
        p.x = contacts_[k].x;
        p.y = contacts_[k].y;
        p.ox = contacts_[k].ox;
        p.oy = contacts_[k].oy;
    }
    // Unless chains ran into each other, the entries now hold every
    // body's particles in chain order, where they stand.
    circlesFromContacts_ = !shared;
    ListNewStickyLinks();
    return 0;
}

size_t TPhysEngine::StickyLinksStanding() const {
    if (ConstraintsInStep()) return stickyListed_;
    // The flat copies do not mirror the list: counted as they stand.
    size_t n = 0;
    for (const TPhysConstraintPtr& c : sticky_) n += !c->gone_;
    return n;
}

int TPhysEngine::UpdateForces() {
    for (auto it = Forces.begin(); it != Forces.end(); ++it) {
        (*it)->Update();
        if ((*it)->death != 0) it.link()->Remove();
    }
    return 0;
}

void TPhysEngine::UpdateCircles() {
    // Right after the collisions of a step, with the bodies as they were,
    // each body's particles are read from the contact entries, side by
    // side, rather than through its chain.
    const bool entries = circlesFromContacts_ && flatGroups_.rev == revGroups_ &&
                         flatGroups_.count == Groups.Count() && contactFirst_.size() == groups_.size() + 1;
    circlesFromContacts_ = false;
    FlattenGroups();
    for (size_t i = 0; i < groups_.size(); ++i) {
        TPhysEngine_Group& g = *groups_[i];
        const TPhysEngine_Particle* p = g.frstp.get();
        if (g.gone_ || !p) continue;
        // Written out for each source: one form shared by both through
        // lambdas made GCC's code for this file's collisions 4 % slower.
        float minx, maxx, miny, maxy;
        if (entries && contactFirst_[i] < contactFirst_[i + 1]) {
            const TContactEnd* e = contacts_.data() + contactFirst_[i];
            const TContactEnd* const end = contacts_.data() + contactFirst_[i + 1];
            minx = e->x - e->radius;
            maxx = e->x + e->radius;
            miny = e->y - e->radius;
            maxy = e->y + e->radius;
            for (++e; e != end; ++e) {
                minx = std::min(minx, e->x - e->radius);
                maxx = std::max(maxx, e->x + e->radius);
                miny = std::min(miny, e->y - e->radius);
                maxy = std::max(maxy, e->y + e->radius);
            }
        } else {
            minx = p->x - p->radius;
            maxx = p->x + p->radius;
            miny = p->y - p->radius;
            maxy = p->y + p->radius;
            for (p = p->nxt.get(); p; p = p->nxt.get()) {
                minx = std::min(minx, p->x - p->radius);
                maxx = std::max(maxx, p->x + p->radius);
                miny = std::min(miny, p->y - p->radius);
                maxy = std::max(maxy, p->y + p->radius);
            }
        }
        g.centerx = PhysTrunc((minx + maxx) * 0.5f);
        g.centery = PhysTrunc((miny + maxy) * 0.5f);
        const float w = maxx - minx, h = maxy - miny;
        g.radius = 0.5f * std::sqrt(w * w + h * h);
        const float below = static_cast<float>(g.centery) - miny;
        if (below > g.radius) g.radius = below;
    }
}

// ---- The swept move ----

void TPhysEngine::SweptMove(TPhysEngine_Particle& p, float dx, float dy) { SweptMove(p, p, dx, dy); }

template <class At>
void TPhysEngine::SweptMove(At& at, TPhysEngine_Particle& p, float dx, float dy) {
    const float L = std::sqrt(dx * dx + dy * dy);
    if (!(L > 0)) return;
    const float r = at.radius;
    // Sub-steps are one radius long. A particle without a radius (a box
    // scaled to nothing) steps one unit at a time instead of dividing by 0.
    const float stepLength = r > 0 ? r : 1.0f;
    // Most moves take one sub-step: the whole move, with no rounding to do.
    const float q = L / stepLength;
    const bool one = q > 0 && q <= 1;
    const float nf = one ? 1.0f : std::ceil(q);
    const float sx = one ? dx : dx / nf, sy = one ? dy : dy / nf;
    if (L > 15) {
        if (TPhysGroupPtr g = p.grp.lock()) g->fall = 1;
    }
    // A long move is cut to 50 sub-steps of the uncut length, so it falls
    // short instead of tunnelling; the claw's throws rely on the cap. A count
    // that is not a number (an infinite move over an infinite radius, from a
    // damaged world file) takes no step.
    const int n = nf > 50 ? 50 : (nf >= 1 ? static_cast<int>(nf) : 0);
    if (flatStatics_.rev != revStatics_ || flatStatics_.count != Statics.Count()) FlattenStatics();
    const bool useGrid = stepping_ && grid_.on && grid_.rev == revStatics_ && r <= grid_.reach;
    // A path clear of every static's box needs no test on the way.
    const bool clear = !useGrid && n > 1 && PathClear(at.x, at.y, r, n, sx, sy);
    for (int i = 0; i < n; ++i) {
        at.x += sx;
        at.y += sy;
        if (clear) continue;
        if (!useGrid) {
            for (TPhysEngine_Static* s : statics_) HitStatic(at, p, *s, n, sx, sy);
            continue;
        }
        // The cell's statics in list order; a push may carry the particle
        // into another cell, whose statics after the one that pushed follow.
        const uint32_t *cell, *last;
        GridCell(at.x, at.y, cell, last);
        uint32_t next = 0;
        for (;;) {
            while (cell != last && *cell < next) ++cell;
            if (cell == last) break;
            const uint32_t k = *cell++;
            next = k + 1;
            if (HitStatic(at, p, *statics_[k], n, sx, sy)) GridCell(at.x, at.y, cell, last);
        }
    }
}

bool TPhysEngine::PathClear(float x, float y, float r, int n, float sx, float sy) const {
    // The sub-steps land on sums of sx and sy, rounded at every step: the
    // margin covers the rounding of n of them many times over.
    const float ex = static_cast<float>(n) * sx, ey = static_cast<float>(n) * sy;
    const float margin = 1e-3f + 1e-6f * static_cast<float>(n) *
                                     (std::fabs(x) + std::fabs(y) + std::fabs(ex) + std::fabs(ey) + 1.0f);
    const float lox = std::min(x, x + ex) - margin, hix = std::max(x, x + ex) + margin;
    const float loy = std::min(y, y + ey) - margin, hiy = std::max(y, y + ey) + margin;
    // A bound that is not a number clears nothing: the move is tested step by step.
    if (!(lox <= hix && loy <= hiy)) return false;
    for (const TPhysEngine_Static* s : statics_)
        if (!(hix <= s->minx - r || lox >= s->maxx + r || hiy <= s->miny - r || loy >= s->maxy + r)) return false;
    return true;
}

template <class At>
bool TPhysEngine::HitStatic(At& at, TPhysEngine_Particle& p, TPhysEngine_Static& s, int n, float sx, float sy) {
    const float r = at.radius;
    if (!(s.minx - r < at.x && at.x < s.maxx + r && s.miny - r < at.y && at.y < s.maxy + r)) return false;
    const float ex = s.x2 - s.x1, ey = s.y2 - s.y1;
    const float t = (at.x - s.x1) * ex + (at.y - s.y1) * ey;
    const float len2 = ex * ex + ey * ey;
    float cx, cy;
    if (t <= 0) {
        cx = s.x1;
        cy = s.y1;
    } else if (t >= len2) {
        cx = s.x2;
        cy = s.y2;
    } else {
        cx = s.x1 + ex * t / len2;
        cy = s.y1 + ey * t / len2;
    }
    const float ddx = cx - at.x, ddy = cy - at.y;
    const float d = std::sqrt(ddx * ddx + ddy * ddy);
    const float R = r + s.radius;
    if (!(d < R)) return false;
    at.ox = at.x;
    at.oy = at.y;
    if (d > 0) {
        const float k = (d - R) / d;
        if (k < -2 && s.path != 0) s.blocked = 1;
        at.x += ddx * k;
        at.y += ddy * k;
    } else {
        // The centre lies on the segment itself: no direction to
        // push along, so leave across the segment on the side the
        // particle came from (upwards when it slid along it).
        if (s.path != 0) s.blocked = 1;
        float nx = 0, ny = -1;
        const float elen = std::sqrt(len2);
        if (elen > 0) {
            nx = -ey / elen;
            ny = ex / elen;
            const float back = -(nx * sx + ny * sy);
            if (back < 0 || (back == 0 && ny > 0)) {
                nx = -nx;
                ny = -ny;
            }
        } else if (const float sl = std::sqrt(sx * sx + sy * sy); sl > 0) {
            nx = -sx / sl;
            ny = -sy / sl;
        }
        at.x = cx + nx * R;
        at.y = cy + ny * R;
    }
    p.col_occured = 1;
    if (p.dusty != 0 && n > 1 && DustHook) DustHook(PhysTrunc(at.x), PhysTrunc(at.y), 0);
    p.col_friction = (p.col_friction + s.friction) * 0.5f;
    if (s.Parazite != 0) {
        TPhysGroupPtr g = p.grp.lock();
        if (g && g->class_ != 0) {
            if (g->ParaziteOnBoard != 0) g->ParaziteOnBoardTime += gTime - g->ParaziteUpdTime;
            else g->ParaziteOnBoardTime = 0;
            g->ParaziteUpdTime = gTime;
            g->ParaziteOnBoard = 2;
        }
    }
    return true;
}

void TPhysEngine::PrepareStaticGrid() {
    FlattenStatics();
    FlattenParticles();
    TStaticGrid& g = grid_;
    g.on = false;
    const size_t ns = statics_.size();
    if (ns == 0 || ns < StaticGridFrom || ns > std::numeric_limits<uint32_t>::max()) return;
    float reach = 0;
    for (const TPhysEngine_Particle* p : particles_)
        if (!p->gone_ && p->radius > reach) reach = p->radius;
    if (!std::isfinite(reach)) return;
    bool same = g.rev == revStatics_ && reach <= g.reach && g.boxes.size() == 4 * ns;
    for (size_t k = 0; same && k < ns; ++k) {
        const TPhysEngine_Static& s = *statics_[k];
        const float* b = &g.boxes[4 * k];
        same = b[0] == s.minx && b[1] == s.maxx && b[2] == s.miny && b[3] == s.maxy;
    }
    if (same) {
        g.on = true;
        return;
    }
    g.rev = revStatics_;
    g.reach = reach;
    g.boxes.resize(4 * ns);
    float lox = std::numeric_limits<float>::infinity(), loy = lox, hix = -lox, hiy = -lox;
    for (size_t k = 0; k < ns; ++k) {
        const TPhysEngine_Static& s = *statics_[k];
        float* b = &g.boxes[4 * k];
        b[0] = s.minx;
        b[1] = s.maxx;
        b[2] = s.miny;
        b[3] = s.maxy;
        lox = std::min(lox, s.minx - reach);
        hix = std::max(hix, s.maxx + reach);
        loy = std::min(loy, s.miny - reach);
        hiy = std::max(hiy, s.maxy + reach);
    }
    // A box that is not a number, or one reaching out of any sensible
    // range, leaves the swept moves to test every static.
    constexpr float kFar = 1e7f;
    if (!(lox > -kFar && hix < kFar && loy > -kFar && hiy < kFar)) {
        g.boxes.clear();
        return;
    }
    // Cells about two particles wide, fewer than 4,096 of them.
    float cell = std::max(32.0f, 2 * reach);
    while ((std::floor((hix - lox) / cell) + 1) * (std::floor((hiy - loy) / cell) + 1) > 4096) cell *= 2;
    g.x0 = lox;
    g.y0 = loy;
    g.inv = 1 / cell;
    g.w = static_cast<int>((hix - lox) * g.inv) + 1;
    g.h = static_cast<int>((hiy - loy) * g.inv) + 1;
    // Each static's widened box in cells; the same rounding as GridCell,
    // so a point inside the box falls in one of them.
    auto cells = [&](const float* b, int& cx0, int& cx1, int& cy0, int& cy1) {
        cx0 = static_cast<int>((b[0] - reach - g.x0) * g.inv);
        cx1 = std::min(g.w - 1, static_cast<int>((b[1] + reach - g.x0) * g.inv));
        cy0 = static_cast<int>((b[2] - reach - g.y0) * g.inv);
        cy1 = std::min(g.h - 1, static_cast<int>((b[3] + reach - g.y0) * g.inv));
    };
    g.start.assign(static_cast<size_t>(g.w) * static_cast<size_t>(g.h) + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            for (size_t c = 1; c < g.start.size(); ++c) g.start[c] += g.start[c - 1];
            g.items.resize(g.start.back());
        }
        for (size_t k = 0; k < ns; ++k) {
            int cx0, cx1, cy0, cy1;
            cells(&g.boxes[4 * k], cx0, cx1, cy0, cy1);
            for (int cy = cy0; cy <= cy1; ++cy)
                for (int cx = cx0; cx <= cx1; ++cx) {
                    const size_t c = static_cast<size_t>(cy) * static_cast<size_t>(g.w) + static_cast<size_t>(cx);
                    if (pass == 0) ++g.start[c + 1];
                    else g.items[g.start[c]++] = static_cast<uint32_t>(k);
                }
        }
    }
    // The fill moved each cell's start to its end: shift back.
    for (size_t c = g.start.size() - 1; c > 0; --c) g.start[c] = g.start[c - 1];
    g.start[0] = 0;
    g.on = true;
}

void TPhysEngine::GridCell(float x, float y, const uint32_t*& first, const uint32_t*& last) const {
    const float fx = (x - grid_.x0) * grid_.inv, fy = (y - grid_.y0) * grid_.inv;
    first = last = nullptr;
    if (!(fx >= 0 && fx < static_cast<float>(grid_.w) && fy >= 0 && fy < static_cast<float>(grid_.h))) return;
    const size_t c = static_cast<size_t>(static_cast<int>(fy)) * static_cast<size_t>(grid_.w) +
                     static_cast<size_t>(static_cast<int>(fx));
    first = grid_.items.data() + grid_.start[c];
    last = grid_.items.data() + grid_.start[c + 1];
}
