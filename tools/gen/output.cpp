// Writes the pictures, the contact sheet and the small loose files.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "art.h"
#include "shapes.h"

// Calls mkdir on each prefix that ends just before a slash, outermost first, because a folder can
// only be made inside one that exists: "a/b/c.png" gives "a", then "a/b". Starting at 1 skips the
// leading slash of an absolute path. The result of mkdir is not looked at, so a folder that is
// already there does not stop the walk.
void MakeParentDirs(const std::string& path) {
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
    }
}

bool WriteText(const std::string& path, const std::string& text) {
    MakeParentDirs(path);
    // Only replace a file whose content changed, so that timestamps stay put.
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened for reading, as on a first run, goes straight on to the write
    // below.
    if (in) {
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. Both streams are binary, so the comparison is byte for byte.
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == text) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so a plain char above 127 has
    // to pass through unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

namespace {

// Draws the frames side by side in one strip, which the caller must have made n * fw wide. Zero
// frames means a still picture and is drawn once, as frame 0.
void DrawPicture(const TPicture& p, TCanvas& c) {
    int n = p.frames > 0 ? p.frames : 1;
    for (int f = 0; f < n; ++f) {
        cairo_save(c.cr());
        cairo_translate(c.cr(), f * p.fw, 0);
        // The clip holds a drawing inside its own cell, so a glow or stroke that runs over the
        // edge cannot spill into the next frame. With fw 64, frame 2 covers x 128 to 191.
        cairo_rectangle(c.cr(), 0, 0, p.fw, p.fh);
        cairo_clip(c.cr());
        cairo_new_path(c.cr());
        p.draw(c.cr(), f, p.fw, p.fh);
        // Restoring undoes the shift and the clip, and also any fill rule, line width or colour
        // the drawing left set, so each frame starts from the same state.
        cairo_restore(c.cr());
    }
}

}  // namespace

std::vector<TGenEntry> WritePictures(const std::string& programDir, const std::vector<TPicture>& pictures) {
    std::vector<TGenEntry> out;
    for (const TPicture& p : pictures) {
        int n = p.frames > 0 ? p.frames : 1;
        TCanvas c(p.fw * n, p.fh);
        DrawPicture(p, c);
        std::string file = programDir + "/" + p.path;
        MakeParentDirs(file);
        // The choice rests on an exact lower-case ".jpg" ending; any other name is saved as PNG.
        bool ok = p.path.size() > 4 && p.path.substr(p.path.size() - 4) == ".jpg" ? c.SaveJpeg(file)
                                                                                 : c.SavePng(file, p.opaque);
        if (!ok) std::fprintf(stderr, "lumo-gen: cannot write %s\n", file.c_str());
        TGenEntry e;
        e.group = p.group;
        e.id = p.id;
        e.path = Lower(p.path);
        // The frame count decides the kind of entry. The width and height written are those of one
        // frame, not of the strip: seven 64-pixel frames give width 64 and frames 7.
        if (p.frames > 0) {
            e.element = "animimage";
            e.attrs.push_back({"width", std::to_string(p.fw)});
            e.attrs.push_back({"height", std::to_string(p.fh)});
            e.attrs.push_back({"frames", std::to_string(p.frames)});
            // A negative speed means that the picture has none, and the attribute is left out.
            if (p.animspeed >= 0) e.attrs.push_back({"animspeed", std::to_string(p.animspeed)});
        } else {
            e.element = "image";
        }
        if (p.midhandle) e.attrs.push_back({"midhandle", "1"});
        if (p.hx) e.attrs.push_back({"handlex", std::to_string(p.hx)});
        if (p.hy) e.attrs.push_back({"handley", std::to_string(p.hy)});
        out.push_back(e);
    }
    return out;
}

bool WriteContactSheet(const std::string& programDir, const std::vector<TPicture>& pictures,
                       const std::string& sheetPath) {
    const int cell = 150, label = 28, cols = 14;
    // Rounds up, so that a partly filled last row gets its space: 15 pictures give (15 + 13) / 14
    // = 2 rows.
    int rows = static_cast<int>((pictures.size() + cols - 1) / cols);
    TCanvas sheet(cols * cell, rows * (cell + label));
    cairo_t* cr = sheet.cr();
    cairo_rectangle(cr, 0, 0, sheet.w(), sheet.h());
    SetColor(cr, Hex(0x4A4E58));
    cairo_fill(cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const TPicture& p = pictures[i];
        int n = p.frames > 0 ? p.frames : 1;
        TCanvas c(p.fw * n, p.fh);
        DrawPicture(p, c);
        double x0 = (i % cols) * cell, y0 = (i / cols) * (cell + label);
        // Checker board behind, to show transparency.
        for (int yy = 0; yy < cell; yy += 10)
            for (int xx = 0; xx < cell; xx += 10) {
                cairo_rectangle(cr, x0 + xx, y0 + yy, 10, 10);
                SetColor(cr, ((xx + yy) / 10) % 2 ? Hex(0x6A6E78) : Hex(0x5A5E68));
                cairo_fill(cr);
            }
        // Shrinks to fit with a 3-pixel margin but never enlarges. A strip 448 wide gets 144 /
        // 448, about 0.32, while a 64-pixel picture stays at 1.
        double s = std::min(1.0, std::min((cell - 6.0) / c.w(), (cell - 6.0) / c.h()));
        cairo_save(cr);
        cairo_translate(cr, x0 + (cell - c.w() * s) / 2, y0 + (cell - c.h() * s) / 2);
        cairo_scale(cr, s, s);
        // The source has to be set after the translate and scale, because cairo fixes its
        // placement by the matrix in force at this call.
        cairo_set_source_surface(cr, c.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string name = p.id.substr(0, 22);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        SetColor(cr, pal::White);
        cairo_move_to(cr, x0 + 3, y0 + cell + 11);
        cairo_show_text(cr, name.c_str());
        std::string sz = std::to_string(p.fw) + "x" + std::to_string(p.fh) + (p.frames ? " x" + std::to_string(p.frames) : "");
        cairo_move_to(cr, x0 + 3, y0 + cell + 23);
        SetColor(cr, Hex(0xC0C4CC));
        cairo_show_text(cr, sz.c_str());
    }
    MakeParentDirs(sheetPath);
    return sheet.SavePng(sheetPath, true);
}

namespace {

// Turns a log into a table with one row for each element that has a text attribute or a text node.
// The element's name becomes the row's class, which is how the error, warning and divider styles
// find their rows.
const char* kLogXsl =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:template match=\"/\">\n"
    "<html>\n"
    "<head><title>Lumo log</title>\n"
    "<style type=\"text/css\">\n"
    "body { background: #fff4d8; color: #3a2214; font-family: sans-serif; font-size: 13px; }\n"
    "h1 { color: #c7532e; }\n"
    "td { padding: 2px 8px; border-bottom: 1px solid #f3dda8; }\n"
    "tr.error td { color: #b01010; font-weight: bold; }\n"
    "tr.warning td { color: #a06000; }\n"
    "tr.divider td { background: #f4b844; font-weight: bold; }\n"
    "</style></head>\n"
    "<body>\n"
    "<h1>Lumo log</h1>\n"
    "<table>\n"
    "<xsl:for-each select=\"//*[@text or text()]\">\n"
    "<tr>\n"
    "<xsl:attribute name=\"class\"><xsl:value-of select=\"name()\"/></xsl:attribute>\n"
    "<td><xsl:value-of select=\"name()\"/></td>\n"
    "<td><xsl:value-of select=\"@category\"/></td>\n"
    "<td><xsl:value-of select=\"@text\"/><xsl:value-of select=\"text()\"/></td>\n"
    "</tr>\n"
    "</xsl:for-each>\n"
    "</table>\n"
    "</body>\n"
    "</html>\n"
    "</xsl:template>\n"
    "</xsl:stylesheet>\n";

void Logo(cairo_t* cr, double w, double h) {
    // A glowing orb with a smile and the name under it.
    Glow(cr, w / 2, h * 0.4, h * 0.38, Hex(0xFFD070), 0.7);
    Creature(cr, w / 2, h * 0.4, h * 0.2, h * 0.2, pal::Orange, 0, -0.2, 0);
    Caption(cr, "Lumo", w / 2, h * 0.8, h * 0.2, pal::Honey, pal::DarkBrown, 6);
}

// A polygon-animation description: a row of swaying quads of one picture.
std::string PolyAnim(const std::vector<std::tuple<std::string, int, int, int, int, int>>& polys) {
    std::string s = "<polyanim>\n";
    int n = 0;
    // Image ids go into the XML unescaped, so they must hold no quotes, ampersands or angle
    // brackets.
    for (auto& [image, x, y, w, h, layer] : polys) {
        s += "  <Poly>\n    <Image value=\"" + image + "\"/>\n";
        s += "    <Pos x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" layer=\"" +
             std::to_string(layer) + "\"/>\n";
        // Corners run clockwise from the top left, as x, y, u, v; the texture coordinates span the
        // whole picture.
        int pts[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
        for (int i = 0; i < 4; ++i) {
            // Just the two top corners get an amplitude and a speed, so a plant sways while its
            // foot stays put.
            bool top = pts[i][3] == 0;
            s += "    <Point>\n";
            s += "      <Pos x=\"" + std::to_string(pts[i][0]) + "\" y=\"" + std::to_string(pts[i][1]) + "\"/>\n";
            s += "      <Tex u=\"" + std::to_string(pts[i][2]) + "\" v=\"" + std::to_string(pts[i][3]) + "\"/>\n";
            s += "      <Amp x=\"" + std::string(top ? "4" : "0") + "\" y=\"" + std::string(top ? "2" : "0") + "\"/>\n";
            // The start angle differs by quad and by corner, which keeps the quads from swaying in
            // step: the second corner of the second quad gets 70 + 40 = 110 degrees.
            s += "      <Anim speed=\"" + std::string(top ? "1.5" : "0") + "\" angle=\"" + std::to_string((n * 70 + i * 40) % 360) +
                 "\"/>\n";
            s += "    </Point>\n";
        }
        s += "  </Poly>\n";
        ++n;
    }
    s += "</polyanim>\n";
    return s;
}

}  // namespace

void WriteFolderFiles(const std::string& dir) {
    WriteText(dir + "/log.xsl", kLogXsl);
    WriteLoosePictures(dir);

    // Splash logo and its configuration (read loose, outside the index).
    {
        TCanvas c(512, 256);
        Logo(c.cr(), c.w(), c.h());
        MakeParentDirs(dir + "/screenbranding/lumo_logo.png");
        c.SavePng(dir + "/screenbranding/lumo_logo.png");
    }
    WriteText(dir + "/screenbranding/config.xml",
              "<branding>\n"
              "  <logo image=\"screenbranding/lumo_logo.png\" r=\"40\" g=\"24\" b=\"16\" time=\"1500\" scale=\"1\" "
              "skip=\"1\"/>\n"
              "</branding>\n");

    // Window icon.
    {
        TCanvas c(64, 64);
        Glow(c.cr(), 32, 32, 32, Hex(0xFFD070), 0.8);
        Creature(c.cr(), 32, 31, 22, 22, pal::Orange, 0, -0.2, 0);
        // No folder has to be made here: writing log.xsl above has already created dir.
        c.SavePng(dir + "/lumo.png");
    }

    // Swaying scenery.
    WriteText(dir + "/data/img/levels/desert/polyanim_ingame.xml",
              PolyAnim({{"IMAGE_POLY_PALM", 215, 420, 64, 128, 0}, {"IMAGE_POLY_GRASS", 470, 536, 128, 64, 2},
                        {"IMAGE_POLY_GRASS", 240, 540, 128, 64, 3}}));
    // The three quads are 128 wide and 128 apart, so they join into one strip from x 200 to 584.
    WriteText(dir + "/data/img/levels/desert/polyanim_water.xml",
              PolyAnim({{"IMAGE_WATER_TEX", 200, 560, 128, 40, 1}, {"IMAGE_WATER_TEX", 328, 560, 128, 40, 1},
                        {"IMAGE_WATER_TEX", 456, 560, 128, 40, 1}}));
    WriteText(dir + "/data/img/villages/desert/polyanim.xml",
              PolyAnim({{"IMAGE_POLY_PALM", 120, 300, 64, 128, 0}, {"IMAGE_POLY_PALM", 980, 320, 64, 128, 1},
                        {"IMAGE_POLY_GRASS", 600, 500, 128, 64, 1}}));
    WriteText(dir + "/data/img/villages/snow/polyanim.xml",
              PolyAnim({{"IMAGE_POLY_PINE", 150, 280, 64, 128, 0}, {"IMAGE_POLY_PINE", 900, 300, 64, 128, 1}}));
    WriteText(dir + "/data/img/gui/main_menu/main_menu_anim.xml",
              PolyAnim({{"IMAGE_POLY_GRASS", 20, 540, 128, 64, 0}, {"IMAGE_POLY_GRASS", 650, 545, 128, 64, 1},
                        {"IMAGE_POLY_PALM", 40, 400, 64, 128, 2}, {"IMAGE_POLY_GRASS", 330, 555, 128, 64, 3}}));
}
