// Half-size box bodies (four sticky corners and a big centre particle held by
// ten stiff links, lengths measured at their size) dropped into a walled
// floor, for the physics step's rest test. The shared box pile
// (driver/scenes.h) is built by the game's own box builder at the game's
// size; boxes that large do not come to rest within this test's measure
// (1 unit of overlap, 0.5 of travel) in this engine, so this test keeps its
// small bodies.
#pragma once

#include <cmath>

#include "puzzle/physics/phys_engine.h"

// One box centred on (cx, cy), 96 units wide before scaling.
inline TPhysGroupPtr AddBoxBody(TPhysEngine& e, float cx, float cy, float scale = 1.0f) {
    TPhysGroupPtr g = TPhysEngine_Group::Create(&e);
    g->Rename("box");
    struct Corner {
        const char* name;
        float dx, dy, mass, radius;
    };
    const Corner corners[] = {{"particle", -32, -32, 1.0f, 16},   {"particle(2)", 32, -32, 1.0f, 16},
                              {"particle(3)", -32, 32, 1.0f, 16}, {"align", 32, 32, 0.8f, 16},
                              {"center", 0, 0, 1.0f, 48}};
    TPhysParticlePtr p[5];
    for (int i = 0; i < 5; ++i) {
        p[i] = TPhysEngine_Particle::Create(g, cx + corners[i].dx * scale, cy + corners[i].dy * scale, &e);
        p[i]->name = corners[i].name;
        p[i]->mass = corners[i].mass;
        p[i]->friction = 0.5f;
        p[i]->radius = corners[i].radius;
        p[i]->sticky = 1;
        p[i]->dusty = i < 4 ? 1 : 0;
    }
    const int links[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    for (const auto& l : links) TPhysEngine_Constraint::Create(g, p[l[0]], p[l[1]], &e);
    // Lengths were measured at the scaled size: scale the radii only.
    for (auto& q : p) q->radius *= scale;
    return g;
}

struct TSmallPileLayout {
    int boxes = 200;
    int columns = 20;
    float scale = 0.5f;   // 48-unit boxes
    float floorY = 1000;  // the floor's line
    float left = 0, right = 1300;
    float spacing = 60;
};

// A floor and two walls around [left, right], and the boxes in rows above
// the floor (every other row shifted by a tenth of a box), at rest.
inline void BuildSmallBoxPile(TPhysEngine& e, const TSmallPileLayout& l = TSmallPileLayout()) {
    const float wall = 8;
    const float height = l.spacing * static_cast<float>(l.boxes / l.columns + 2);
    TPhysEngine_Static::Create(l.left, l.floorY, l.right, l.floorY, 1.0f, wall, 1, &e);
    TPhysEngine_Static::Create(l.left, l.floorY - height, l.left, l.floorY, 1.0f, wall, 1, &e);
    TPhysEngine_Static::Create(l.right, l.floorY - height, l.right, l.floorY, 1.0f, wall, 1, &e);
    const float half = 48 * l.scale;
    const float inner = l.right - l.left - 2 * wall;
    const float x0 = l.left + wall + (inner - l.spacing * static_cast<float>(l.columns)) / 2 + l.spacing / 2;
    for (int i = 0; i < l.boxes; ++i) {
        const int row = i / l.columns, col = i % l.columns;
        const float shift = (row % 2) ? half * 0.2f : 0.0f;
        AddBoxBody(e, x0 + l.spacing * static_cast<float>(col) + shift,
                   l.floorY - wall - half - 4 - l.spacing * static_cast<float>(row), l.scale);
    }
}
