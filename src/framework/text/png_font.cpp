/*
 * Turns a PNG atlas and its binary glyph table into glyph windows indexed by character code, then
 * measures and draws UTF-8 text with them. LoadPNGFont fills the font and has to succeed before
 * measuring or drawing means anything; LoadPNGFontFile wraps that order and hands out a loaded
 * font or null. TextWidth and Draw both send each code point through CharToGlyph, so a character
 * without a glyph takes no room and does not move the pen.
 */
#include "framework/text/png_font.h"

#include "framework/text/log.h"
#include "platform/text_stream.h"

namespace {

// More records than any atlas of 300 codes can need; a larger count is a damaged table.
const int kMaxRecords = 65536;
// The spacing and line height a table may give, in pixels: beyond any atlas
// side, and small enough that the sums built from them stay within an int.
const int kMaxMetric = 16384;

}  // namespace

int TPNGFont::CharToGlyph(int code) const {
    if (code < 0 || code >= kMaxCodes) return -1;
    return Characters[static_cast<size_t>(code)] ? code : -1;
}

// The index is the character code itself. An empty slot and an index out of range, CharToGlyph's
// -1 included, both give null.
TImageGlyphPtr TPNGFont::LoadGlyph(int index) {
    if (index < 0 || index >= kMaxCodes) return nullptr;
    return Characters[static_cast<size_t>(index)];
}

bool TPNGFont::LoadPNGFont(const std::string& name) {
    font = LoadPixmap(name + ".png");
    if (!font) {
        LogWrite("PNG font atlas not found: " + name + ".png", LOG_ERROR);
        return false;
    }
    TStreamPtr s = ReadStream(name + ".fnt");
    if (!s) {
        LogWrite("PNG font table not found: " + name + ".fnt", LOG_ERROR);
        return false;
    }
    try {
        Kearning = ReadInt(*s);
        const int h0 = ReadInt(*s);
        const int count = ReadInt(*s);
        ReadInt(*s);
        // At least one record also keeps the division by count after the loop defined.
        if (count < 1 || count > kMaxRecords) {
            LogWrite("PNG font " + name + ": glyph count " + std::to_string(count) + " out of range", LOG_ERROR);
            CloseStream(s);
            return false;
        }
        if (Kearning < -kMaxMetric || Kearning > kMaxMetric || h0 < 0 || h0 > kMaxMetric) {
            LogWrite("PNG font " + name + ": spacing " + std::to_string(Kearning) + " or height " +
                         std::to_string(h0) + " out of range",
                     LOG_ERROR);
            Kearning = 0;
            CloseStream(s);
            return false;
        }
        Characters.fill(nullptr);
        FHeight = h0;
        // A default space without an image, a quarter of the base height wide: h0 of 20 moves the
        // pen by 5. A table record for code 32 replaces it.
        auto space = std::make_shared<TPNGChar>();
        space->Code = 32;
        space->w = h0 / 4;
        space->h = h0;
        space->advance = static_cast<float>(space->w);
        Characters[32] = space;

        for (int i = 0; i < count; ++i) {
            const int code = ReadInt(*s), x = ReadInt(*s), y = ReadInt(*s);
            const int w = ReadInt(*s), h = ReadInt(*s);
            // The sums are taken in long long: x near the top of int plus w would overflow and
            // could pass as inside the atlas.
            if (w < 0 || h < 0 || x < 0 || y < 0 || x + static_cast<long long>(w) > font->Width() ||
                y + static_cast<long long>(h) > font->Height()) {
                LogWrite("PNG font " + name + ": glyph " + std::to_string(code) +
                             " lies outside the atlas, ignored", LOG_ERROR);
                continue;
            }
            FHeight += h;
            if (code < 0 || code >= kMaxCodes) continue;
            auto glyph = std::make_shared<TPNGChar>();
            glyph->Code = code;
            // An empty rectangle gets no image but keeps its record, so it still moves the pen.
            if (w > 0 && h > 0) glyph->image = LoadImage(PixmapWindow(font, x, y, w, h), FILTEREDIMAGE);
            glyph->x = 0;
            glyph->y = 0;
            // The spacing goes into w, not into the image: a glyph 10 wide with spacing 2 advances
            // by 12, and two of them measure 12 + 10 = 22 in TextWidth.
            glyph->w = w + Kearning;
            glyph->h = h;
            glyph->advance = static_cast<float>(glyph->w);
            Characters[static_cast<size_t>(code)] = glyph;
        }
        FHeight /= count;
    } catch (const TStreamError&) {
        // The glyphs read so far stay in the object and FHeight is still an undivided sum, so
        // after false the font is not usable.
        LogWrite("PNG font " + name + ": the glyph table ends early", LOG_ERROR);
        CloseStream(s);
        return false;
    }
    CloseStream(s);
    return true;
}

int TPNGFont::TextWidth(const std::string& text) const {
    std::vector<int> codes = Utf8ToCodePoints(text);
    int width = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        int g = CharToGlyph(codes[i]);
        if (g < 0) continue;
        const TPNGChar& c = *Characters[static_cast<size_t>(g)];
        if (i + 1 < codes.size()) width += c.Advance();
        else if (c.image) width += c.image->width;
    }
    return width;
}

void TPNGFont::Draw(const std::string& text, float x, float y, float ix, float iy, float jx, float jy) const {
    for (int code : Utf8ToCodePoints(text)) {
        int g = CharToGlyph(code);
        if (g < 0) continue;
        const TPNGChar& c = *Characters[static_cast<size_t>(g)];
        if (c.image) DrawImage(c.image, x, y, c.frame);
        x += c.Advance() * ix;
        y += c.Advance() * jx;
    }
}

TPNGFontPtr LoadPNGFontFile(const std::string& name) {
    auto f = std::make_shared<TPNGFont>();
    if (!f->LoadPNGFont(name)) return nullptr;
    return f;
}
