// Bitmap fonts for every FONT_ id the game reads. Each face is rendered with
// FreeType, then dressed per glyph: a vertical fill gradient, an optional
// outline grown from the coverage, and an optional blurred drop shadow. The
// glyphs are shelf-packed into power-of-two PNG pages and described in the
// BMFont XML form (info, common, pages, chars, kernings, in that order).
#include "fonts/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "core/files.h"
#include "core/xml_writer.h"

namespace {

enum class TFace { Sans, SansBold, SansCondensedBold, SerifBold, ComicBold, Comic };

struct TFontStyle {
    const char* id;
    TFace face;
    int size;               // pixel size handed to FreeType
    uint32_t top, bottom;   // fill gradient, top of the line to the baseline
    int outline;            // outline radius in pixels (0 = none)
    uint32_t outlineColor;
    int shadowX, shadowY;   // drop shadow offset (0, 0 with alpha 0 = none)
    int shadowBlur;
    float shadowAlpha;
    int lineGap = 0;  // pixels added below every line, for fonts drawn in rows closer than a line
};

// Sizes follow where the game draws each font: flying titles and rising box
// scores are big (the scores are shown scaled down to 0.2-0.6), panel numbers
// medium, help lines and dialog text small. Fonts the game tints with a colour
// (help texts, dialog phrases) stay white so the tint shows true.
const TFontStyle kFonts[] = {
    // Flying titles over the pit ("Stage 3", "Round 2", praise). Centred on
    // x 380, the longest ("Round complete!") keeps clear of the right pillar.
    {"FONT_02", TFace::SansBold, 36, 0xFFF4A8, 0xF0A020, 3, 0x5A2E0A, 3, 3, 2, 0.45f},
    // "+30" rising from a vanished group, drawn at a fraction of its size.
    {"FONT_BLOCK_SCORES", TFace::SansBold, 48, 0xFFFFE8, 0xFFD25A, 4, 0x4A2608, 0, 0, 0, 0.0f},
    // Score and coin counters of the puzzle panel.
    {"FONT_SCORES", TFace::SansBold, 22, 0xFFF0A0, 0xE89A18, 2, 0x4A2608, 1, 2, 1, 0.5f},
    // Help lines, floating labels, version text: tinted by the caller.
    {"FONT_HELP", TFace::SansBold, 15, 0xFFFFFF, 0xFFFFFF, 0, 0, 1, 1, 1, 0.55f},
    // Puzzle and village dialog phrases, printed in span colours over a cloud.
    {"FONT_COMIC", TFace::ComicBold, 18, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0, 0.0f},
    // Comics captions and the loading hint, white over pictures.
    {"FONT_COMICS", TFace::ComicBold, 22, 0xFFFFFF, 0xF2ECDC, 1, 0x2A1A10, 2, 2, 2, 0.5f},
    // Main-menu help and player lines.
    {"FONT_HI", TFace::SansBold, 18, 0xFFFFFF, 0xF6EAD2, 1, 0x2A1A10, 1, 2, 1, 0.5f},
    // Message-box text: dark brown on the boxes' cream panels, with a rim of
    // the panel's own cream (the rim keeps the advances the boxes measure).
    {"FONT_POPUP", TFace::ComicBold, 21, 0x4A2E18, 0x2E1A0C, 2, 0xF8ECD0, 0, 0, 0, 0.0f},
    // Player names in the profile list and the name box. The list's rows are
    // 0.8 of a line apart: a thin rim, a short shadow and a gap under each
    // line keep a name's letters inside its row and five rows inside the
    // list's well.
    {"FONT_USERLIST", TFace::SansBold, 18, 0xFFFBEA, 0xF6D98A, 1, 0x3C2410, 0, 1, 0, 0.45f, 5},
    // High-score table rows.
    {"FONT_HIGH_SCORES", TFace::SerifBold, 22, 0xFFF6D8, 0xF2C46A, 2, 0x3C2410, 1, 2, 1, 0.45f},
    // Level numbers on the level-select thumbnails.
    {"FONT_LEVEL_SELECT", TFace::SansBold, 16, 0xFFFFFF, 0xDDEEFF, 2, 0x14304C, 1, 1, 1, 0.45f},
    // Counters of the level-complete tally and the build dialog's prices.
    {"FONT_COMPLETE_SCORES", TFace::SansBold, 26, 0xFFF4B0, 0xEE9E1C, 2, 0x4A2608, 2, 2, 1, 0.5f},
    // Score and coin counters of the village panel.
    // The village panel's counters: six digits fit between the coin icon and
    // the counter box's right edge.
    {"FONT_VILLAGE_SCORES", TFace::SansCondensedBold, 15, 0xFFF0A0, 0xE89A18, 1, 0x4A2608, 0, 0, 0, 0.0f},
    // Build dialog: building title.
    {"FONT_BUILD_01", TFace::SerifBold, 17, 0xFFF8E0, 0xF4CE78, 2, 0x4A2E18, 1, 2, 1, 0.45f},
    // Build dialog: building description.
    {"FONT_BUILD_02", TFace::Sans, 15, 0x4A2E18, 0x4A2E18, 0, 0, 1, 1, 1, 0.55f},
};

const int kGlyphGap = 2;  // empty pixels between glyphs on a page (filtering)

std::vector<std::string> FaceCandidates(TFace face) {
    const std::string dv = "/usr/share/fonts/truetype/dejavu/";
    switch (face) {
    case TFace::Sans: return {dv + "DejaVuSans.ttf"};
    case TFace::SansBold: return {dv + "DejaVuSans-Bold.ttf"};
    case TFace::SansCondensedBold: return {dv + "DejaVuSansCondensed-Bold.ttf", dv + "DejaVuSans-Bold.ttf"};
    case TFace::SerifBold: return {dv + "DejaVuSerif-Bold.ttf", dv + "DejaVuSans-Bold.ttf"};
    case TFace::ComicBold:
        return {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                "/usr/share/fonts/truetype/comic-neue/ComicNeue-Bold.ttf", dv + "DejaVuSans-Bold.ttf"};
    case TFace::Comic:
        return {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
                "/usr/share/fonts/truetype/comic-neue/ComicNeue-Regular.ttf", dv + "DejaVuSans.ttf"};
    }
    return {};
}

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The characters every font carries: Latin-1 and the typographic marks that
// hand-written texts tend to contain.
std::vector<int> CharacterSet() {
    std::vector<int> codes;
    for (int c = 32; c <= 126; ++c) codes.push_back(c);
    for (int c = 160; c <= 255; ++c) codes.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026, 0x20AC}) codes.push_back(c);
    return codes;
}

