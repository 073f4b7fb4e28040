/*
 * Builds the tables for two villages: a walk graph kept as text, a list of buildings, and the
 * polygons that say where villagers can stand. AddPlot places three hut grades by a shared door
 * point, while Facility places one building by its top-left corner; both pass the centre through
 * KeepCentreOnScreen. Graph text and building positions are separate data that must be moved
 * together: hut05 has its door at 105, 262 and its nodes 16 and 17 at 105, 266 and 109, 268.
 * DesertLayout and SnowLayout each build their table once and hand out the same object.
 */
#include "villages/layout.h"

#include <algorithm>

namespace {

// Picture sizes of the three grades of a hut plot.
struct THutSizes {
    // Indexed by grade minus one, so both arrays need all three entries in rising grade order.
    int w[3], h[3];
};
// Plots with their base at y 262 use this set; the desert's front row, at y 540, uses the larger
// set below.
constexpr THutSizes kDesertBack = {{100, 115, 135}, {90, 105, 120}};
constexpr THutSizes kDesertFront = {{110, 130, 150}, {100, 115, 135}};
constexpr THutSizes kSnowHuts = {{95, 110, 130}, {85, 100, 120}};

// The construction bar hangs 80 px below a building's centre and its info
// scroll opens 100 px above it: keep the centre between y 100 and 506.
int KeepCentreOnScreen(int y, int cy) { return std::max(100 - y, std::min(cy, 506 - y)); }

// The three huts of one plot (hutN, hutNb, hutNc), each standing on the same
// base point above its door; each later grade replaces the one before.
void AddPlot(std::vector<TLayoutBuilding>& list, const std::string& name, int doorX, int baseY,
             const THutSizes& sizes, const int appear[3], const int cost[3], int centreLift) {
    static const char* suffix[3] = {"", "b", "c"};
    static const char* type[3] = {"hut", "hut2", "hut3"};
    for (int g = 0; g < 3; ++g) {
        TLayoutBuilding b;
        b.name = name + suffix[g];
        b.type = type[g];
        b.w = sizes.w[g];
        b.h = sizes.h[g];
        // The same truncated half is used here and for cx, which puts the centre exactly on the
        // door: width 115 at door 105 gives x 105 - 57 = 48, and 48 + 57 is 105 again.
        b.x = doorX - b.w / 2;
        b.y = baseY - b.h;
        b.cx = b.w / 2;
        // Needs y and h set already. For shut05, base 575 and height 85 give y 490; half the
        // height less a lift of 20 is 22, but 506 - 490 allows only 16, so the centre ends at y
        // 506.
        b.cy = KeepCentreOnScreen(b.y, b.h / 2 - centreLift);
        // Multiplying before dividing keeps the integer result: 95 * 7 / 10 is 66, where 7 / 10
        // alone would be 0.
        b.px = b.w * 7 / 10;
        b.py = 8;
        b.appear = appear[g];
        b.cost = cost[g];
        // Forms a chain: hut05c has parent hut05b, which has parent hut05. The test on g keeps
        // suffix from being read at -1.
        b.parent = g == 0 ? "" : name + suffix[g - 1];
        b.art = TBuildingArt::Hut;
        b.grade = g + 1;
        list.push_back(b);
    }
}

// Parent stays empty and the chimney stays at 0, 0, which means none, so the caller sets px and py
// for a building that has one. Happiness is 2 here, against the default of 1 that huts keep.
TLayoutBuilding Facility(const std::string& name, const std::string& type, int x, int y, int w, int h, int appear,
                         int cost, TBuildingArt art) {
    TLayoutBuilding b;
    b.name = name;
    b.type = type;
    b.x = x;
    b.y = y;
    b.w = w;
    b.h = h;
    b.cx = w / 2;
    b.cy = KeepCentreOnScreen(y, h / 2);
    b.appear = appear;
    b.cost = cost;
    b.art = art;
    b.happiness = 2;
    return b;
}

// ---- The desert: the cave above, the gorge and the mooring to the west.
const char* kDesertGraph = R"(
node 1 255 128 4 1
node 2 255 178 8 1
node 3 205 220 10 1
node 4 310 220 10 1
node 5 255 272 8 1
node 6 150 300 10 1
node 7 70 330 8 1
node 8 30 322 4 1 bridge
node 9 -10 320 4 1 bridge
node 10 -50 318 4 1 bridge
node 11 -80 300 6 1 bridge
node 12 -85 240 6 1 bridge
node 13 -92 172 6 1 bridge
node 14 -130 185 6 1 bridge
node 15 70 384 6 1
node 16 105 266 3 1 hut05_door
node 17 109 268 3 1 hut05b_door
node 18 50 470 4 1
node 19 60 575 6 1
node 20 215 175 10 1
node 21 300 180 8 1
node 22 215 250 8 1
node 23 160 330 10 1
node 24 240 345 10 1
node 25 130 385 8 1
node 26 150 543 3 1 hut03_door
node 27 154 545 3 1 hut03b_door
node 28 240 575 6 1
node 29 330 543 3 1 hut01_door
node 30 334 545 3 1 hut01b_door
node 31 420 575 6 1
node 32 445 555 6 1
node 33 405 380 10 1
node 34 468 530 6 1
node 35 460 470 10 1
node 36 360 320 10 1
node 37 545 375 10 1
node 38 480 445 8 1
node 39 420 266 3 1 hut02_door
node 40 424 268 3 1 hut02b_door
node 41 540 310 10 1
node 42 640 266 3 1 hut04_door
node 43 644 268 3 1 hut04b_door
node 44 730 330 10 1
node 45 870 266 3 1 tavern_door
node 46 900 330 10 1
node 47 730 425 8 1
node 48 731 500 4 1
node 49 700 580 5 1
node 50 600 580 5 1
node 51 820 543 3 1 hut06_door
node 52 824 545 3 1 hut06b_door
node 53 820 578 6 1
node 54 960 470 10 1
node 55 1000 400 8 1
node 56 960 560 8 1
edge 1-2 2-20 2-21 20-3 21-4 3-4 3-22 22-5 4-5 5-6 5-24 5-36
edge 6-16 6-17 6-23 6-7 23-24 23-25 25-15 7-15 7-8 8-9 9-10 10-11
edge 11-12 12-13 13-14 15-18 18-19 19-28 28-26 28-27 28-31 31-29 31-30 31-32
edge 32-34 34-35 35-38 35-33 33-24 33-36 36-39 36-40 36-41 41-37 37-38 37-44
edge 41-42 41-43 41-44 44-45 44-46 44-47 47-48 48-49 49-50 50-32 49-53 53-51
edge 53-52 53-56 56-54 54-55 55-46
)";

