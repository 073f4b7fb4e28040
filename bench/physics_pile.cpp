// physics_pile: the cost of one physics step on a pile of 200 boxes dropped
// into a walled floor, for our engine and, when it is installed, for Box2D 2.4
// on the same scene (200 dynamic boxes of the same size in the same
// container, default iterations, one step per frame). Prints the median
// milliseconds per step of each and their ratio.
//
//   physics_pile [steps]     (default 2000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Times each step; between runs untimed after each one.
template <class Step, class Between>
std::vector<double> Time(int steps, Step step, Between between) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        between();
    }
    return ms;
}

double RunOurs(int steps, const TBoxPileLayout& layout) {
    TPhysEngine e;
    BuildBoxPile(e, layout);
    // Boxes as the game drops them: coloured and released, so the contact
    // bookkeeping runs; the box logic empties the lists between frames.
    int colour = 0;
    for (const auto& g : e.Groups) {
        g->class_ = 1 + colour++ % 5;
        g->Released = 1;
    }
    std::vector<double> ms = Time(steps, [&] { e.Update(); }, [&] {
        for (const auto& g : e.Groups) {
            g->CollideList.Clear();
            g->CollideList2.Clear();
            g->CollideList3.Clear();
            g->CollideListBonus.Clear();
        }
    });
    return Median(ms);
}

#ifdef LUMO_HAVE_BOX2D
// The same container and boxes in metres: one box edge (96 units) is 1 m, y up.
double RunBox2D(int steps, const TBoxPileLayout& layout, bool allowSleep) {
    const float unit = kGameBoxSide;
    auto mx = [&](float x) { return x / unit; };
    auto my = [&](float y) { return (layout.floorY - y) / unit; };
    b2World world(b2Vec2(0, -10));
    world.SetAllowSleeping(allowSleep);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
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
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        fixture.friction = 0.5f;
        body->CreateFixture(&fixture);
    }
    return Median(Time(steps, [&] { world.Step(1.0f / 60.0f, 8, 3); }, [] {}));
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const TBoxPileLayout layout;
    std::printf("pile of %d boxes, %d steps\n", layout.boxes, steps);
    const double ours = RunOurs(steps, layout);
    std::printf("lumo engine:         %.4f ms per step (median)\n", ours);
#ifdef LUMO_HAVE_BOX2D
    const double box2d = RunBox2D(steps, layout, true);
    const double awake = RunBox2D(steps, layout, false);
    std::printf("box2d 2.4:           %.4f ms per step (median; defaults, sleeping allowed)\n", box2d);
    std::printf("box2d 2.4, no sleep: %.4f ms per step (median)\n", awake);
    std::printf("ratio lumo / box2d:  %.2f (no sleep: %.2f)\n", box2d > 0 ? ours / box2d : 0.0,
                awake > 0 ? ours / awake : 0.0);
#else
    std::printf("box2d: not built (install libbox2d-dev and configure again)\n");
#endif
    return 0;
}