struct TRgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Straight-alpha "source over destination".
TRgba Over(const TRgba& dst, float sr, float sg, float sb, float sa) {
    TRgba out;
    out.a = sa + dst.a * (1.0f - sa);
    if (out.a <= 0.0f) return TRgba{sr, sg, sb, 0.0f};
    float k = dst.a * (1.0f - sa);
    out.r = (sr * sa + dst.r * k) / out.a;
    out.g = (sg * sa + dst.g * k) / out.a;
    out.b = (sb * sa + dst.b * k) / out.a;
    return out;
}

float Channel(uint32_t rgb, int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f; }

uint8_t ToByte(float v) {
    v = std::min(1.0f, std::max(0.0f, v));
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

struct TGlyph {
    int code = 0;
    int w = 0, h = 0;            // trimmed bitmap size
    int xoffset = 0, yoffset = 0;
    int xadvance = 0;
    std::vector<uint8_t> rgba;   // w * h * 4
    int page = 0, x = 0, y = 0;  // placement
};

// One direction of the box blur: each value becomes the mean of the values
// within `radius` along that direction; cells past the edge count as empty.
void BlurPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int radius, bool vertical) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int k = -radius; k <= radius; ++k) {
                int xx = vertical ? x : x + k, yy = vertical ? y + k : y;
                if (xx >= 0 && xx < w && yy >= 0 && yy < h) s += in[yy * w + xx];
            }
            out[y * w + x] = s / static_cast<float>(2 * radius + 1);
        }
}

// A separable box blur of an alpha plane, run twice for a softer falloff.
void BoxBlur(std::vector<float>& a, int w, int h, int radius) {
    if (radius <= 0) return;
    std::vector<float> tmp(a.size());
    for (int pass = 0; pass < 2; ++pass) {
        BlurPass(a, tmp, w, h, radius, false);
        BlurPass(tmp, a, w, h, radius, true);
    }
}

