#include "framework/text/text_box.h"

#include "framework/text/bmfont.h"
#include "platform/text_stream.h"

namespace {

const int kBreak = 13;

// Width of one character in the current font (what BMTextWidth gives for it).
float CharWidth(int code) {
    if (!gCurrentBMFont) return 0;
    TBMCharPtr c = gCurrentBMFont->FindChar(code);
    if (!c) return 0;
    return static_cast<float>(c->xadvance + gCurrentBMFont->Padding[1] + gCurrentBMFont->Padding[3]);
}

// The text's code points with every backslash-"n" pair turned into a break.
std::vector<int> PrepareText(const std::string& text) {
    std::vector<int> in = Utf8ToCodePoints(text);
    std::vector<int> out;
    out.reserve(in.size() + 1);
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == 'n') {
            out.push_back(kBreak);
            ++i;
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

int AlignedX(int x, int width, int align) {
    if (align == 1) return static_cast<int>(x + width / 2.0f);
    if (align == 2) return x + width;
    return x;
}

// Places the lines one below the other, each aligned on `lineX`; characters
// below 32 are neither placed nor measured.
void PlaceLines(const std::vector<std::vector<int>>& lines, int lineX, int y, int align, int pitch,
                std::vector<TTextBoxGlyph>& out) {
    float cy = static_cast<float>(y);
    for (const auto& line : lines) {
        float cx = static_cast<float>(lineX);
        for (int ch : line) {
            if (ch < 32) continue;
            if (align == 1) cx -= CharWidth(ch) / 2;
            else if (align == 2) cx -= CharWidth(ch);
        }
        for (int ch : line) {
            if (ch < 32) continue;
            out.push_back({ch, static_cast<int>(cx), static_cast<int>(cy)});
            cx += CharWidth(ch);
        }
        cy += static_cast<float>(pitch);
    }
}

void DrawGlyphs(const std::vector<TTextBoxGlyph>& glyphs) {
    std::string one;
    for (const auto& g : glyphs) {
        one.clear();
        AppendUtf8(one, g.code);
        BMDrawText(one, static_cast<float>(g.x), static_cast<float>(g.y), 0, 0);
    }
}

}  // namespace

// Word wrapping. A word moves to a new line when the running width of the
// line, counting the current character, plus that character's width once
// more reaches the box width, provided the line already holds an earlier
// word; the first word of a line is therefore never moved. The walk then
// resumes at the moved word's second character on the new, empty line, so
// the new line's measure leaves out the width of the word's first
// character. A forced break starts a new, empty line: what follows it is
// measured as the first word of that line.
int LayoutTextBox(int x, int y, const std::string& text, int width, int align,
                  std::vector<TTextBoxGlyph>& out) {
    out.clear();
    const int fh = BMFontHeight();
    // 1-based positions, as the walk counts them; the appended space ends the last word.
    std::vector<int> t(1, 0);
    for (int ch : PrepareText(text)) t.push_back(ch);
    t.push_back(' ');
    const int n = static_cast<int>(t.size()) - 1;

    int h = fh;
    int p = 0;  // the end of the last word (a space, or a forced break)
    float lineW = 0, prevW = 0;
    auto nextSpace = [&](int from) {
        for (int k = from + 1; k <= n; ++k)
            if (t[k] == ' ') return k;
        return 0;
    };
    while (int e = nextSpace(p)) {
        int i = p + 1;
        while (i <= e) {
            int ch = t[i];
            if (ch == kBreak) {
                // The rest of this word is walked again as the first word of the next line.
                h += fh;
                lineW = 0;
                ++i;
                break;
            }
            float w = ch >= 32 ? CharWidth(ch) : 0;
            lineW += w;
            if (lineW + w >= width && prevW > 0) {
                t[p] = kBreak;  // the space before this word
                lineW = 0;
                prevW = 0;
                h += fh;
                i = p + 2;
                continue;
            }
            ++i;
        }
        p = i - 1;  // the last position examined: normally e, or the forced break
        prevW = lineW;
    }

    t[n] = kBreak;
    std::vector<std::vector<int>> lines(1);
    for (int k = 1; k <= n; ++k) {
        if (t[k] == kBreak) {
            if (k < n) lines.emplace_back();
        } else {
            lines.back().push_back(t[k]);
        }
    }
    PlaceLines(lines, AlignedX(x, width, align), y, align, fh, out);
    return h;
}

// Character wrapping: a character that would make the line wider than the
// box starts a new line, unless it is the first character of its line.
int LayoutTextBoxChars(int x, int y, const std::string& text, int width, int align,
                       std::vector<TTextBoxGlyph>& out) {
    out.clear();
    const int fh = BMFontHeight();
    std::vector<std::vector<int>> lines(1);
    float lineW = 0;
    for (int ch : PrepareText(text)) {
        if (ch == kBreak) {
            lines.emplace_back();
            lineW = 0;
            continue;
        }
        if (ch < 32) continue;
        float w = CharWidth(ch);
        if (!lines.back().empty() && lineW + w > width) {
            lines.emplace_back();
            lineW = 0;
        }
        lines.back().push_back(ch);
        lineW += w;
    }
    PlaceLines(lines, AlignedX(x, width, align), y, align, fh, out);
    return static_cast<int>(lines.size()) * fh;
}

int DrawTextBox(int x, int y, const std::string& text, int width, int align, int draw) {
    std::vector<TTextBoxGlyph> glyphs;
    int h = LayoutTextBox(x, y, text, width, align, glyphs);
    if (draw) DrawGlyphs(glyphs);
    return h;
}

int DrawTextBoxChars(int x, int y, const std::string& text, int width, int align, int draw) {
    std::vector<TTextBoxGlyph> glyphs;
    int h = LayoutTextBoxChars(x, y, text, width, align, glyphs);
    if (draw) DrawGlyphs(glyphs);
    return h;
}
