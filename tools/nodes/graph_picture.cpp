/*
 * Draws one village with its walk graph into a PNG. DrawVillageGraph moves into the program
 * folder, fills the game's global node and building lists, marks the buildings built and paints a
 * TCanvas from back to front: sky, background pieces, buildings, their overlays, edges, then node
 * boxes. The painters work in village coordinates, which TCanvas turns into pixels. What they read
 * sits in those globals, so setup and loading have to come before the drawing.
 */
#include "graph_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "village/buildings/upgrades.h"
#include "village/screen/village_screen.h"
#include "village/walk/walk_graph.h"

namespace {

struct TBack {
    const char* id;
    int x, y;
};

// The village's visible range (every scroll position) and its background
// pieces with the anchors the village screen draws them at.
struct TVillageView {
    int left, right;
    std::vector<TBack> backs;
};

TVillageView ViewOf(int type) {
    if (type == 1) return {-300, 1100, {{"IMAGE_VILLAGE_BACK", 259, 0}}};
    return {-600, 1750,
            {{"IMAGE_SNOW_BACK_LEFT", 191, 0}, {"IMAGE_SNOW_BACK_MIDDLE", 849, 0}, {"IMAGE_SNOW_BACK_RIGHT", 1733, 0}}};
}

// The value of attribute key in the res.xml element of id, or "".
std::string ResAttribute(const std::string& resXml, const std::string& id, const std::string& key) {
    // Works on plain text: the first match of the id is widened to the nearest '<' and '>', so the
    // attribute may stand before or after the id.
    const size_t at = resXml.find("id=\"" + id + "\"");
    if (at == std::string::npos) return "";
    const size_t start = resXml.rfind('<', at), end = resXml.find('>', at);
    const std::string element = resXml.substr(start, end - start);
    // The leading blank keeps a short key from matching the end of a longer one, as "x" would in
    // "handlex". The value starts key.size() + 3 further on, past the blank, the equals sign and
    // the quote.
    const size_t k = element.find(" " + key + "=\"");
    if (k == std::string::npos) return "";
    const size_t v = k + key.size() + 3;
    return element.substr(v, element.find('"', v) - v);
}

// Mixes each channel by alpha, 0 to 255, rounding down: 200 over 100 at alpha 128 gives (25600 +
// 12700) / 255 = 150. The result is opaque whatever dst held.
uint32_t Blend(uint32_t dst, uint32_t src, int alpha) {
    auto ch = [&](int s) {
        const int d = (dst >> s) & 255, c = (src >> s) & 255;
        return static_cast<uint32_t>((c * alpha + d * (255 - alpha)) / 255) << s;
    };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

class TCanvas {
public:
    TCanvas(int left, int w, int h) : left_(left), pix_(CreatePixmap(w, h)) {}
    const TPixmapPtr& Pixmap() const { return pix_; }

    // Takes village x, which may be negative: with left_ at -300, x -300 is column 0. Points
    // outside are dropped, so the shapes below need no clipping of their own.
    void Plot(int x, int y, uint32_t rgb, int alpha = 255) {
        x -= left_;
        if (x < 0 || y < 0 || x >= pix_->Width() || y >= pix_->Height()) return;
        pix_->WritePixel(x, y, Blend(pix_->ReadPixel(x, y), rgb, alpha));
    }
    void Picture(const TImagePtr& img, int x, int y) {
        if (!img || img->frames.empty()) return;
        const TPixmapPtr& p = img->frames[0];
        for (int j = 0; j < p->Height(); ++j)
            for (int i = 0; i < p->Width(); ++i) {
                const uint32_t c = p->ReadPixel(i, j);
                if (c >> 24) Plot(x + i, y + j, c, static_cast<int>(c >> 24));
            }
    }
    void Box(int x, int y, int r, uint32_t rgb) {
        // Covers 2r + 1 pixels a side with the dark rim: r 3 gives 7 x 7 around a 5 x 5 middle.
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i) Plot(x + i, y + j, std::abs(i) == r || std::abs(j) == r ? 0x202020 : rgb);
    }
    void Line(float x1, float y1, float x2, float y2, uint32_t rgb, int width) {
        // One step more than the longer axis needs keeps the points less than a pixel apart, and
        // avoids a division by zero when both ends meet.
        const int steps = static_cast<int>(std::max(std::fabs(x2 - x1), std::fabs(y2 - y1))) + 1;
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / steps;
            const int x = static_cast<int>(std::lround(x1 + (x2 - x1) * t));
            const int y = static_cast<int>(std::lround(y1 + (y2 - y1) * t));
            // Width 4 covers -2 to 2, five pixels, and width 2 covers three.
            for (int j = -width / 2; j <= width / 2; ++j)
                for (int i = -width / 2; i <= width / 2; ++i) Plot(x + i, y + j, rgb);
        }
    }
    // Digits of a 3 x 5 pixel font, scaled by 2, with a dark backing.
    void Number(int value, int x, int y) {
        static const char* glyphs[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                         "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                         "111101111101111", "111101111001111"};
        // Glyph cells run row by row from the top: cell 7 is column 1 of row 2, so its 2 x 2 dots
        // start at x + 2, y + 4. Digits stand 8 pixels apart, 6 for the glyph and 2 for the gap.
        // value must not be negative, as a minus sign has no glyph.
        const std::string text = std::to_string(value);
        const int w = static_cast<int>(text.size()) * 8;
        for (int j = -1; j < 11; ++j)
            for (int i = -1; i < w; ++i) Plot(x + i, y + j, 0x101010, 170);
        for (size_t k = 0; k < text.size(); ++k)
            for (int g = 0; g < 15; ++g)
                if (glyphs[text[k] - '0'][g] == '1')
                    for (int d = 0; d < 4; ++d) Plot(x + static_cast<int>(k) * 8 + (g % 3) * 2 + d % 2, y + (g / 3) * 2 + d / 2, 0xFFFFFF);
    }

private:
    int left_;
    TPixmapPtr pix_;
};

void PaintSky(TCanvas& c, const TVillageView& v) {
    for (int y = 0; y < 600; ++y) {
        const int t = y * 255 / 600;
        const uint32_t rgb = (static_cast<uint32_t>(120 + t / 4) << 16) | (static_cast<uint32_t>(170 + t / 6) << 8) | 230u;
        for (int x = v.left; x < v.right; ++x) c.Plot(x, y, rgb);
    }
}

void PaintBacks(TCanvas& c, const TVillageView& v) {
    TStreamPtr s = ReadStream("res.xml");
    if (!s) return;
    const std::vector<uint8_t> bytes = ReadAllBytes(*s);
    CloseStream(s);
    const std::string xml(bytes.begin(), bytes.end());
    for (const TBack& b : v.backs) {
        const std::string path = ResAttribute(xml, b.id, "path");
        if (path.empty()) continue;
        TStreamPtr ps = OpenResourceStream(path);
        if (!ps) continue;
        TImagePtr img = LoadImage(*ps, DEFAULT_IMAGE_FLAGS);
        CloseStream(ps);
        // The anchor less the handle gives the top left corner; a handle missing from res.xml
        // reads as "" and counts as 0.
        const int hx = std::atoi(ResAttribute(xml, b.id, "handlex").c_str());
        const int hy = std::atoi(ResAttribute(xml, b.id, "handley").c_str());
        c.Picture(img, b.x - hx, b.y - hy);
    }
}

// Every building built; one that a later building replaces is hidden, as in
// a finished village.
void BuildEverything() {
    TUpgrade::FindParents();
    for (const TUpgradePtr& u : gUpgradeList) {
        u->built = 1;
        u->Hide = 0;
    }
    // Needs a pass of its own: in the loop above, a parent listed after its child would have its
    // Hide set back to 0. A child with upgrade_connected set leaves its parent in view.
    for (const TUpgradePtr& c : gUpgradeList)
        if (TUpgradePtr p = c->parent.lock())
            if (!c->upgrade_connected) p->Hide = 1;
    TNode::UpdateGraph();
}

uint32_t NodeColour(const TNode& n) {
    // Asked first, since a door's name would also pass the test for any building.
    if (n.ParentUpgrade.find("_door") != std::string::npos) return 0xF2C230;
    if (!n.ParentUpgrade.empty()) return 0x3A9BE0;
    return 0x4DCB4A;
}

}  // namespace