// ---- The snow: the gate and cave, the tower to the west, the river and its
// bridge to the east.
const char* kSnowGraph = R"(
node 1 290 190 4 1
node 2 300 235 8 1
node 3 395 240 8 1
node 4 240 275 10 1
node 5 335 305 10 1
node 6 195 200 8 1
node 7 115 146 3 1 tower01_door
node 8 70 142 6 1
node 9 10 195 8 1
node 10 -50 235 8 1
node 11 -100 250 6 1
node 12 -70 272 6 1
node 13 -160 300 8 1
node 14 -270 330 8 1
node 15 -380 320 10 1
node 16 -460 280 10 1
node 17 -170 474 3 1 shut01_door
node 18 -166 476 3 1 shut01b_door
node 19 -170 515 8 1
node 20 10 474 3 1 shut02_door
node 21 14 476 3 1 shut02b_door
node 22 10 515 8 1
node 23 -80 410 4 1
node 24 100 330 8 1
node 25 150 564 3 1 shut03_door
node 26 154 566 3 1 shut03b_door
node 27 80 585 6 1
node 28 230 585 6 1
node 29 245 380 8 1
node 30 345 390 10 1
node 31 435 365 6 1
node 32 585 375 8 1
node 33 510 430 8 1
node 34 650 340 8 1
node 35 715 420 6 1
node 36 745 352 6 1
node 37 845 352 6 1
node 38 945 352 6 1
node 39 1040 352 6 1
node 40 1120 304 3 1 cocoa_door
node 41 1150 350 8 1
node 42 1300 304 3 1 shut04_door
node 43 1304 306 3 1 shut04b_door
node 44 1310 350 10 1
node 45 1460 254 3 1 telescope_door
node 46 1460 340 10 1
node 47 -330 579 3 1 shut05_door
node 48 -326 581 3 1 shut05b_door
node 49 -250 590 5 1
node 50 1200 524 3 1 market_door
node 51 1300 575 8 1
node 52 1400 544 3 1 school_door
node 53 1400 585 6 1
node 54 640 564 3 1 shut06_door
node 55 644 566 3 1 shut06b_door
node 56 1090 450 10 1
node 57 1220 360 10 1
node 58 1390 365 10 1
node 59 505 478 10 1
node 60 420 475 10 1
node 61 -250 440 4 1
node 62 560 592 6 1
edge 1-2 2-3 2-4 2-6 3-5 4-5 4-6 5-30 4-29 29-30 29-28 30-60
edge 30-31 6-8 8-7 8-9 9-24 9-10 10-11 10-12 11-12 11-13 12-13 13-14
edge 13-23 14-15 15-16 14-61 61-49 61-19 23-19 23-22 19-17 19-18 22-20 22-21
edge 22-27 24-29 27-28 28-25 28-26 49-47 49-48 31-33 60-33 33-59 59-32 59-62
edge 62-54 62-55 32-34 34-35 34-36 35-36 36-37 37-38 38-39 39-41 41-40 41-57
edge 41-56 57-56 57-44 44-42 44-43 44-58 58-46 46-45 56-51 51-50 51-53 53-52
)";

