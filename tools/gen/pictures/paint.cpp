/*
 * Draws with Cairo for the picture generators: colour mixing, a canvas that saves itself as PNG or
 * JPEG, path builders, gradient fills, captions and cartoon faces. A caller builds a path on a
 * canvas's context, then fills or strokes it, which uses the path up unless the fill is told to
 * preserve it. The gradient fills build a pattern and hand it to FillWith, which paints and frees
 * it. Captions share two font faces, opened once and kept in file-level state until
 * ReleaseFontCaches, which must come after the last drawing.
 */
#include "paint.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/jpeg_writer.h"

// Splits 0xRRGGBB into channels from 0 to 1: 0xF4B844 has red 0xF4, 244 / 255 = 0.957. Bits above
// the lowest 24 are masked away.
TRgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

TRgb Mix(TRgb a, TRgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

TRgb Lighter(TRgb c, double t) { return Mix(c, {1, 1, 1}, t); }
// Darkens towards a warm brown rather than black, so at t = 1 the result is still not pure black.
TRgb Darker(TRgb c, double t) { return Mix(c, {0.16, 0.08, 0.04}, t); }

namespace pal {
// These are set by calls to Hex during start-up, so static initialisers in other files must not
// count on them being ready.
const TRgb Cream = Hex(0xFFF4D8);
const TRgb Parchment = Hex(0xF3DDA8);
const TRgb Honey = Hex(0xF4B844);
const TRgb Orange = Hex(0xEB7D2F);
const TRgb Terracotta = Hex(0xC7532E);
const TRgb Brown = Hex(0x93562C);
const TRgb DarkBrown = Hex(0x5A3620);
const TRgb Ink = Hex(0x3A2214);
const TRgb Teal = Hex(0x2FA39A);
const TRgb Sky = Hex(0x8CD2F0);
const TRgb DeepSky = Hex(0x3C8DC9);
const TRgb Leaf = Hex(0x7DBF4A);
const TRgb Moss = Hex(0x4E8A34);
const TRgb Rose = Hex(0xE85D6A);
const TRgb Plum = Hex(0x9B59B6);
const TRgb Snow = Hex(0xEEF6FB);
const TRgb Ice = Hex(0xA9E4F5);
const TRgb Stone = Hex(0x9C8F80);
const TRgb Gold = Hex(0xF7CB3A);
const TRgb White = Hex(0xFFFFFF);
}  // namespace pal

void SetColor(cairo_t* cr, TRgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// A new ARGB32 image surface starts fully transparent, so whatever is left unpainted stays
// see-through in a PNG with alpha. Round joins and caps hold for all strokes on this context until
// a caller changes them.
TCanvas::TCanvas(int w, int h) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

TCanvas::~TCanvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

// Straight-alpha RGBA rows from Cairo's premultiplied ARGB.
std::vector<unsigned char> Unpremultiplied(cairo_surface_t* s, int w, int h, bool opaque) {
    // Finishes pending drawing before the pixel memory is read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int ch = opaque ? 3 : 4;
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * ch);
    for (int y = 0; y < h; ++y) {
        // ARGB32 pixels are 32-bit words in the machine's byte order, so reading them whole and
        // shifting works on either endianness; reading bytes would not. Rows are stepped by the
        // stride Cairo reports, not by w * 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            unsigned char* o = &out[(static_cast<size_t>(y) * w + x) * ch];
            if (opaque) {
                o[0] = r;  // premultiplied colour is the colour over black
                o[1] = g;
                o[2] = b;
            } else if (a == 0) {
                // Alpha 0 has no colour to recover and would divide by zero below.
                o[0] = o[1] = o[2] = o[3] = 0;
            } else {
                // Divides the alpha back out, with a / 2 added to round to nearest: r = 64 at a =
                // 128 gives (16320 + 64) / 128 = 128. The cap at 255 guards the narrowing to a
                // byte.
                o[0] = static_cast<unsigned char>(std::min(255u, (r * 255 + a / 2) / a));
                o[1] = static_cast<unsigned char>(std::min(255u, (g * 255 + a / 2) / a));
                o[2] = static_cast<unsigned char>(std::min(255u, (b * 255 + a / 2) / a));
                o[3] = static_cast<unsigned char>(a);
            }
        }
    }
    return out;
}

}  // namespace

