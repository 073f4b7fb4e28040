/*
 * Builds one picture out of many frames, laid out as a grid of equal cells. ComposeSheet works out
 * the grid, paints the backing, then takes the cells in order: a shrunk frame or a black box
 * first, the number over it last. That order matters because Fill replaces pixels and does not
 * blend, so whatever is drawn later wins.
 */
#include "sheet.h"

#include <algorithm>
#include <string>

#include "framework/core/screen_size.h"

namespace {

constexpr int kShrink = 4;      // frame pixels per thumbnail pixel, each way
// Taken from the screen size, not from each frame. A smaller frame leaves the rest of its cell in
// the backing colour, and a larger one is cut at the right and bottom.
constexpr int kThumbW = kScreenW / kShrink, kThumbH = kScreenH / kShrink;
constexpr int kGap = 8;
constexpr uint32_t kBacking = 0xFF202428u;
constexpr uint32_t kLabelBack = 0xE0000000u;
constexpr uint32_t kLabelInk = 0xFFFFE680u;
constexpr int kDot = 3;  // label pixels per digit-font pixel

// Digits 0-9 in a 3x5 font, one row of three bits per entry, top row first.
constexpr unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

void Fill(TPixmap& p, int x, int y, int w, int h, uint32_t argb) {
    // Clipped to the pixmap on all four sides, so a box may hang over an edge.
    for (int j = std::max(0, y); j < std::min(p.Height(), y + h); ++j)
        for (int i = std::max(0, x); i < std::min(p.Width(), x + w); ++i) p.Row(j)[i] = argb;
}

// The frame shrunk into the sheet at (x, y).
void DrawThumb(TPixmap& sheet, const TPixmap& frame, int x, int y) {
    for (int ty = 0; ty < kThumbH; ++ty) {
        for (int tx = 0; tx < kThumbW; ++tx) {
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int j = ty * kShrink; j < std::min(frame.Height(), (ty + 1) * kShrink); ++j) {
                for (int i = tx * kShrink; i < std::min(frame.Width(), (tx + 1) * kShrink); ++i) {
                    const uint32_t c = frame.Row(j)[i];
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                    ++n;
                }
            }
            // n counts only the pixels inside the frame: a block with two of its four columns
            // inside divides by 8, not 16. A block wholly outside has n 0 and is skipped.
            if (n) sheet.WritePixel(x + tx, y + ty, 0xFF000000u | (r / n) << 16 | (g / n) << 8 | (b / n));
        }
    }
}

void DrawNumber(TPixmap& sheet, int number, int x, int y) {
    const std::string text = std::to_string(number);
    // Each digit takes 12 pixels and the border 3 more, so "7" is 15 wide and "42" is 27.
    const int w = static_cast<int>(text.size()) * 4 * kDot + kDot, h = 7 * kDot;
    Fill(sheet, x, y, w, h, kLabelBack);
    for (size_t k = 0; k < text.size(); ++k) {
        // The font holds digits only, so number must be 0 or above.
        const unsigned char* glyph = kDigits[text[k] - '0'];
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (glyph[row] & (4 >> col))
                    Fill(sheet, x + kDot * (2 + col) + static_cast<int>(k) * 4 * kDot - kDot, y + kDot * (1 + row), kDot,
                         kDot, kLabelInk);
    }
}

}  // namespace

TPixmapPtr ComposeSheet(const std::vector<TSheetCell>& cells, int columns) {
    columns = std::max(1, columns);
    const int count = static_cast<int>(cells.size());
    // Rounded up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = std::max(1, (count + columns - 1) / columns);
    const int shown = std::max(1, std::min(count, columns));
    TPixmapPtr sheet =
        CreatePixmap(kGap + shown * (kThumbW + kGap), kGap + rows * (kThumbH + kGap));
    Fill(*sheet, 0, 0, sheet->Width(), sheet->Height(), kBacking);
    for (int i = 0; i < count; ++i) {
        const int x = kGap + (i % columns) * (kThumbW + kGap), y = kGap + (i / columns) * (kThumbH + kGap);
        if (cells[i].frame)
            DrawThumb(*sheet, *cells[i].frame, x, y);
        else
            Fill(*sheet, x, y, kThumbW, kThumbH, 0xFF000000u);
        DrawNumber(*sheet, cells[i].number, x, y);
    }
    return sheet;
}
