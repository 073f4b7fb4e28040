// Draws the picture table into the program folder, with the contact sheet,
// the splash logo and the window icon.
#include <cmath>
#include <cstdio>

#include "pictures/art.h"
#include "pictures/screens.h"
#include "pictures/shapes.h"

// Collects the picture table from the screen sections, paints the pictures with Cairo and writes
// them as PNG or JPEG files, handing back one entry per picture with its id, path and attributes.
// DrawPicture is the shared step: WritePictures and WriteContactSheet both give it a fresh canvas
// wide enough for all frames side by side. The contact sheet paints the pictures again from the
// table and reads no written file, so it does not depend on WritePictures having run. The branding
// pictures stand outside the table and go straight to their own files.
std::vector<TPicture> AllPictures() {
    TPictureTable t;
    for (TAddPictures add : ScreenSections()) add(t);
    return t.list;
}

namespace {

// A still picture has frames 0 and is painted once, as frame 0. Frame f lands at x = f * fw, so
// frame 3 of a 48 wide animation starts at 144. The clip keeps a glow or a thick line from
// spilling into the neighbouring frame.
void DrawPicture(const TPicture& p, TCanvas& c) {
    int n = p.frames > 0 ? p.frames : 1;
    for (int f = 0; f < n; ++f) {
        cairo_save(c.cr());
        cairo_translate(c.cr(), f * p.fw, 0);
        cairo_rectangle(c.cr(), 0, 0, p.fw, p.fh);
        cairo_clip(c.cr());
        cairo_new_path(c.cr());
        p.draw(c.cr(), f, p.fw, p.fh);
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
        // The test is case-sensitive: a name ending in ".jpg" is saved as JPEG, and everything
        // else as PNG with the opaque flag passed on.
        bool ok = p.path.size() > 4 && p.path.substr(p.path.size() - 4) == ".jpg" ? c.SaveJpeg(file)
                                                                                 : c.SavePng(file, p.opaque);
        // A failed write is reported but does not stop the run, and the picture still gets its
        // entry below.
        if (!ok) std::fprintf(stderr, "lumo-gen: cannot write %s\n", file.c_str());
        TGenEntry e;
        e.group = p.group;
        e.id = p.id;
        e.path = Lower(p.path);
        if (p.frames > 0) {
            e.element = "animimage";
            e.attrs.push_back({"width", std::to_string(p.fw)});
            e.attrs.push_back({"height", std::to_string(p.fh)});
            e.attrs.push_back({"frames", std::to_string(p.frames)});
            // A negative speed leaves the attribute out, while a speed of 0 is written.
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
    // Rounds up to whole rows: 15 pictures give (15 + 13) / 14 = 2.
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
        // Shrinks to fit with a margin of 3 on each side but never enlarges: an 800x600 picture
        // gets 144 / 800 = 0.18 and becomes 144x108, while a 48x48 one keeps its size.
        double s = std::min(1.0, std::min((cell - 6.0) / c.w(), (cell - 6.0) / c.h()));
        cairo_save(cr);
        cairo_translate(cr, x0 + (cell - c.w() * s) / 2, y0 + (cell - c.h() * s) / 2);
        cairo_scale(cr, s, s);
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

void Logo(cairo_t* cr, double w, double h) {
    // A glowing orb with a smile and the name under it.
    Glow(cr, w / 2, h * 0.4, h * 0.38, Hex(0xFFD070), 0.7);
    Creature(cr, w / 2, h * 0.4, h * 0.2, h * 0.2, pal::Orange, 0, -0.2, 0);
    Caption(cr, "Lumo", w / 2, h * 0.8, h * 0.2, pal::Honey, pal::DarkBrown, 6);
}

}  // namespace

void WriteBrandingPictures(const std::string& dir) {
    {
        TCanvas c(512, 256);
        Logo(c.cr(), c.w(), c.h());
        // This also brings dir itself into being, so the icon below needs no call of its own.
        MakeParentDirs(dir + "/screenbranding/lumo_logo.png");
        c.SavePng(dir + "/screenbranding/lumo_logo.png");
    }
    {
        TCanvas c(64, 64);
        Glow(c.cr(), 32, 32, 32, Hex(0xFFD070), 0.8);
        Creature(c.cr(), 32, 31, 22, 22, pal::Orange, 0, -0.2, 0);
        c.SavePng(dir + "/lumo.png");
    }
}
