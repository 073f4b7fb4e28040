/*
 * Turns each village's layout table into files below the program folder: a packed walk graph, an
 * XML building list, PNG pictures of each building and a black and white walkability map. Graph
 * and map both start from GraphOf, and list and pictures both name files through PicturePath,
 * which keeps each pair in step. A failed check goes through Require, which throws and so ends the
 * whole run.
 */
#include "villages/villages.h"

#include <cmath>
#include <stdexcept>

#include "core/files.h"
#include "core/xml_writer.h"
#include "node_table.h"
#include "pictures/paint.h"
#include "villages/building_art.h"
#include "villages/layout.h"

namespace {

void Require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("villages: " + what);
}

// Parses the text afresh on each call, so the packed graph and the painted corridors come from the
// same source.
TNodeTable GraphOf(const TVillageLayout& v) {
    TNodeTable table;
    std::string error;
    Require(ParseNodeTable(v.nodeTable, table, error), v.graphFile + ": " + error);
    return table;
}

void WriteGraph(const std::string& dir, const TVillageLayout& v) {
    std::vector<uint8_t> bytes;
    std::string error;
    Require(PackNodeTable(GraphOf(v), bytes, error), v.graphFile + ": " + error);
    const std::string path = dir + "/" + v.folder + "/" + v.graphFile;
    MakeParentDirs(path);
    Require(WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end())), "cannot write " + path);
}

// The result is relative to the program folder, as the list stores it; writers put the folder in
// front. For example, hut05b with "_light" gives data/img/villages/desert/hut05b_light.png.
std::string PicturePath(const TVillageLayout& v, const TLayoutBuilding& b, const std::string& suffix = "") {
    return v.folder + "/" + b.name + suffix + ".png";
}

void WriteList(const std::string& dir, const TVillageLayout& v) {
    TXmlWriter xml;
    xml.Open("upgrades");
    int order = 0;
    for (const TLayoutBuilding& b : v.buildings) {
        // The id is the 1-based place in the list, so inserting a building renumbers those after
        // it. Level is one less than the first stage: hut01, offered from stage 2, gets level 1.
        xml.Leaf("upgrade", {{"path", PicturePath(v, b)},
                             {"x", std::to_string(b.x)},
                             {"y", std::to_string(b.y)},
                             {"cx", std::to_string(b.cx)},
                             {"cy", std::to_string(b.cy)},
                             {"px", std::to_string(b.px)},
                             {"py", std::to_string(b.py)},
                             {"type", b.type},
                             {"name", b.name},
                             {"level", std::to_string(b.appear - 1)},
                             {"id", std::to_string(++order)},
                             {"parent", b.parent},
                             {"connected", std::to_string(b.connected)},
                             {"cost", std::to_string(b.cost)},
                             {"happiness", std::to_string(b.happiness)}});
    }
    xml.Close();
    Require(WriteXml(dir + "/" + v.folder + "/upgrades.xml", xml), "cannot write the building list of " + v.folder);
}

void WritePictures(const std::string& dir, const TVillageLayout& v) {
    const bool snow = v.type == 2;
    auto write = [&](const TLayoutBuilding& b, TBuildingLayer layer, const std::string& suffix) {
        // A new canvas of the same size for each layer, so light and shadow line up with the main
        // picture at the same x, y.
        TCanvas c(b.w, b.h);
        PaintBuilding(c.cr(), b, snow, layer);
        const std::string path = dir + "/" + PicturePath(v, b, suffix);
        MakeParentDirs(path);
        Require(c.SavePng(path), "cannot write " + path);
    };
    for (const TLayoutBuilding& b : v.buildings) {
        write(b, TBuildingLayer::Main, "");
        if (HasLight(b)) write(b, TBuildingLayer::Light, "_light");
        if (HasShadow(b)) write(b, TBuildingLayer::Shadow, "_shadow");
    }
}

// Black where villagers may not stand; the ground, every node's square, a
// band along every connection and every building's plot white.
void WriteWalkability(const std::string& dir, const TVillageLayout& v) {
    TCanvas c(v.mapWidth, 600);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, v.mapWidth, 600);
    SetColor(cr, {0, 0, 0});
    cairo_fill(cr);
    // From here on, drawing uses village coordinates. The black fill must come first: shifted by
    // the snow's 374, it would miss the left 374 columns.
    cairo_translate(cr, v.mapOffset, 0);
    for (const TArea& a : v.areas) {
        for (size_t i = 0; i < a.points.size(); ++i)
            (i ? cairo_line_to : cairo_move_to)(cr, a.points[i].first, a.points[i].second);
        cairo_close_path(cr);
        SetColor(cr, a.walkable ? TRgb{1, 1, 1} : TRgb{0, 0, 0});
        cairo_fill(cr);
    }
    SetColor(cr, {1, 1, 1});
    for (const TLayoutBuilding& b : v.buildings) {
        const bool decal = b.art == TBuildingArt::Square || b.art == TBuildingArt::Street || b.art == TBuildingArt::Bridge;
        // Decals are walkable over their full height, other buildings only over the bottom
        // quarter: hut05, 90 high at y 172, gets y 239.5 to 262. All grades of a plot are painted,
        // whichever one stands there.
        const double plot = decal ? b.h : b.h * 0.25;
        cairo_rectangle(cr, b.x, b.y + b.h - plot, b.w, plot);
        cairo_fill(cr);
    }
    const TNodeTable g = GraphOf(v);
    cairo_set_line_width(cr, v.corridor);
    // Edges are stroked one by one, so round ends are what close the gaps where bands meet at an
    // angle.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const auto& e : g.edges) {
        // Edges count nodes from 1, the vector from 0; this relies on nodes being stored in number
        // order.
        const TNodeRow& a = g.nodes[e.first - 1];
        const TNodeRow& b = g.nodes[e.second - 1];
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
    }
    for (const TNodeRow& n : g.nodes) {
        // At least 6, so a node with radius 3 still gets a 12 pixel square.
        const int r = std::max(n.radius, 6);
        cairo_rectangle(cr, n.x - r, n.y - r, 2 * r, 2 * r);
        cairo_fill(cr);
    }
    const std::string path = dir + "/" + v.folder + "/walkability.jpg";
    MakeParentDirs(path);
    Require(c.SaveJpeg(path, 90), "cannot write " + path);
}

}  // namespace

// The village files are made one after another, and those already written stay on disk if a later
// one throws.
std::vector<TGenEntry> WriteVillages(const std::string& programDir) {
    for (const TVillageLayout* v : {&DesertLayout(), &SnowLayout()}) {
        WriteGraph(programDir, *v);
        WriteList(programDir, *v);
        WritePictures(programDir, *v);
        WriteWalkability(programDir, *v);
    }
    return {};
}
