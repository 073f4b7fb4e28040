/*
 * Builds two repeatable crowds of boxes, one made straight in a physics engine and one written out
 * as level text. For the pile, the floor and walls go in first, then the boxes row by row, each
 * made by the game's builder and shifted into place. The busy level touches no engine: its XML
 * goes to the level folder as pack members, and the game builds the boxes when it loads the pack.
 */
#include "driver/scenes.h"

#include <cstdio>

#include "puzzle/blocks/block.h"

TPhysGroupPtr AddGameBox(TPhysEngine& engine, float cx, float cy) {
    TPhysGroupPtr g = TBlock::CreateBlockGroupIn(&engine);
    if (!g) return nullptr;
    MarkBoxParticles(*g);
    // The builder puts the box where the claw takes it; it moves to (cx, cy)
    // without a velocity.
    const TPhysParticlePtr centre = TPhysEngine_Particle::Find(g, "center");
    // Taken before the loop, which moves the centre too. One shift for the whole group keeps the
    // box's shape.
    const float dx = cx - centre->x, dy = cy - centre->y;
    for (TPhysEngine_Particle* p = g->frstp.get(); p; p = p->nxt.get()) {
        p->x = p->ox = p->x + dx;
        p->y = p->oy = p->y + dy;
    }
    return g;
}

// The division drops a part row, which then takes one of the two spare rows: 200 and 205 boxes in
// 20 columns both give 120 * 12 = 1440.
float WallHeight(const TBoxPileLayout& l) { return l.spacing * static_cast<float>(l.boxes / l.columns + 2); }

void BuildBoxPile(TPhysEngine& e, const TBoxPileLayout& l) {
    const float wall = 8;
    const float height = WallHeight(l);
    TPhysEngine_Static::Create(l.left, l.floorY, l.right, l.floorY, 1.0f, wall, 1, &e);
    TPhysEngine_Static::Create(l.left, l.floorY - height, l.left, l.floorY, 1.0f, wall, 1, &e);
    TPhysEngine_Static::Create(l.right, l.floorY - height, l.right, l.floorY, 1.0f, wall, 1, &e);
    const float half = kGameBoxSide / 2;
    const float inner = l.right - l.left - 2 * wall;
    // Centres the rows between the walls' inner faces. By default inner is 2584 and the columns
    // take 2400, so the first centre is at 0 + 8 + 92 + 60 = 160.
    const float x0 = l.left + wall + (inner - l.spacing * static_cast<float>(l.columns)) / 2 + l.spacing / 2;
    for (int i = 0; i < l.boxes; ++i) {
        const int row = i / l.columns, col = i % l.columns;
        const float shift = (row % 2) ? half * 0.2f : 0.0f;
        // y grows downwards. The bottom row starts 4 units clear of the floor, by default at 2000
        // - 8 - 48 - 4 = 1940.
        AddGameBox(e, x0 + l.spacing * static_cast<float>(col) + shift,
                   l.floorY - wall - half - 4 - l.spacing * static_cast<float>(row));
    }
}

std::vector<TLevelFolder::TMember> BusyLevelMembers() {
    std::vector<TLevelFolder::TMember> m;
    m.push_back({".xml",
                 "<level>\n<params num=\"2\" stage=\"7\" time=\"900000\" gentime=\"0\" parazite=\"0\" gametype=\"1\" "
                 "blocks=\"0\" water=\"1\" waterlevel=\"470\" tileset=\"desert\"/>\n"});
    m.push_back({"_world.xml",
                 "<world gravity=\"100\" iterations=\"3\" timestep=\"0.05\">\n"
                 "<static x1=\"0\" y1=\"585\" x2=\"800\" y2=\"585\" radius=\"8\" friction=\"1\"/>\n"
                 "<static x1=\"14\" y1=\"100\" x2=\"14\" y2=\"585\" radius=\"8\" friction=\"1\"/>\n"
                 "<static x1=\"786\" y1=\"100\" x2=\"786\" y2=\"585\" radius=\"8\" friction=\"1\"/>\n"
                 "</world>\n"});
    // At this scale a box is 96 * 0.4 = 38.4 wide, so the spacing leaves a gap of 1.1.
    const float scale = 0.4f, half = 32 * scale, spacing = 39.5f;
    std::string blocks = "<blocks>\n";
    char line[160];
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 19; ++col) {
            const float cx = 42 + spacing * static_cast<float>(col);
            const float cy = 557 - spacing * static_cast<float>(row);
            // A step sideways changes the sum by 1, a step up by 2 and a diagonal by 1 or 3, never
            // by a multiple of 5. Row 1, column 4 gets 2, its right neighbour 3 and the box above
            // 4.
            const int colour = 1 + (col + 2 * row) % 5;
            std::snprintf(line, sizeof line,
                          "<block class=\"%d\" bonus_class=\"0\" boss_class=\"0\" money=\"5\" scale=\"%.2f\" "
                          "trolley=\"0\">\n",
                          colour, scale);
            blocks += line;
            const struct {
                const char* tag;
                float dx, dy;
            } corners[] = {{"UpRight", half, -half}, {"UpLeft", -half, -half}, {"DownRight", half, half},
                           {"DownLeft", -half, half}, {"Center", 0, 0}};
            for (const auto& c : corners) {
                std::snprintf(line, sizeof line, "<%s x=\"%.1f\" y=\"%.1f\" static=\"0\"/>\n", c.tag, cx + c.dx,
                              cy + c.dy);
                blocks += line;
            }
            blocks += "</block>\n";
        }
    m.push_back({"_blocks.xml", blocks + "</blocks>\n"});
    return m;
}

int AddBusyLevel(TLevelFolder& folder) {
    const auto members = BusyLevelMembers();
    return folder.AddLevel(1, members) && folder.AddLevel(2, members) ? 2 : 0;
}
