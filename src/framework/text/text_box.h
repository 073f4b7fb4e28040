// Text boxes: a text laid out in the current bitmap font inside a box of a
// given width, with forced line breaks, wrapping and alignment.
#pragma once

#include <string>
#include <vector>

// One character placed by a text-box layout: its code point and the
// (whole-pixel) position it is drawn at.
struct TTextBoxGlyph {
    int code;
    int x, y;
};

// Lays out `text` in a box of `width` at (x, y) in the current font and
// returns its height (lines times BMFontHeight). A backslash followed by "n"
// or a carriage return forces a break; words wrap at spaces, and the first
// word on a line stays there however long. align 1 centres each line on the
// box, 2 right-aligns it, anything else aligns left. When `draw` is non-zero
// the characters are drawn one by one (no kerning inside a box).
int DrawTextBox(int x, int y, const std::string& text, int width, int align, int draw);
// The same, breaking a line at any character that would overflow the box.
int DrawTextBoxChars(int x, int y, const std::string& text, int width, int align, int draw);

// The layouts behind the two functions: the characters with their positions,
// in drawing order. Returns the height.
int LayoutTextBox(int x, int y, const std::string& text, int width, int align,
                  std::vector<TTextBoxGlyph>& out);
int LayoutTextBoxChars(int x, int y, const std::string& text, int width, int align,
                       std::vector<TTextBoxGlyph>& out);
