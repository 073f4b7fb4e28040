// The two villages' layout: one table per village from which the build
// makes its walk graph (nodesN.dat), its building list (upgrades.xml), the
// building pictures and the walkability map, so the four always agree.
#pragma once

#include <string>
#include <vector>

// How a building is painted.
enum class TBuildingArt { Hut, Tavern, Tower, Telescope, Market, School, Square, Street, Bridge };

struct TLayoutBuilding {
    std::string name;      // upgrade_name, also the picture's file name
    std::string type;      // the building list's type (class)
    int x = 0, y = 0;      // top-left corner of the pictures
    int w = 0, h = 0;      // picture size
    int cx = 0, cy = 0;    // centre from (x, y)
    int px = 0, py = 0;    // chimney from (x, y); 0, 0 for none
    int appear = 1;        // first story stage it is offered at
    int cost = 0;
    std::string parent;    // upgrade_name of the building it replaces or extends
    int connected = 0;
    int happiness = 1;
    TBuildingArt art = TBuildingArt::Hut;
    int grade = 1;         // 1..3: a hut's size and finish
};

// A closed polygon of the walkability map, in village coordinates.
struct TArea {
    bool walkable = false;
    std::vector<std::pair<int, int>> points;
};

struct TVillageLayout {
    int type = 1;                 // 1 desert, 2 snow
    std::string folder;           // data/img/villages/<name>
    std::string graphFile;        // nodes1.dat or nodes2.dat
    std::string nodeTable;        // the walk graph in lumo-nodes' text form
    std::vector<TLayoutBuilding> buildings;  // list order: draw and hover order
    int mapOffset = 0;            // walkability map x = village x + mapOffset
    int mapWidth = 0;
    std::vector<TArea> areas;     // painted in order over a black map
    int corridor = 30;            // width of the walkable band along each edge
    // The screen's waterfalls, in pairs (where the water starts, where it
    // lands): the background puts rocks and a run of water between them.
    std::vector<std::pair<int, int>> falls;
};

const TVillageLayout& DesertLayout();
const TVillageLayout& SnowLayout();
