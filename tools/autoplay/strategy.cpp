/*
 * Picks the drop for the held box by trying them all: ChooseDrop sweeps the claw's range in steps
 * of 4, asks LandingY where the box would rest, adds up the same-coloured groups it would touch
 * there and keeps the best-valued pair of position and colour. TGroups is built once per call from
 * the field as it stands, so the sweep only looks up roots. TouchedSpecials and TargetsHit count
 * only for drops that complete a group. y grows downwards throughout, so a smaller y is higher up.
 * Nothing is kept here between calls; an earlier choice comes back in through planX.
 */
#include "autoplay/strategy.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "puzzle/blocks/block.h"

namespace {

// Touching with some slack: the contact test of the engine works on the
// corner circles, and tilted boxes reach further than their half side.
constexpr float kTouchSlack = 1.3f;
// What the game calls a group.
constexpr int kGroupSize = 3;
// The radius of an explosion.
constexpr float kBlastRadius = 120;

// Relies on the colour kinds forming one unbroken range of the enum; a kind inserted between RED
// and SKY would be grouped and cleared as a colour.
bool IsColour(int kind) { return kind >= TBlock::RED && kind <= TBlock::SKY; }

float Dist(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

// Union-find over the same-coloured contacts of the field.
struct TGroups {
    // size holds a group's count only at its root; Join leaves the old count behind in the root it
    // absorbs, so read it through Find.
    std::vector<int> parent, size;
    explicit TGroups(const std::vector<TFieldBox>& boxes) : parent(boxes.size()), size(boxes.size(), 1) {
        std::iota(parent.begin(), parent.end(), 0);
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!IsColour(boxes[i].kind)) continue;
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[j].kind == boxes[i].kind && Touching(boxes[i], boxes[j])) Join(int(i), int(j));
        }
    }
    // Points each box it passes straight at the root, so even a lookup writes to parent and needs
    // a non-const TGroups.
    int Find(int i) { return parent[i] == i ? i : parent[i] = Find(parent[i]); }
    void Join(int a, int b) {
        a = Find(a), b = Find(b);
        if (a == b) return;
        // Hanging the smaller tree under the larger keeps the chains short, and with them the
        // recursion in Find.
        if (size[a] < size[b]) std::swap(a, b);
        parent[b] = a;
        size[a] += size[b];
    }
};

// What a cleared group takes along: the special boxes touching any member.
float TouchedSpecials(const TFieldView& view, const std::vector<int>& members, const TFieldBox& dropped) {
    const auto& boxes = view.boxes;
    // Shared by all the visits, so a special touching several cleared boxes is counted once.
    std::vector<char> seen(boxes.size(), 0);
    float value = 0;
    auto visit = [&](const TFieldBox& m) {
        for (size_t k = 0; k < boxes.size(); ++k) {
            const TFieldBox& s = boxes[k];
            if (seen[k] || IsColour(s.kind) || !Touching(m, s)) continue;
            seen[k] = 1;
            if (s.high) value += 150;
            if (s.kind == TBlock::PARAZITE) {
                value += 60;
            } else if (s.kind == TBlock::BOSS) {
                value += 90;
            } else if (s.kind == TBlock::BONUS) {
                switch (s.bonus) {
                case TBlock::EXPLOSION: {
                    // Worth most among armour and bosses.
                    float hits = 0;
                    for (const TFieldBox& o : boxes) {
                        if (Dist(o.x, o.y, s.x, s.y) > kBlastRadius) continue;
                        // A plain box in range adds 2, one with armor 2 adds 14, an unarmoured
                        // boss 62. The bonus box lies at distance 0 from itself and is counted
                        // too.
                        hits += 2 + 6 * float(o.armor) + (o.kind == TBlock::BOSS ? 60 : 0) +
                                (o.kind == TBlock::PARAZITE ? 10 : 0);
                    }
                    value += 10 + hits;
                    break;
                }
                case TBlock::PARABOMB: {
                    float n = 0;
                    for (const TFieldBox& o : boxes)
                        if (o.kind == TBlock::PARAZITE || o.kind == TBlock::BOSS) n += 1;
                    value += 10 + 20 * n;
                    break;
                }
                default: value += 20; break;  // chests, ice, resize, freeze, ray
                }
            }
        }
    };
    visit(dropped);
    for (int i : members) visit(boxes[i]);
    return value;
}

// Bricks and obstacles near the cleared boxes.
float TargetsHit(const TFieldView& view, const std::vector<int>& members, const TFieldBox& dropped) {
    float value = 0;
    // Counted per cleared box, without a seen list: a target of weight 1 near three of them adds
    // 18.
    auto near = [&](const TFieldBox& m) {
        for (const TFieldTarget& t : view.targets)
            if (Dist(m.x, m.y, t.x, t.y) < 70) value += 6 * t.weight;
    };
    near(dropped);
    for (int i : members) near(view.boxes[i]);
    return value;
}

}  // namespace

bool Touching(const TFieldBox& p, const TFieldBox& q) {
    // Two boxes with the default half side of 17.6 touch when their centres are less than 35.2 *
    // 1.3 = 45.76 apart.
    return Dist(p.x, p.y, q.x, q.y) < (p.r + q.r) * kTouchSlack;
}