// Converts the pixels first, then streams them to libpng row by row. With opaque set, alpha is
// dropped and see-through areas come out blended over black. Returns false if the file cannot be
// opened, libpng reports an error or closing fails.
bool TCanvas::SavePng(const std::string& path, bool opaque) const {
    std::vector<unsigned char> px = Unpremultiplied(surface_, w_, h_, opaque);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so every write call must come after this point.
    // px and f are set before it, so they are still valid after the jump and px is freed by the
    // normal return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, w_, h_, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    int ch = opaque ? 3 : 4;
    for (int y = 0; y < h_; ++y) png_write_row(png, &px[static_cast<size_t>(y) * w_ * ch]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last buffered bytes may reach the disk only here, so a full disk can first show up as a
    // failed close.
    return std::fclose(f) == 0;
}

// JPEG has no alpha, so the pixels are taken as three-channel RGB and transparent areas turn
// black.
bool TCanvas::SaveJpeg(const std::string& path, int quality) const {
    std::vector<unsigned char> px = Unpremultiplied(surface_, w_, h_, true);
    return WriteRgbJpeg(path, px.data(), w_, h_, quality);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that the corner arcs cannot overlap: a 10 x 4
    // box asked for r = 5 gets r = 2.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new subpath, cairo_arc would draw a line from any current point to the first
    // corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Draws a unit circle under a scaled matrix. The matrix is restored before returning while the
// path stays, so a later stroke has an even width. Neither radius may be 0, since a matrix that
// cannot be inverted puts the context in an error state. An existing current point gets joined to
// the ellipse by a line.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first outer point straight up when turn is 0. Corners
        // alternate between r1 and r2: four points make eight corners, 45 degrees apart.
        double a = turn - M_PI / 2 + i * M_PI / points;
        double r = (i % 2) ? r2 : r1;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Takes over the caller's reference to p, so p must not be used afterwards. The context holds its
// own reference from cairo_set_source, which makes the destroy at the end right. With preserve the
// path survives for an outline or a clip.
void FillWith(cairo_t* cr, cairo_pattern_t* p, bool preserve) {
    cairo_set_source(cr, p);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The gradient runs between y0 and y1 whatever the path's height; beyond them the end colours
// simply continue. This lets separate pieces share one run of light.
void FillVertical(cairo_t* cr, double y0, double y1, TRgb top, TRgb bottom, double a, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, a);
    FillWith(cr, p, preserve);
}

void FillRadial(cairo_t* cr, double cx, double cy, double r, TRgb inner, TRgb outer, double ainner, double aouter,
                bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, ainner);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, aouter);
    FillWith(cr, p, preserve);
}

void Glow(cairo_t* cr, double cx, double cy, double r, TRgb c, double a) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, a);
    // A quick fall near the middle and a long faint tail: with a = 0.8 the alpha is 0.44 at 35% of
    // the radius and 0 at the rim, so the circle shows no edge.
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillWith(cr, p);
}

void Panel(cairo_t* cr, double x, double y, double w, double h, double r, TRgb base, TRgb border, double bw,
           bool shadow) {
    if (shadow) {
        // Three overlapping layers build a soft edge; where all of them lie the shadow covers 1 -
        // 0.88^3, about 32%. The largest reaches 3 units below y + h, so the canvas needs room
        // there.
        for (int i = 3; i >= 1; --i) {
            RoundRect(cr, x + 1, y + 2 + i, w - 2, h - 2, r + i);
            SetColor(cr, {0.2, 0.1, 0.05}, 0.12);
            cairo_fill(cr);
        }
    }
    // A stroke is centred on its path, so insetting by half of bw keeps the border inside the box.
    // With a shadow the body also gives up 1 unit of width and 3 of height.
    RoundRect(cr, x + bw / 2, y + bw / 2, w - bw - (shadow ? 1 : 0), h - bw - (shadow ? 3 : 0), r);
    FillVertical(cr, y, y + h, Lighter(base, 0.25), Darker(base, 0.15), 1.0, true);
    SetColor(cr, border);
    cairo_set_line_width(cr, bw);
    cairo_stroke(cr);
    // Top highlight.
    double inset = bw + 3;
    // The gloss covers the top 42% of the area inside the border: h = 60 and bw = 3 give an inset
    // of 6 and a height of 48 * 0.42, about 20. The minimums keep it drawable on tiny panels.
    RoundRect(cr, x + inset, y + inset, w - 2 * inset - (shadow ? 1 : 0), std::max(4.0, (h - 2 * inset) * 0.42),
              std::max(2.0, r - inset / 2));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + inset, 0, y + inset + (h - 2 * inset) * 0.42);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    FillWith(cr, p);
}

