// Targa: true-colour pictures of 24 or 32 bits, plain (type 2) or
// run-length encoded (type 10), either row order.
#include <cstdio>

#include "image_codecs.h"
#include "stream.h"

// Checks the header, skips the id and any colour map, then passes each pixel in file order to
// store, which alone deals with row and column direction. Returns null as soon as the data runs
// short.
TPixmapPtr DecodeTGA(const uint8_t* d, size_t n) {
    if (n < 18) return nullptr;
    const int idLength = d[0];
    const int mapType = d[1];
    const int type = d[2];
    const int mapLength = static_cast<int>(GetLE16(d + 5));
    const int mapEntryBits = d[7];
    const int width = static_cast<int>(GetLE16(d + 12));
    const int height = static_cast<int>(GetLE16(d + 14));
    const int bpp = d[16];
    const int descriptor = d[17];
    if ((type != 2 && type != 10) || (bpp != 24 && bpp != 32) || mapType > 1) return nullptr;
    if (!ImageSizeAcceptable(width, height)) return nullptr;
    const int bytesPerPixel = bpp / 8;
    size_t at = 18 + static_cast<size_t>(idLength);
    // A true-colour file may still carry a colour map, which is only stepped over. Entry sizes
    // round up to whole bytes: 256 entries of 15 bits take 512.
    if (mapType == 1) at += static_cast<size_t>(mapLength) * ((mapEntryBits + 7) / 8);
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;

    auto pix = std::make_shared<TPixmap>(width, height);
    const size_t total = static_cast<size_t>(width) * height;
    auto store = [&](size_t index, const uint8_t* p) {
        int x = static_cast<int>(index % width), y = static_cast<int>(index / width);
        // In a picture 4 wide and 3 high, index 1 is x = 1, y = 0; stored bottom-up it lands in
        // row 2.
        if (!topDown) y = height - 1 - y;
        if (rightToLeft) x = width - 1 - x;
        uint32_t a = bytesPerPixel == 4 ? p[3] : 0xFF;
        pix->Row(y)[x] = (a << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    };
    if (type == 2) {
        // Testing at first keeps n - at from wrapping.
        if (at > n || total * bytesPerPixel > n - at) {
            std::fprintf(stderr, "TGA: pixel data truncated\n");
            return nullptr;
        }
        for (size_t i = 0; i < total; ++i) store(i, d + at + i * bytesPerPixel);
    } else {
        size_t i = 0;
        while (i < total) {
            if (at >= n) {
                std::fprintf(stderr, "TGA: run-length data truncated\n");
                return nullptr;
            }
            const int head = d[at++];
            // The low seven bits hold the count less one: 0x83 is one pixel repeated 4 times, 0x03
            // is 4 separate pixels.
            const size_t count = static_cast<size_t>(head & 0x7F) + 1;
            // A packet may run on into the next row, since the index is linear, but not past the
            // picture's end.
            if (count > total - i) return nullptr;
            if (head & 0x80) {
                if (static_cast<size_t>(bytesPerPixel) > n - at) return nullptr;
                for (size_t k = 0; k < count; ++k) store(i++, d + at);
                // A run stores its one pixel count times, so the input moves on once.
                at += bytesPerPixel;
            } else {
                if (count * bytesPerPixel > n - at) return nullptr;
                for (size_t k = 0; k < count; ++k, at += bytesPerPixel) store(i++, d + at);
            }
        }
    }
    return pix;
}
