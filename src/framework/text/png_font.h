// An image font made from a PNG atlas and a glyph table, usable wherever the
// drawing layer takes an image font.
//
// Glyph table (<name>.fnt, 32-bit little-endian signed integers): spacing,
// base height H0, glyph count N (at least 1), one unused value, then N
// records of code, x, y, width, height (the glyph's rectangle in the atlas).
// The atlas is <name>.png.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/pixmap.h"

// One glyph: a window onto the atlas (shared pixels); w holds the glyph's
// width plus the font's spacing.
class TPNGChar : public TImageGlyph {
public:
    int Code = 0;
    int Kearning = 0;  // kept, not used
    int Advance() const { return w; }
};
using TPNGCharPtr = std::shared_ptr<TPNGChar>;

class TPNGFont;
using TPNGFontPtr = std::shared_ptr<TPNGFont>;

class TPNGFont : public TImageFont {
public:
    static const int kMaxCodes = 300;

    std::array<TPNGCharPtr, kMaxCodes> Characters;  // by code 0..299; null where none
    int FHeight = 0;
    TPixmapPtr font;  // the atlas
    int Kearning = 0; // spacing added to every glyph's advance

    int Height() const override { return FHeight; }
    int CountGlyphs() const override { return kMaxCodes; }
    // The code itself when the font has a glyph for it, else -1.
    int CharToGlyph(int code) const override;
    TImageGlyphPtr LoadGlyph(int index) override;

    // Reads <name>.png and <name>.fnt as plain files. False, with a log line,
    // when either is missing or the table is damaged.
    bool LoadPNGFont(const std::string& name);
    // Advances of all characters but the last, plus the image width of the
    // last; characters without glyph count 0.
    int TextWidth(const std::string& text) const;
    // Draws each glyph at the pen, starting at (x, y); after each the pen
    // moves by (advance * ix, advance * jx).
    void Draw(const std::string& text, float x, float y, float ix, float iy, float jx, float jy) const;
};

// A font read from <name>.png and <name>.fnt; null when it cannot be read.
TPNGFontPtr LoadPNGFontFile(const std::string& name);