namespace {

// The caption faces, opened on first use; each cairo face closes its
// FreeType face when cairo lets it go.
FT_Library gFreeType = nullptr;
cairo_font_face_t* gFaces[2] = {nullptr, nullptr};  // bold, light
bool gFacesLoaded = false;
// Cairo identifies user data by the address of this key; its contents do not matter.
const cairo_user_data_key_t kFtFaceKey = {};

// Tries the paths of a null-terminated list in order and returns the first that opens, or null if
// none does. The caller owns the returned reference.
cairo_font_face_t* LoadFace(const char* const* candidates) {
    if (!gFreeType && FT_Init_FreeType(&gFreeType) != 0) return nullptr;
    for (const char* const* c = candidates; *c; ++c) {
        FT_Face face;
        if (FT_New_Face(gFreeType, *c, 0, &face) != 0) continue;
        cairo_font_face_t* f = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Cairo does not own the FreeType face it was given and may keep using it from its caches,
        // so closing is tied to the end of the cairo face.
        cairo_font_face_set_user_data(f, &kFtFaceKey, face, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
        return f;
    }
    return nullptr;
}

cairo_font_face_t* Face(bool light) {
    static const char* const bold[] = {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr};
    static const char* const regular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr};
    // The flag is set even when loading fails, so missing fonts are not searched for again at each
    // caption; UseFace then falls back to a system sans-serif.
    if (!gFacesLoaded) {
        gFaces[0] = LoadFace(bold);
        gFaces[1] = LoadFace(regular);
        gFacesLoaded = true;
    }
    return gFaces[light ? 1 : 0];
}

}  // namespace

// Call this once, after every canvas is destroyed: resetting Cairo's static data requires that no
// Cairo objects remain. The faces are not loaded again afterwards.
void ReleaseFontCaches() {
    for (cairo_font_face_t*& f : gFaces) {
        if (f) cairo_font_face_destroy(f);
        f = nullptr;
    }
    // Cairo's caches let the last faces go here, and those close their
    // FreeType faces; then the library and fontconfig's caches follow.
    cairo_debug_reset_static_data();
    if (gFreeType) FT_Done_FreeType(gFreeType);
    gFreeType = nullptr;
    FcFini();
}

namespace {

// Changes the font state of cr, so callers wrap it in save and restore. Hinting is off so that
// glyph shapes and advances scale evenly with size, and measured widths match what is drawn.
void UseFace(cairo_t* cr, double size, bool light) {
    cairo_font_face_t* f = Face(light);
    if (f)
        cairo_set_font_face(cr, f);
    else
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

}  // namespace

double CaptionWidth(cairo_t* cr, const std::string& text, double size, bool light) {
    cairo_save(cr);
    UseFace(cr, size, light);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // The advance, not the inked width, which is also what Caption centres by; the outline is not
    // included.
    return e.x_advance;
}

void Caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, TRgb fill, TRgb outline,
             double ow, bool light) {
    cairo_save(cr);
    UseFace(cr, size, light);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double x = cx - e.x_advance / 2;
    // Turns the wanted middle cy into a baseline, nudged up slightly: ascent 20 and descent 5 put
    // it at cy + 7.5 - 1.2 = cy + 6.3. It uses the font's metrics, not the text's, so captions of
    // one size line up whatever their letters.
    double y = cy + (fe.ascent - fe.descent) / 2 - fe.ascent * 0.06;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + ow * 0.5);
    cairo_text_path(cr, text.c_str());
    SetColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (ow > 0) {
        SetColor(cr, outline);
        cairo_set_line_width(cr, ow);
        // Stroked before the fill, which then covers the inner half of the line: an outline of 4
        // shows 2 outside the letters and does not thin them.
        cairo_stroke_preserve(cr);
    }
    FillVertical(cr, y - fe.ascent, y, Lighter(fill, 0.2), Darker(fill, 0.08));
    cairo_restore(cr);
}