// Renders and dresses one glyph. `base` is the baseline's distance from the
// top of the line, which the fill gradient spans.
TGlyph DressGlyph(FT_Face face, int code, const TFontStyle& st, int base) {
    TGlyph g;
    g.code = code;
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        throw std::runtime_error("FreeType cannot render character " + std::to_string(code));
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.xadvance = static_cast<int>((slot->advance.x + 32) >> 6) + st.outline;
    if (bm.width == 0 || bm.rows == 0) return g;

    const int margin = st.outline + std::max(std::abs(st.shadowX), std::abs(st.shadowY)) + 2 * st.shadowBlur + 1;
    const int bw = static_cast<int>(bm.width), bh = static_cast<int>(bm.rows);
    const int W = bw + 2 * margin, H = bh + 2 * margin;
    std::vector<float> cov(static_cast<size_t>(W) * H, 0.0f);
    for (int y = 0; y < bh; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < bw; ++x) {
            float v;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) ? 1.0f : 0.0f;
            else
                v = static_cast<float>(row[x]) / 255.0f;
            cov[(y + margin) * W + x + margin] = v;
        }
    }

    // The outline: coverage spread over a disc with an anti-aliased rim,
    // scattered from the covered pixels only.
    std::vector<float> body = cov;
    if (st.outline > 0) {
        const int r = st.outline;
        struct TTap {
            int dx, dy;
            float w;
        };
        std::vector<TTap> taps;
        for (int dy = -r - 1; dy <= r + 1; ++dy)
            for (int dx = -r - 1; dx <= r + 1; ++dx) {
                float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                float wgt = std::min(1.0f, std::max(0.0f, static_cast<float>(r) + 1.0f - d));
                if (wgt > 0.0f) taps.push_back({dx, dy, wgt});
            }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float c = cov[y * W + x];
                if (c <= 0.0f) continue;
                for (const TTap& t : taps) {
                    const int xx = x + t.dx, yy = y + t.dy;
                    if (xx < 0 || xx >= W || yy < 0 || yy >= H) continue;
                    float& b = body[yy * W + xx];
                    b = std::max(b, c * t.w);
                }
            }
    }

    std::vector<float> shadow;
    if (st.shadowAlpha > 0.0f) {
        shadow.assign(cov.size(), 0.0f);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int sx = x - st.shadowX, sy = y - st.shadowY;
                if (sx >= 0 && sx < W && sy >= 0 && sy < H) shadow[y * W + x] = body[sy * W + sx];
            }
        BoxBlur(shadow, W, H, st.shadowBlur);
    }

    // Compose: shadow, then outline, then the gradient fill.
    const int top = slot->bitmap_top;
    std::vector<TRgba> px(cov.size());
    const float edgeR = Channel(st.outline > 0 ? st.outlineColor : st.bottom, 16);
    const float edgeG = Channel(st.outline > 0 ? st.outlineColor : st.bottom, 8);
    const float edgeB = Channel(st.outline > 0 ? st.outlineColor : st.bottom, 0);
    for (int y = 0; y < H; ++y) {
        // Line-relative row of this pixel: 0 at the top of the line, base at the baseline.
        float ly = static_cast<float>(base - top - margin + y);
        float t = std::min(1.0f, std::max(0.0f, ly / static_cast<float>(std::max(1, base))));
        float fr = Channel(st.top, 16) * (1 - t) + Channel(st.bottom, 16) * t;
        float fg = Channel(st.top, 8) * (1 - t) + Channel(st.bottom, 8) * t;
        float fb = Channel(st.top, 0) * (1 - t) + Channel(st.bottom, 0) * t;
        for (int x = 0; x < W; ++x) {
            size_t i = static_cast<size_t>(y) * W + x;
            TRgba p{edgeR, edgeG, edgeB, 0.0f};
            if (!shadow.empty()) p = Over(p, 0.0f, 0.0f, 0.0f, shadow[i] * st.shadowAlpha);
            if (st.outline > 0) p = Over(p, Channel(st.outlineColor, 16), Channel(st.outlineColor, 8),
                                         Channel(st.outlineColor, 0), body[i]);
            p = Over(p, fr, fg, fb, cov[i]);
            px[i] = p;
        }
    }

    // Trim to the pixels that show.
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (ToByte(px[static_cast<size_t>(y) * W + x].a) > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return g;
    g.w = x1 - x0 + 1;
    g.h = y1 - y0 + 1;
    g.xoffset = slot->bitmap_left - margin + x0;
    g.yoffset = base - top - margin + y0;
    g.rgba.resize(static_cast<size_t>(g.w) * g.h * 4);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            const TRgba& p = px[static_cast<size_t>(y + y0) * W + x + x0];
            uint8_t* d = &g.rgba[(static_cast<size_t>(y) * g.w + x) * 4];
            d[0] = ToByte(p.r);
            d[1] = ToByte(p.g);
            d[2] = ToByte(p.b);
            d[3] = ToByte(p.a);
        }
    return g;
}

