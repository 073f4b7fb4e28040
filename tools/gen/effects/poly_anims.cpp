// The swaying scenery: rows of quads of one picture whose top corners sway.
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "core/xml_writer.h"
#include "effects/effects.h"
#include "manifest/manifest.h"

namespace {

// picture id, x, y, width, height, layer
using TPoly = std::tuple<std::string, int, int, int, int, int>;

// Turns the quads into one XML document, in list order. A quad's position and layer are written
// once, and its four corners follow as offsets from that position, so moving a quad means changing
// only its x and y.
TXmlWriter PolyAnim(const std::vector<TPoly>& polys) {
    TXmlWriter s;
    s.Open("polyanim");
    int n = 0;
    for (auto& [image, x, y, w, h, layer] : polys) {
        s.Open("Poly");
        s.Leaf("Image", {{"value", image}});
        s.Leaf("Pos", {{"x", std::to_string(x)}, {"y", std::to_string(y)}, {"layer", std::to_string(layer)}});
        // Each row is x, y, u, v, going round from the top left corner; u and v of 0 or 1 stretch
        // the whole picture over the quad.
        int pts[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
        for (int i = 0; i < 4; ++i) {
            // A v of 0 marks the upper two corners. The lower two get zero amplitude and speed,
            // which keeps the foot of the quad still.
            bool top = pts[i][3] == 0;
            s.Open("Point");
            s.Leaf("Pos", {{"x", std::to_string(pts[i][0])}, {"y", std::to_string(pts[i][1])}});
            s.Leaf("Tex", {{"u", std::to_string(pts[i][2])}, {"v", std::to_string(pts[i][3])}});
            s.Leaf("Amp", {{"x", top ? "4" : "0"}, {"y", top ? "2" : "0"}});
            // The angle shifts by 70 per quad and 40 per corner, so neighbours don't move in step:
            // quad 2, corner 1 gives 140 + 40 = 180. The remainder keeps it below 360.
            s.Leaf("Anim", {{"speed", top ? "1.5" : "0"}, {"angle", std::to_string((n * 70 + i * 40) % 360)}});
            s.Close();
        }
        s.Close();
        ++n;
    }
    s.Close();
    return s;
}

// The quads of each file the game opens.
std::vector<TPoly> Polys(const std::string& file) {
    // Paths are compared whole, so they must match the strings from PolyAnimFiles exactly.
    if (file == "data/img/levels/desert/polyanim_ingame.xml")
        return {{"IMAGE_POLY_PALM", 215, 420, 64, 128, 0}, {"IMAGE_POLY_GRASS", 470, 536, 128, 64, 2},
                {"IMAGE_POLY_GRASS", 240, 540, 128, 64, 3}};
    // The x values step by the width, 128, so the three quads join edge to edge.
    if (file == "data/img/levels/desert/polyanim_water.xml")
        return {{"IMAGE_WATER_TEX", 200, 560, 128, 40, 1}, {"IMAGE_WATER_TEX", 328, 560, 128, 40, 1},
                {"IMAGE_WATER_TEX", 456, 560, 128, 40, 1}};
    if (file == "data/img/villages/desert/polyanim.xml")
        return {{"IMAGE_POLY_PALM", 120, 300, 64, 128, 0}, {"IMAGE_POLY_PALM", 980, 320, 64, 128, 1},
                {"IMAGE_POLY_GRASS", 600, 500, 128, 64, 1}};
    if (file == "data/img/villages/snow/polyanim.xml")
        return {{"IMAGE_POLY_PINE", 150, 280, 64, 128, 0}, {"IMAGE_POLY_PINE", 900, 300, 64, 128, 1}};
    if (file == "data/img/gui/main_menu/main_menu_anim.xml")
        // Layers 0 and 1 peep over the far hills behind the menu's foreground;
        // layer 3 stays clear of the player lines and the link.
        return {{"IMAGE_POLY_GRASS", 60, 300, 128, 64, 0}, {"IMAGE_POLY_GRASS", 620, 290, 128, 64, 1},
                {"IMAGE_POLY_PALM", 40, 400, 64, 128, 2}, {"IMAGE_POLY_GRASS", 560, 410, 128, 64, 3}};
    // An empty list means the path is unknown, which WritePolyAnims turns into an exception.
    return {};
}

}  // namespace

void WritePolyAnims(const std::string& programDir) {
    // The first failure ends the loop; files written before it stay on disk.
    for (const std::string& file : PolyAnimFiles()) {
        std::vector<TPoly> polys = Polys(file);
        if (polys.empty()) throw std::runtime_error("no quads for the polygon animation " + file);
        if (!WriteXml(programDir + "/" + file, PolyAnim(polys)))
            throw std::runtime_error("polygon animation " + file + " is not written");
    }
}