bool DrawVillageGraph(const std::string& programDir, int type, const std::string& outPng, std::string& error) {
    std::string out = outPng;
    // Made absolute before the folder changes, or a relative name would land in the program
    // folder. The working folder stays changed afterwards.
    if (out.empty() || out[0] != '/') out = JoinPath(CurrentDir(), out);
    if (!ChangeDir(programDir)) {
        error = "no program folder at " + programDir;
        return false;
    }
    ResetPakDirectory();
    // No resource scope is loaded here: the rent sign stays out of the picture.
    gResManager = nullptr;
    gVillageType = static_cast<uint8_t>(type);
    TNode::Init();
    TPath::Init();
    // Connected nodes hold each other: the graph is cut apart on every way out.
    struct TGraphScope {
        // Declared before the loads, so it also runs when one of them fails, and otherwise only
        // after the drawing is done with gNodeList.
        ~TGraphScope() { TNode::Clear(); }
    } graphScope;
    const char* graph = type == 1 ? DESERT_NODES_PATH : SNOW_NODES_PATH;
    if (!TNode::Load(OpenResourceStream(graph))) {
        error = std::string("cannot read ") + graph;
        return false;
    }
    if (!TUpgrade::Load()) {
        error = "cannot read the building list of village type " + std::to_string(type);
        return false;
    }
    BuildEverything();
    const TVillageView v = ViewOf(type);
    TCanvas c(v.left, v.right - v.left, 600);
    PaintSky(c, v);
    PaintBacks(c, v);
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide) c.Picture(u->Image, static_cast<int>(u->x), static_cast<int>(u->y));
    // A second pass, so that no building's main image covers a neighbour's overlay.
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide) c.Picture(u->Over, static_cast<int>(u->x), static_cast<int>(u->y));
    // Connected nodes list each other, so the ID test draws an edge once. The wider dark line goes
    // first and leaves a rim of one pixel on each side of the white one.
    for (const TNodePtr& n : *gNodeList)
        for (const TNodePtr& m : n->NeighbourList)
            if (n->ID < m->ID) {
                c.Line(n->x, n->y, m->x, m->y, 0x202020, 4);
                c.Line(n->x, n->y, m->x, m->y, 0xFFFFFF, 2);
            }
    for (const TNodePtr& n : *gNodeList) {
        const int x = static_cast<int>(n->x), y = static_cast<int>(n->y);
        // The box follows the node's radius only from 3 to 10: radius 0 still shows as 7 x 7,
        // radius 40 as 21 x 21.
        c.Box(x, y, std::max(3, std::min(n->Radius, 10)), NodeColour(*n));
        c.Number(n->ID, x + 8, y - 12);
    }
    if (!SavePixmapPNG(c.Pixmap(), out)) {
        error = "cannot write " + out;
        return false;
    }
    return true;
}
