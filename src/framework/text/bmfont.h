// Bitmap fonts: glyph pages described by a BMFont description in XML form,
// drawn glyph by glyph with per-pair kerning. One current font serves the
// free text functions; screens set it before they draw text.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/graphics.h"

// One glyph: its rectangle in page `page` and how it sits on the pen.
class TBMChar {
public:
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0, chnl = 0;
};
using TBMCharPtr = std::shared_ptr<TBMChar>;

class TKerning {
public:
    TKerning() = default;
    TKerning(int first_, int second_, int amount_) : first(first_), second(second_), amount(amount_) {}
    static std::shared_ptr<TKerning> Create(int first, int second, int amount) {
        return std::make_shared<TKerning>(first, second, amount);
    }
    int first = 0, second = 0, amount = 0;
};
using TKerningPtr = std::shared_ptr<TKerning>;

class TBMFont;
using TBMFontPtr = std::shared_ptr<TBMFont>;

class TBMFont {
public:
    std::string Path;
    std::string Name;
    int Height = 0;  // line height
    int CharCount = 0;
    int PageCount = 0;
    int KerningCount = 0;
    int PageWidth = 0, PageHeight = 0;
    int StretchHeight = 0;
    int Padding[4] = {0, 0, 0, 0};  // up, right, down, left
    int Spacing[2] = {0, 0};        // horizontal, vertical
    std::vector<TImagePtr> Pages;   // by page id; null where a page failed
    std::vector<TBMCharPtr> Chars;  // file order; null slots match nothing
    std::vector<TKerningPtr> Kernings;

    // Reads a font description (a loose file or an archive member) and its
    // pages. Null, with a message, when the file is missing or not a usable
    // font. A loaded font becomes the current font.
    static TBMFontPtr Load(const std::string& path);

    // Advances plus left and right padding of the characters the font has;
    // kerning is not included.
    int StringWidth(const std::string& s) const;
    // The average height (glyph height plus top and bottom padding) of the
    // characters the font has; 0 when it has none of them.
    double StringHeight(const std::string& s) const;
    // Draws s with its top-left at (x, y) under the current drawing state;
    // `centre` centres it on x, `alignRight` ends it at x.
    void DrawText(const std::string& s, float x, float y, int centre = 0, int alignRight = 0) const;
    // The first glyph in file order for the first character of ch (or for a code point).
    TBMCharPtr FindChar(const std::string& ch) const;
    TBMCharPtr FindChar(int code) const;
    // The amount of the first pair (a, b) in file order; 0 when none.
    int GetKerning(const TBMCharPtr& a, const TBMCharPtr& b) const;

    // Rebuilds the look-up tables after Chars or Kernings changed by hand.
    void RebuildIndex();

private:
    std::unordered_map<int, TBMCharPtr> charIndex_;
    std::unordered_map<uint64_t, int> kerningIndex_;
};

extern TBMFontPtr gCurrentBMFont;
// No current font. Part of ResetFrameworkGlobals().
void ResetBMFontGlobals();

void SetBMFont(const TBMFontPtr& font);
TBMFontPtr LoadBMFontAndSet(const std::string& path);
// The free text functions use the current font; with none they draw nothing
// and measure 0.
void BMDrawText(const std::string& text, float x, float y, int centre = 0, int alignRight = 0);
int BMTextWidth(const std::string& text);
// The longest leading part of the text, in whole characters, that measures
// at most `width` in the current font (all of it without a font).
std::string BMTextCut(const std::string& text, int width);
// Line height plus top and bottom padding: the line pitch of text boxes.
int BMFontHeight();
int BMTextHeight(const std::string& text);

// Loads a picture (a loose file or an archive member) into an image whose
// sides are powers of two, the picture in its top-left corner and the rest
// transparent. Null, with a message, when the picture cannot be read.
TImagePtr LoadImage2(const std::string& path, int flags);

// Makes the resource manager load "bmfont" entries with LoadBMFontAndSet.
void InstallBMFontLoader();