// Shelf packing in a fixed order; returns the number of pages used, or 0 when
// a glyph is larger than a page.
int Pack(std::vector<TGlyph>& glyphs, const std::vector<size_t>& order, int pw, int ph, int maxPages) {
    int page = 0, x = kGlyphGap, y = kGlyphGap, shelf = 0;
    for (size_t idx : order) {
        TGlyph& g = glyphs[idx];
        if (g.w == 0 || g.h == 0) {
            g.page = 0;
            g.x = g.y = 0;
            continue;
        }
        if (g.w + 2 * kGlyphGap > pw || g.h + 2 * kGlyphGap > ph) return 0;
        if (x + g.w + kGlyphGap > pw) {
            x = kGlyphGap;
            y += shelf + kGlyphGap;
            shelf = 0;
        }
        if (y + g.h + kGlyphGap > ph) {
            if (++page >= maxPages) return 0;
            x = kGlyphGap;
            y = kGlyphGap;
            shelf = 0;
        }
        g.page = page;
        g.x = x;
        g.y = y;
        x += g.w + kGlyphGap;
        shelf = std::max(shelf, g.h);
    }
    return page + 1;
}

void WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        throw std::runtime_error("PNG encoding failed for " + path);
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

std::string AsciiName(const char* s) {
    std::string out;
    for (const char* p = s; p && *p; ++p)
        if (*p >= 32 && *p < 127 && *p != '"' && *p != '<' && *p != '>' && *p != '&') out += *p;
    return out;
}

