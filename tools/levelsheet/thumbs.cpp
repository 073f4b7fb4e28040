/*
 * Cuts the centred square out of a frame, averages it down to a fixed size, and writes a picture
 * out as a JPEG. MakeThumbnail gets its crop from ThumbSquare, so the two agree on what part of
 * the frame is shown.
 */
#include "thumbs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/jpeg_writer.h"

void ThumbSquare(int frameW, int frameH, int& left, int& top, int& side) {
    // For a 1024 x 768 frame: side 768, left 128, top 0.
    side = std::min(frameW, frameH);
    left = (frameW - side) / 2;
    top = (frameH - side) / 2;
}

TPixmapPtr MakeThumbnail(const TPixmap& frame) {
    int left = 0, top = 0, side = 0;
    ThumbSquare(frame.Width(), frame.Height(), left, top, side);
    TPixmapPtr out = CreatePixmap(kThumbSize, kThumbSize);
    if (!out || side <= 0) return out;
    for (int ty = 0; ty < kThumbSize; ++ty) {
        // Multiplying before dividing makes each span start where the last one ended: with side
        // 400 the rows cover 0-1, then 2-4. The max keeps a span at one pixel when side is below
        // kThumbSize, so n is never 0 in the division below.
        const int y0 = top + ty * side / kThumbSize, y1 = std::max(y0 + 1, top + (ty + 1) * side / kThumbSize);
        for (int tx = 0; tx < kThumbSize; ++tx) {
            const int x0 = left + tx * side / kThumbSize, x1 = std::max(x0 + 1, left + (tx + 1) * side / kThumbSize);
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int j = y0; j < y1; ++j) {
                for (int i = x0; i < x1; ++i) {
                    const uint32_t c = frame.Row(j)[i];
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                    ++n;
                }
            }
            out->WritePixel(tx, ty, 0xFF000000u | (r / n) << 16 | (g / n) << 8 | (b / n));
        }
    }
    return out;
}

bool SaveThumbnailJPEG(const TPixmap& picture, const std::string& path, int quality) {
    const int w = picture.Width(), h = picture.Height();
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = picture.Row(y)[x];
            // Rows follow each other without padding, three bytes a pixel in the order red, green,
            // blue; alpha is dropped.
            unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
        }
    return WriteRgbJpeg(path, rgb.data(), w, h, quality);
}
