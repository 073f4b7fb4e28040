/*
 * Judges how legible filled text is on a drawn frame. MeasureContrast marks the pixels close to
 * the fill colour, counts marks around each pixel through a summed-area table, and so picks out
 * the ground near the letters. Luminance turns both groups into light for the ratio, and BoxLight
 * sums the same light over a box without marking anything.
 */
#include "support/text_contrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

double Luminance(uint32_t rgb) {
    auto lin = [](uint32_t c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin((rgb >> 16) & 0xFF) + 0.7152 * lin((rgb >> 8) & 0xFF) + 0.0722 * lin(rgb & 0xFF);
}

namespace {

// How many marked cells lie within Chebyshev distance r of each cell: a
// box sum over a summed-area table of the marks.
class TMarkCounts {
public:
    // Row 0 and column 0 stay zero, so sums at the picture's left and top edges need no special
    // case.
    TMarkCounts(const std::vector<char>& marks, int w, int h)
        : w_(w), h_(h), sums_(static_cast<size_t>(w + 1) * (h + 1), 0) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                sums_[At(x + 1, y + 1)] = marks[static_cast<size_t>(y) * w + x] + sums_[At(x, y + 1)] +
                                          sums_[At(x + 1, y)] - sums_[At(x, y)];
    }
    bool AnyWithin(int x, int y, int r) const {
        // The window is clipped to the picture and x1, y1 are exclusive: x = 0, r = 3, w = 10
        // gives columns 0 to 3.
        const int x0 = std::max(0, x - r), y0 = std::max(0, y - r);
        const int x1 = std::min(w_, x + r + 1), y1 = std::min(h_, y + r + 1);
        return sums_[At(x1, y1)] - sums_[At(x0, y1)] - sums_[At(x1, y0)] + sums_[At(x0, y0)] > 0;
    }

private:
    int w_, h_;
    std::vector<int> sums_;
    size_t At(int x, int y) const { return static_cast<size_t>(y) * (w_ + 1) + x; }
};

}  // namespace

TContrast MeasureContrast(const TPixmapPtr& frame, TBox box, uint32_t fill, int tolerance) {
    constexpr int kNear = 4, kFar = 6;
    const int W = box.w, H = box.h;
    std::vector<char> text(static_cast<size_t>(W) * H, 0);
    auto at = [&](int x, int y) { return frame->ReadPixel(box.x + x, box.y + y) & 0xFFFFFF; };
    auto near = [&](uint32_t c) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(static_cast<int>((c >> s) & 0xFF) - static_cast<int>((fill >> s) & 0xFF)) > tolerance)
                return false;
        return true;
    };
    TContrast r;
    double textSum = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (near(at(x, y))) {
                text[static_cast<size_t>(y) * W + x] = 1;
                textSum += Luminance(at(x, y));
                ++r.textPixels;
            }
    if (r.textPixels == 0) return r;
    // Ground: a text pixel within kFar, none within kNear - 1.
    const TMarkCounts counts(text, W, H);
    std::vector<double> ground;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (counts.AnyWithin(x, y, kFar) && !counts.AnyWithin(x, y, kNear - 1))
                ground.push_back(Luminance(at(x, y)));
    // Without text or ground the ratio keeps its 0, which no measured pair can give, since those
    // start at 1.
    if (ground.empty()) return r;
    // Only the middle element has to be in place; of four values this takes the third.
    std::nth_element(ground.begin(), ground.begin() + ground.size() / 2, ground.end());
    const double a = textSum / r.textPixels, b = ground[ground.size() / 2];
    // Lighter over darker, whichever is the text: black and white give 1.05 / 0.05 = 21.
    r.ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    return r;
}

double BoxLight(const TPixmapPtr& frame, TBox b) {
    double sum = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) sum += Luminance(frame->ReadPixel(x, y) & 0xFFFFFF);
    return sum;
}