TGenEntry MakeFont(FT_Library lib, const TFontStyle& st, const std::string& programDir) {
    std::string facePath;
    for (const std::string& c : FaceCandidates(st.face))
        if (FileExists(c)) {
            facePath = c;
            break;
        }
    if (facePath.empty()) throw std::runtime_error(std::string("no font face found for ") + st.id);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, facePath.c_str(), 0, &face) != 0) throw std::runtime_error("cannot open " + facePath);
    struct TFaceGuard {
        FT_Face f;
        ~TFaceGuard() { FT_Done_Face(f); }
    } guard{face};
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(st.size));

    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6) + st.outline + st.lineGap;
    const int base = ascender + st.outline;

    std::vector<TGlyph> glyphs;
    for (int code : CharacterSet()) {
        if (code != 32 && FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0) continue;
        glyphs.push_back(DressGlyph(face, code, st, base));
    }

    // Tallest first, then by code, so the packing is the same on every run.
    std::vector<size_t> order(glyphs.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (glyphs[a].h != glyphs[b].h) return glyphs[a].h > glyphs[b].h;
        return glyphs[a].code < glyphs[b].code;
    });
    static const int kSizes[][2] = {{128, 128}, {256, 128}, {256, 256}, {512, 256},
                                    {512, 512}, {1024, 512}, {1024, 1024}};
    int pw = 0, ph = 0, pages = 0;
    for (const auto& s : kSizes) {
        pages = Pack(glyphs, order, s[0], s[1], 1);
        if (pages > 0) {
            pw = s[0];
            ph = s[1];
            break;
        }
    }
    if (pages == 0) {
        pw = ph = 1024;
        pages = Pack(glyphs, order, pw, ph, 16);
        if (pages == 0) throw std::runtime_error(std::string("glyphs do not fit the pages of ") + st.id);
    }

    const std::string stem = Lower(st.id);
    const std::string dir = programDir + "/data/fonts";
    MakeParentDirs(dir + "/");

    const uint32_t edge = st.outline > 0 ? st.outlineColor : st.bottom;
    for (int p = 0; p < pages; ++p) {
        std::vector<uint8_t> img(static_cast<size_t>(pw) * ph * 4);
        for (size_t i = 0; i < img.size(); i += 4) {
            img[i] = static_cast<uint8_t>(edge >> 16);
            img[i + 1] = static_cast<uint8_t>(edge >> 8);
            img[i + 2] = static_cast<uint8_t>(edge);
            img[i + 3] = 0;
        }
        for (const TGlyph& g : glyphs) {
            if (g.page != p || g.w == 0) continue;
            for (int y = 0; y < g.h; ++y)
                std::copy_n(&g.rgba[static_cast<size_t>(y) * g.w * 4], g.w * 4,
                            &img[(static_cast<size_t>(g.y + y) * pw + g.x) * 4]);
        }
        WritePng(dir + "/" + stem + "_" + std::to_string(p) + ".png", pw, ph, img);
    }

    // Kerning between the printable ASCII characters, where the face has it.
    std::vector<std::array<int, 3>> kerns;
    if (FT_HAS_KERNING(face)) {
        for (int a = 33; a <= 126; ++a)
            for (int b = 33; b <= 126; ++b) {
                FT_Vector k;
                FT_UInt ga = FT_Get_Char_Index(face, static_cast<FT_ULong>(a));
                FT_UInt gb = FT_Get_Char_Index(face, static_cast<FT_ULong>(b));
                if (!ga || !gb || FT_Get_Kerning(face, ga, gb, FT_KERNING_DEFAULT, &k) != 0) continue;
                int amount = static_cast<int>(std::lround(static_cast<double>(k.x) / 64.0));
                if (amount != 0) kerns.push_back({a, b, amount});
            }
    }

    TXmlWriter xml(true);
    xml.Open("font");
    const std::string gap = std::to_string(kGlyphGap);
    xml.Leaf("info", {{"face", AsciiName(face->family_name)},
                      {"size", std::to_string(st.size)},
                      {"bold", "1"},
                      {"italic", "0"},
                      {"charset", ""},
                      {"unicode", "1"},
                      {"stretchH", "100"},
                      {"smooth", "1"},
                      {"aa", "1"},
                      {"padding", "0,0,0,0"},
                      {"spacing", gap + "," + gap},
                      {"outline", std::to_string(st.outline)}});
    xml.Leaf("common", {{"lineHeight", std::to_string(lineHeight)},
                        {"base", std::to_string(base)},
                        {"scaleW", std::to_string(pw)},
                        {"scaleH", std::to_string(ph)},
                        {"pages", std::to_string(pages)},
                        {"packed", "0"},
                        {"alphaChnl", "0"},
                        {"redChnl", "0"},
                        {"greenChnl", "0"},
                        {"blueChnl", "0"}});
    xml.Open("pages");
    for (int p = 0; p < pages; ++p)
        xml.Leaf("page", {{"id", std::to_string(p)}, {"file", stem + "_" + std::to_string(p) + ".png"}});
    xml.Close();
    xml.Open("chars", {{"count", std::to_string(glyphs.size())}});
    for (const TGlyph& g : glyphs)
        xml.Leaf("char", {{"id", std::to_string(g.code)},
                          {"x", std::to_string(g.x)},
                          {"y", std::to_string(g.y)},
                          {"width", std::to_string(g.w)},
                          {"height", std::to_string(g.h)},
                          {"xoffset", std::to_string(g.xoffset)},
                          {"yoffset", std::to_string(g.yoffset)},
                          {"xadvance", std::to_string(g.xadvance)},
                          {"page", std::to_string(g.page)},
                          {"chnl", "15"}});
    xml.Close();
    xml.Open("kernings", {{"count", std::to_string(kerns.size())}});
    for (const auto& k : kerns)
        xml.Leaf("kerning",
                 {{"first", std::to_string(k[0])}, {"second", std::to_string(k[1])}, {"amount", std::to_string(k[2])}});
    xml.Close();
    xml.Close();

    const std::string xmlPath = dir + "/" + stem + ".xml";
    if (!WriteXml(xmlPath, xml)) throw std::runtime_error("cannot write " + xmlPath);

    TGenEntry e;
    e.element = "bmfont";
    e.group = "Init";
    e.id = st.id;
    e.path = "data/fonts/" + stem + ".xml";
    e.attrs.push_back({"size", std::to_string(st.size)});
    return e;
}

}  // namespace

std::vector<TGenEntry> GenerateFonts(const std::string& programDir) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType cannot start");
    std::vector<TGenEntry> entries;
    try {
        for (const TFontStyle& st : kFonts) entries.push_back(MakeFont(lib, st, programDir));
    } catch (...) {
        FT_Done_FreeType(lib);
        throw;
    }
    FT_Done_FreeType(lib);
    return entries;
}