TVillageLayout MakeDesert() {
    TVillageLayout v;
    v.type = 1;
    v.folder = "data/img/villages/desert";
    v.graphFile = "nodes1.dat";
    v.nodeTable = kDesertGraph;
    // Ground decals first, then the buildings back to front.
    const int hut[3] = {120, 200, 300};
    v.buildings.push_back(Facility("street", "road2", 330, 290, 600, 50, 6, 150, TBuildingArt::Street));
    v.buildings.push_back(Facility("square", "center", 380, 345, 200, 90, 5, 250, TBuildingArt::Square));
    v.buildings.push_back(Facility("bridge", "bridge", -65, 285, 110, 70, 15, 400, TBuildingArt::Bridge));
    // First stages of the three grades of each plot. They must rise within a plot, since each
    // grade replaces the one before: hut05 is offered from 9, 13 and 15.
    const int a05[3] = {9, 13, 15}, a02[3] = {3, 7, 11}, a04[3] = {6, 12, 14};
    AddPlot(v.buildings, "hut05", 105, 262, kDesertBack, a05, hut, 0);
    AddPlot(v.buildings, "hut02", 420, 262, kDesertBack, a02, hut, 0);
    AddPlot(v.buildings, "hut04", 640, 262, kDesertBack, a04, hut, 0);
    TLayoutBuilding tavern = Facility("tavern", "tavern", 780, 117, 180, 145, 8, 300, TBuildingArt::Tavern);
    // The chimney has to be set before push_back, which stores a copy. It lands at village
    // position 920, 137 (780 + 140, 117 + 20).
    tavern.px = 140;
    tavern.py = 20;
    v.buildings.push_back(tavern);
    const int a03[3] = {4, 10, 13}, a01[3] = {2, 5, 8}, a06[3] = {11, 14, 16};
    AddPlot(v.buildings, "hut03", 150, 540, kDesertFront, a03, hut, 0);
    AddPlot(v.buildings, "hut01", 330, 540, kDesertFront, a01, hut, 0);
    AddPlot(v.buildings, "hut06", 820, 540, kDesertFront, a06, hut, 0);
    // With no offset, map x equals village x from 0 to 1299; the bridge nodes at x -10 and lower
    // lie off the map.
    v.mapOffset = 0;
    v.mapWidth = 1300;
    // Each polygon paints over those before it, so the gorge has to follow the ground to cut into
    // it. Black here is not final: plots, edges and nodes are painted white over all of these
    // areas.
    v.areas = {
        {true, {{0, 112}, {1300, 112}, {1300, 600}, {0, 600}}},      // the ground below the cliffs
        {true, {{228, 96}, {282, 96}, {282, 112}, {228, 112}}},      // the cave mouth
        {false, {{0, 0}, {30, 0}, {30, 600}, {0, 600}}},             // the gorge
        {false, {{539, 520}, {575, 520}, {575, 606}, {539, 606}}},   // the portal stones
        {false, {{599, 478}, {635, 478}, {635, 606}, {599, 606}}},
        {false, {{659, 520}, {695, 520}, {695, 606}, {659, 606}}},
    };
    return v;
}

