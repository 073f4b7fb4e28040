// physics_pile: the cost of one physics step on piles of boxes dropped into a
// walled floor, for our engine and, when it is installed, for Box2D 2.4 on
// the same scene (dynamic boxes of the same size in the same container,
// default iterations, one step per frame). Our engine never sleeps, so the
// ratio is taken against Box2D with sleeping off; Box2D's defaults, which let
// a settled pile sleep, are printed beside it.
//
// Three named scenes:
// - the pile: 200 boxes in 20 columns at the levels' own 3 iterations, both
//   engines stepped side by side in one loop so that the machine's load
//   falls on both alike; its ratio is the last line;
// - the scaling table: 50 to 800 boxes in ten rows, the floor widening;
// - the tall layout: 400 and 800 boxes in 20 columns, 1,000 steps, at 1
//   iteration and at the levels' 3, watching the constraint count (sticky
//   links must not run away) and the particles thrown out of the container
//   (at 1 iteration the 40 rows of 800 boxes land on each other faster than
//   one pass can hold them apart, and the pile bursts).
//
//   physics_pile [steps] [pile|scaling|tall]
//   steps: for the pile (default 2000); a scene name runs that scene alone.
//
// Each scene prints a hash of our engine's end state: an optimisation must
// leave it as it was.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver/scenes.h"