void Eyes(cairo_t* cr, double cx, double cy, double sp, double r, double dx, double dy, bool shut, bool angry) {
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * sp / 2;
        if (shut) {
            cairo_new_path(cr);
            // With y pointing down, these angles pass through the bottom of the circle, so a shut
            // eye is a downward curve.
            cairo_arc(cr, ex, cy - r * 0.2, r * 0.8, M_PI * 0.15, M_PI * 0.85);
            SetColor(cr, pal::Ink);
            cairo_set_line_width(cr, std::max(1.5, r * 0.28));
            cairo_stroke(cr);
            continue;
        }
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, ex, cy);
        cairo_scale(cr, 1.0, 1.15);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColor(cr, pal::White);
        cairo_fill_preserve(cr);
        SetColor(cr, pal::Ink);
        cairo_set_line_width(cr, std::max(1.0, r * 0.16));
        cairo_stroke(cr);
        // The pupil moves by 0.42 r and has radius 0.52 r, reaching 0.94 r, so it stays in the
        // white as long as (dx, dy) is no longer than 1.
        double px = ex + dx * r * 0.42, py = cy + dy * r * 0.42;
        cairo_arc(cr, px, py, r * 0.52, 0, 2 * M_PI);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
        cairo_arc(cr, px - r * 0.18, py - r * 0.2, r * 0.17, 0, 2 * M_PI);
        SetColor(cr, pal::White);
        cairo_fill(cr);
        if (angry) {
            cairo_move_to(cr, ex - s * r * 1.1, cy - r * 1.5);
            cairo_line_to(cr, ex + s * r * 0.9, cy - r * 0.85);
            SetColor(cr, pal::Ink);
            cairo_set_line_width(cr, std::max(1.5, r * 0.35));
            cairo_stroke(cr);
        }
    }
}

// Paints from back to front: shadow, body, shine, face. Mood 1 has a round open mouth, 2 a
// downturned one with brows, 3 shut eyes; 3 and all other values smile. The shadow reaches 1.1 ry
// below cy, so leave room for it.
void Creature(cairo_t* cr, double cx, double cy, double rx, double ry, TRgb body, double dx, double dy, int mood) {
    // Ground shadow.
    EllipsePath(cr, cx, cy + ry * 0.92, rx * 0.9, ry * 0.18);
    SetColor(cr, {0, 0, 0}, 0.18);
    cairo_fill(cr);
    // Body.
    EllipsePath(cr, cx, cy, rx, ry);
    FillRadial(cr, cx - rx * 0.35, cy - ry * 0.45, std::max(rx, ry) * 1.5, Lighter(body, 0.45), Darker(body, 0.3), 1,
               1, true);
    SetColor(cr, Darker(body, 0.65));
    cairo_set_line_width(cr, std::max(1.5, rx * 0.07));
    cairo_stroke(cr);
    // Shine.
    cairo_save(cr);
    cairo_translate(cr, cx - rx * 0.4, cy - ry * 0.5);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, rx * 0.28, ry * 0.14);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColor(cr, pal::White, 0.55);
    cairo_fill(cr);
    // Face.
    double er = std::min(rx, ry) * 0.26;
    // The whole face shifts slightly along the gaze, on top of the pupils' own movement, so the
    // head seems to turn.
    Eyes(cr, cx + dx * rx * 0.12, cy - ry * 0.12 + dy * ry * 0.08, rx * 0.62, er, dx, dy, mood == 3, mood == 2);
    cairo_new_path(cr);
    double my = cy + ry * 0.38;
    if (mood == 1) {
        cairo_arc(cr, cx, my, er * 0.45, 0, 2 * M_PI);
        SetColor(cr, pal::Ink);
        cairo_fill(cr);
    } else if (mood == 2) {
        cairo_arc(cr, cx, my + er * 0.6, er * 0.7, M_PI * 1.2, M_PI * 1.8);
        SetColor(cr, pal::Ink);
        cairo_set_line_width(cr, std::max(1.2, er * 0.3));
        cairo_stroke(cr);
    } else {
        cairo_arc(cr, cx, my - er * 0.5, er * 0.8, M_PI * 0.2, M_PI * 0.8);
        SetColor(cr, pal::Ink);
        cairo_set_line_width(cr, std::max(1.2, er * 0.3));
        cairo_stroke(cr);
    }
}

double Hash01(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits and divides by 2^24, so the result is at least 0 and always below 1.
    return (h & 0xFFFFFF) / 16777216.0;
}

// Uses up the current path. The width is measured in the matrix in force now, so undo any scaling
// used to build the path first.
void Stroke(cairo_t* cr, double width, TRgb c, double a) {
    SetColor(cr, c, a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// Offsets run from 0 at (x0, y0) to 1 at (x1, y1), and the colours are opaque. Two stops close
// together make a hard ridge, as Crystal does with 0.48 and 0.52.
void FillStops(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<std::pair<double, TRgb>> stops, bool preserve) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const auto& [at, c] : stops) cairo_pattern_add_color_stop_rgb(p, at, c.r, c.g, c.b);
    FillWith(cr, p, preserve);
}