// After the plaza, the buildings run by base line, from 140 for the tower to 575 for shut05, so
// that nearer ones are drawn over farther ones. A new building belongs where its y + h falls in
// that order.
TVillageLayout MakeSnow() {
    TVillageLayout v;
    v.type = 2;
    v.folder = "data/img/villages/snow";
    v.graphFile = "nodes2.dat";
    v.nodeTable = kSnowGraph;
    const int hut[3] = {250, 400, 550};
    v.buildings.push_back(Facility("plaza", "center", 420, 335, 180, 80, 18, 450, TBuildingArt::Square));
    // Never offered (stage 99, free): the landing and stage 18 build it.
    TLayoutBuilding tower = Facility("tower01", "tower", 60, -10, 110, 150, 99, 0, TBuildingArt::Tower);
    // Puts the centre at y 100 (-10 + 110), the upper limit; plain half height, 75, would leave it
    // at 65.
    tower.cy = 110;
    v.buildings.push_back(tower);
    v.buildings.push_back(Facility("telescope", "telescope", 1395, 80, 130, 170, 21, 600, TBuildingArt::Telescope));
    TLayoutBuilding cocoa = Facility("cocoa", "tavern", 1045, 170, 150, 130, 19, 500, TBuildingArt::Tavern);
    cocoa.px = 115;
    cocoa.py = 16;
    v.buildings.push_back(cocoa);
    const int a04[3] = {22, 25, 31}, a01[3] = {17, 20, 24}, a02[3] = {18, 21, 26};
    AddPlot(v.buildings, "shut04", 1300, 300, kSnowHuts, a04, hut, 0);
    AddPlot(v.buildings, "shut01", -170, 470, kSnowHuts, a01, hut, 0);
    AddPlot(v.buildings, "shut02", 10, 470, kSnowHuts, a02, hut, 0);
    v.buildings.push_back(Facility("market", "market", 1125, 400, 150, 120, 23, 600, TBuildingArt::Market));
    v.buildings.push_back(Facility("school", "school", 1325, 410, 150, 130, 26, 700, TBuildingArt::School));
    // The bottom row's centres sit lower on the picture so the construction
    // bar stays on screen.
    const int a03[3] = {19, 23, 29}, a06[3] = {27, 30, 33}, a05[3] = {24, 28, 32};
    // The last argument is subtracted from cy. For shut03, height 85 gives y 475 and cy 42 - 20 =
    // 22, a centre at y 497, inside the limit of 506.
    AddPlot(v.buildings, "shut03", 150, 560, kSnowHuts, a03, hut, 20);
    AddPlot(v.buildings, "shut06", 640, 560, kSnowHuts, a06, hut, 20);
    AddPlot(v.buildings, "shut05", -330, 575, kSnowHuts, a05, hut, 20);
    // Shifts village x -374 to map column 0; with 2100 columns the map ends at village x 1726. The
    // ground polygon below spans the same range, so the three values change together.
    v.mapOffset = 374;
    v.mapWidth = 2100;
    // The bridge deck must come after the river, which would otherwise paint it black again.
    v.areas = {
        {true, {{-374, 120}, {1726, 120}, {1726, 600}, {-374, 600}}},  // the ground below the cliffs
        {true, {{250, 100}, {330, 100}, {330, 120}, {250, 120}}},      // the gateway to the cave
        {false, {{780, 0}, {1010, 0}, {1010, 600}, {780, 600}}},       // the river
        {false, {{430, 255}, {600, 255}, {600, 330}, {430, 330}}},     // the pond
        {true, {{780, 330}, {1010, 330}, {1010, 375}, {780, 375}}},    // the bridge deck
    };
    // Two pairs, so the count must stay even: the first lands in the pond, the second within the
    // river.
    v.falls = {{498, 200}, {498, 275}, {920, 500}, {987, 575}};
    return v;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold its address.
const TVillageLayout& DesertLayout() {
    static const TVillageLayout v = MakeDesert();
    return v;
}

const TVillageLayout& SnowLayout() {
    static const TVillageLayout v = MakeSnow();
    return v;
}