float LandingY(const TFieldView& view, float x, float r, bool* onInfested) {
    // The floor when nothing lies under x: a box of half side 17.6 then rests at 622.4.
    float surface = 640;
    bool infested = false;
    for (const TFieldBox& b : view.boxes) {
        // A sideways overlap of 3 or less does not catch the falling box; two default boxes must
        // be less than 32.2 apart in x.
        if (std::fabs(b.x - x) >= r + b.r - 3) continue;
        if (b.y <= view.holdY) continue;
        surface = std::min(surface, b.y - b.r);
    }
    for (const TFieldSegment& s : view.segments) {
        const float lo = std::min(s.x1, s.x2), hi = std::max(s.x1, s.x2);
        // Skipping near-vertical segments also keeps the division by x2 - x1 below away from zero.
        // A box may hang over either end by half its half side.
        if (hi - lo < 1 || x < lo - r * 0.5f || x > hi + r * 0.5f) continue;
        // Past an end the end's own height counts. From (100, 300) to (200, 400) with radius 5, x
        // = 150 gives t = 0.5 and y = 345.
        const float t = std::clamp((x - s.x1) / (s.x2 - s.x1), 0.0f, 1.0f);
        const float y = s.y1 + t * (s.y2 - s.y1) - s.radius;
        if (y <= view.holdY + r || y >= surface) continue;
        surface = y;
        infested = s.infested;
    }
    for (const TFieldBox& b : view.boxes)
        if (std::fabs(b.x - x) < r + b.r - 3 && b.y > view.holdY && b.y - b.r <= surface) infested = false;
    if (onInfested) *onInfested = infested;
    return surface - r;
}

TDropChoice ChooseDrop(const TFieldView& view, int a, int b) {
    const auto& boxes = view.boxes;
    TGroups groups(boxes);
    TDropChoice best;
    best.value = -1e9f;
    // A 0 is skipped in the loop, so equal colours or b = 0 cost one pass per position.
    const int kinds[2] = {a, b != a ? b : 0};
    for (float x = view.minX + 10; x <= view.maxX - 10; x += 4) {
        bool infested = false;
        const float land = LandingY(view, x, view.boxR, &infested);
        TFieldBox dropped;
        dropped.x = x;
        dropped.y = land;
        dropped.r = view.boxR;
        for (int kind : kinds) {
            if (kind == 0) continue;
            dropped.kind = kind;
            // The groups it joins.
            std::vector<int> roots;
            int size = 1;
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (boxes[i].kind != kind || !Touching(dropped, boxes[i])) continue;
                const int root = groups.Find(int(i));
                // Two touched boxes may share a group, whose size must count once: touching both
                // boxes of a pair makes 1 + 2 = 3, not 5.
                if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
                roots.push_back(root);
                size += groups.size[root];
            }
            float value = 0;
            if (size >= kGroupSize) {
                std::vector<int> members;
                int armour = 0;
                for (size_t i = 0; i < boxes.size(); ++i)
                    if (std::find(roots.begin(), roots.end(), groups.Find(int(i))) != roots.end()) {
                        members.push_back(int(i));
                        armour += boxes[i].armor > 0 ? 1 : 0;
                        if (boxes[i].high && boxes[i].armor == 0) value += 150;
                    }
                // Three boxes, one of them armoured, give 100 + 36 - 8 = 128 before the extras.
                value += 100 + 12 * float(size) - 8 * float(armour);
                value += TouchedSpecials(view, members, dropped);
                value += TargetsHit(view, members, dropped);
            } else if (size == 2) {
                value = 30;
            } else {
                // Near its own colour at least, never in a crowd of others.
                float nearSame = 0, touchingOther = 0;
                for (const TFieldBox& o : boxes) {
                    const float d = Dist(o.x, o.y, x, land);
                    if (o.kind == kind && d < 90) nearSame += 1;
                    if (o.kind != kind && Touching(dropped, o)) touchingOther += 1;
                }
                // At most 8, so such a drop starts well below the 30 of a pair.
                value = 4 * std::min(nearSame, 2.0f) - touchingOther;
            }
            // Height: resting near the critical line is dangerous, unless the
            // drop clears a group at once.
            const float danger = view.criticalY + 90 - land;
            // With criticalY 220, landing at 260 makes danger 50, which costs 150 without a group
            // and 25 with one.
            if (danger > 0) value -= (size >= kGroupSize ? 0.5f : 3.0f) * danger;
            if (land < view.criticalY + 20 && size < kGroupSize) value -= 400;
            if (infested && size < kGroupSize) value -= 120;
            value += land * 0.02f;
            value -= 0.03f * std::fabs(x - view.clawX);
            // Keeps the claw from wavering between near-equal drops; a negative planX means there
            // is no plan.
            if (view.planX >= 0 && std::fabs(x - view.planX) <= 8) value += 15;
            // Being strict, it leaves ties with the leftmost position and, there, with colour a.
            if (value > best.value) {
                best.value = value;
                best.x = x;
                best.kind = kind;
                best.landY = land;
                best.groupSize = size;
            }
        }
    }
    return best;
}