#ifdef LUMO_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class Step>
double TimeOne(Step step) {
    const auto t0 = Clock::now();
    step();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Our pile, its boxes as the game drops them: coloured and released, so the
// contact bookkeeping runs; the box logic empties the lists between frames.
class TOurPile {
public:
    TOurPile(const TBoxPileLayout& layout, int iterations) {
        BuildBoxPile(e_, layout);
        e_.ITERATIONS = static_cast<uint8_t>(iterations);
        int colour = 0;
        for (const auto& g : e_.Groups) {
            g->class_ = 1 + colour++ % 5;
            g->Released = 1;
        }
    }
    double Step() {
        const double ms = TimeOne([&] { e_.Update(); });
        for (const auto& g : e_.Groups) {
            g->CollideList.Clear();
            g->CollideList2.Clear();
            g->CollideList3.Clear();
            g->CollideListBonus.Clear();
        }
        return ms;
    }
    size_t Constraints() const { return e_.Constraints.Count(); }
    // Particles outside the floor and walls (above the walls' tops too).
    size_t Outside(const TBoxPileLayout& l) const {
        const float top = l.floorY - WallHeight(l);
        size_t n = 0;
        for (const auto& p : e_.Particles)
            n += !(p->x >= l.left && p->x <= l.right && p->y <= l.floorY && p->y >= top);
        return n;
    }
    // The particles' mean speed, units a step: a settled pile's is below 0.2.
    double MeanSpeed() const {
        double sum = 0;
        for (const auto& p : e_.Particles) sum += std::hypot(p->x - p->ox, p->y - p->oy);
        return e_.Particles.Count() ? sum / static_cast<double>(e_.Particles.Count()) : 0.0;
    }
    // Every particle's place and previous place, bit for bit (FNV-1a): a
    // change meant to speed the engine up must leave it alone.
    uint64_t StateHash() const {
        uint64_t h = 14695981039346656037ull;
        for (const auto& p : e_.Particles)
            for (float v : {p->x, p->y, p->ox, p->oy}) {
                uint32_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                for (int k = 0; k < 4; ++k) h = (h ^ ((bits >> (8 * k)) & 0xffu)) * 1099511628211ull;
            }
        return h;
    }

private:
    TPhysEngine e_;
};

#ifdef LUMO_HAVE_BOX2D
// The same container and boxes in metres: one box edge (96 units) is 1 m, y up.
class TBox2DPile {
public:
    TBox2DPile(const TBoxPileLayout& layout, bool allowSleep) : world_(b2Vec2(0, -10)) {
        world_.SetAllowSleeping(allowSleep);
        const float unit = kGameBoxSide;
        auto mx = [&](float x) { return x / unit; };
        auto my = [&](float y) { return (layout.floorY - y) / unit; };
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        const float wall = 8 / unit;
        const float height = layout.spacing * static_cast<float>(layout.boxes / layout.columns + 2) / unit;
        b2PolygonShape shape;
        const float width = mx(layout.right) - mx(layout.left);
        shape.SetAsBox(width / 2 + wall, wall, b2Vec2(mx(layout.left) + width / 2, 0), 0);
        ground->CreateFixture(&shape, 0);
        shape.SetAsBox(wall, height / 2, b2Vec2(mx(layout.left), height / 2), 0);
        ground->CreateFixture(&shape, 0);
        shape.SetAsBox(wall, height / 2, b2Vec2(mx(layout.right), height / 2), 0);
        ground->CreateFixture(&shape, 0);

        TPhysEngine placement;  // the same starting places as our pile
        BuildBoxPile(placement, layout);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (const auto& g : placement.Groups) {
            auto c = TPhysEngine_Particle::Find(g, "center");
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(mx(c->x), my(c->y));
            b2Body* body = world_.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1;
            fixture.friction = 0.5f;
            body->CreateFixture(&fixture);
        }
    }
    double Step() {
        return TimeOne([&] { world_.Step(1.0f / 60.0f, 8, 3); });
    }

private:
    b2World world_;
};
#endif

// A pile of boxes in rows of `columns`, the floor as wide as the rows need.
TBoxPileLayout Layout(int boxes, int columns) {
    TBoxPileLayout l;
    l.boxes = boxes;
    l.columns = columns;
    l.right = l.left + l.spacing * static_cast<float>(columns) + 200;
    return l;
}

struct TRun {
    double ours = 0, box2d = 0;  // box2d: sleeping off, as our engine
    double box2dSleeping = 0;    // Box2D's defaults: a settled pile sleeps
    size_t constraintsStart = 0, constraintsEnd = 0, constraintsMax = 0;
    size_t outside = 0;  // our particles out of the container at the end
    double speed = 0;    // and their mean speed
    uint64_t hash = 0;  // our engine's state at the end
};

// Both engines on the same layout, one step of each in turn.
TRun SideBySide(const TBoxPileLayout& layout, int iterations, int steps, bool withBox2D) {
    TOurPile ours(layout, iterations);
    TRun run;
    run.constraintsStart = run.constraintsMax = ours.Constraints();
    std::vector<double> a, b, c;
#ifdef LUMO_HAVE_BOX2D
    std::unique_ptr<TBox2DPile> awake, sleeping;
    if (withBox2D) {
        awake = std::make_unique<TBox2DPile>(layout, false);
        sleeping = std::make_unique<TBox2DPile>(layout, true);
    }
#endif
    for (int i = 0; i < steps; ++i) {
        a.push_back(ours.Step());
        run.constraintsMax = std::max(run.constraintsMax, ours.Constraints());
#ifdef LUMO_HAVE_BOX2D
        if (awake) b.push_back(awake->Step());
        if (sleeping) c.push_back(sleeping->Step());
#endif
    }
    (void)withBox2D;
    run.constraintsEnd = ours.Constraints();
    run.hash = ours.StateHash();
    run.outside = ours.Outside(layout);
    run.speed = ours.MeanSpeed();
    run.ours = Median(a);
    run.box2d = Median(b);
    run.box2dSleeping = Median(c);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const std::string only = argc > 2 ? argv[2] : "";
    auto runs = [&](const char* scene) { return only.empty() || only == scene; };
#ifdef LUMO_HAVE_BOX2D
    const bool box2d = true;
#else
    const bool box2d = false;
    std::printf("box2d: not built (install libbox2d-dev and configure again)\n");
#endif

    if (runs("scaling")) {
    std::printf("scaling: ten rows, 3 iterations, 300 steps each (median ms per step)\n");
    std::printf("(box2d: sleeping off, as our engine; box2d-sleep: its defaults)\n");
    std::printf("%6s %10s %10s %8s %12s %14s\n", "boxes", "lumo", "box2d", "ratio", "box2d-sleep", "constraints");
    double first = 0, last = 0;
    uint64_t hashes = 0;  // the runs' end states together
    for (int boxes : {50, 100, 200, 400, 800}) {
        const TRun r = SideBySide(Layout(boxes, boxes / 10), 3, 300, box2d);
        hashes = hashes * 31 + r.hash;
        if (boxes == 50) first = r.ours;
        last = r.ours;
        std::printf("%6d %10.4f %10.4f %8.2f %12.4f %6zu -> %zu\n", boxes, r.ours, r.box2d,
                    r.box2d > 0 ? r.ours / r.box2d : 0.0, r.box2dSleeping, r.constraintsStart, r.constraintsEnd);
    }
    std::printf("lumo grows %.1fx from 50 to 800 boxes\n", first > 0 ? last / first : 0.0);
    std::printf("state hash: %016llx\n", static_cast<unsigned long long>(hashes));
    }

    if (runs("tall")) {
    for (int iterations : {1, 3}) {
        std::printf("tall layout: 20 columns, %d iteration%s, 1000 steps (lumo only)\n", iterations,
                    iterations == 1 ? "" : "s");
        for (int boxes : {400, 800}) {
            const TRun r = SideBySide(Layout(boxes, 20), iterations, 1000, false);
            std::printf(
                "%6d boxes: %.4f ms per step (median), constraints %zu -> %zu "
                "(at most %zu)\n",
                boxes, r.ours, r.constraintsStart, r.constraintsEnd, r.constraintsMax);
            std::printf("       at the end: mean speed %.2f units a step, %zu of %d particles thrown out\n", r.speed,
                        r.outside, boxes * 5);
            std::printf("       state hash: %016llx\n", static_cast<unsigned long long>(r.hash));
        }
    }
    }
    if (!runs("pile")) return 0;

    const TBoxPileLayout layout;
    std::printf("pile of %d boxes, 3 iterations, %d steps, side by side\n", layout.boxes, steps);
    const TRun r = SideBySide(layout, 3, steps, box2d);
    std::printf(
        "lumo engine:         %.4f ms per step (median), constraints %zu "
        "-> %zu\n",
        r.ours, r.constraintsStart, r.constraintsEnd);
    std::printf("state hash:          %016llx\n", static_cast<unsigned long long>(r.hash));
    if (box2d) {
        std::printf("box2d 2.4:           %.4f ms per step (median; sleeping off, as our engine)\n", r.box2d);
        std::printf("box2d 2.4 sleeping:  %.4f ms per step (median; defaults, the settled pile sleeps)\n",
                    r.box2dSleeping);
        std::printf("ratio lumo / box2d sleeping (defaults): %.2f\n",
                    r.box2dSleeping > 0 ? r.ours / r.box2dSleeping : 0.0);
        std::printf("ratio lumo / box2d: %.2f\n", r.box2d > 0 ? r.ours / r.box2d : 0.0);
    }
    return 0;
}
