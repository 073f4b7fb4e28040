// Windows bitmaps: 8-bit paletted, 24-bit and 32-bit (plain or with bit
// masks), stored bottom-up or top-down.
#include <cstdio>
#include <cstdlib>

#include "image_codecs.h"
#include "stream.h"

namespace {

// Extracts a channel given by a bit mask, scaled to 0..255.
uint32_t Channel(uint32_t v, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // With the shift taken off, the mask itself is the channel's largest value. For mask 0xF800
    // the shift is 11 and max is 31, so a stored 16 becomes 16 * 255 / 31 = 131.
    uint32_t max = mask >> shift;
    return ((v & mask) >> shift) * 255 / max;
}

}  // namespace

TPixmapPtr DecodeBMP(const uint8_t* d, size_t n) {
    // 54 bytes cover the file header (14) and the smallest info header (40), so the fixed fields
    // below are read without further checks.
    if (n < 54 || d[0] != 'B' || d[1] != 'M') return nullptr;
    const uint32_t dataOffset = GetLE32(d + 10);
    const uint32_t headerSize = GetLE32(d + 14);
    if (headerSize < 40 || 14 + static_cast<size_t>(headerSize) > n) return nullptr;
    const int32_t width = static_cast<int32_t>(GetLE32(d + 18));
    const int32_t rawHeight = static_cast<int32_t>(GetLE32(d + 22));
    const int bpp = static_cast<int>(GetLE16(d + 28));
    const uint32_t compression = GetLE32(d + 30);
    const bool topDown = rawHeight < 0;
    // Widened before the sign is dropped, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    const int64_t height = std::llabs(static_cast<int64_t>(rawHeight));
    if (!ImageSizeAcceptable(width, height)) return nullptr;
    if (bpp != 8 && bpp != 24 && bpp != 32) {
        std::fprintf(stderr, "BMP: %d bits per pixel not supported\n", bpp);
        return nullptr;
    }
    // 0 plain, 3 bit fields (only meaningful for 32 bits here).
    if (compression != 0 && !(compression == 3 && bpp == 32)) {
        std::fprintf(stderr, "BMP: compression %u not supported\n", compression);
        return nullptr;
    }
    uint32_t rMask = 0x00FF0000, gMask = 0x0000FF00, bMask = 0x000000FF, aMask = 0xFF000000;
    if (compression == 3) {
        // The masks follow a 40-byte header, or sit inside a larger one.
        if (14 + 40 + 12 > n) return nullptr;
        // In both layouts the masks start at byte 54, which is 14 + 40.
        rMask = GetLE32(d + 54);
        gMask = GetLE32(d + 58);
        bMask = GetLE32(d + 62);
        // A header too short to hold an alpha mask gives 0. Channel then returns 0 for every
        // pixel, and the last pass makes the picture opaque.
        aMask = headerSize >= 56 && 14 + 56 <= n ? GetLE32(d + 66) : 0;
    }
    uint32_t palette[256] = {};
    if (bpp == 8) {
        uint32_t colours = GetLE32(d + 46);
        // A count of 0 stands for the full table. The cap keeps the loop inside palette, and
        // entries the file does not supply stay 0, so any index is valid to look up.
        if (colours == 0 || colours > 256) colours = 256;
        size_t at = 14 + headerSize;
        for (uint32_t i = 0; i < colours && at + 4 <= n; ++i, at += 4)
            palette[i] = 0xFF000000u | (uint32_t(d[at + 2]) << 16) | (uint32_t(d[at + 1]) << 8) | d[at];
    }
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) /
    // 32 = 4 words, so 16 bytes for 15 used.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    // The offset is tested first, so that n - dataOffset cannot wrap. Passing this test is what
    // lets the loops read rows unchecked.
    if (dataOffset > n || stride * height > n - dataOffset) {
        std::fprintf(stderr, "BMP: pixel data truncated\n");
        return nullptr;
    }
    auto pix = std::make_shared<TPixmap>(width, static_cast<int>(height));
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Output rows run from the top. In a bottom-up file of 10 rows, y = 0 reads stored row 9.
        const uint8_t* src = d + dataOffset + stride * static_cast<size_t>(topDown ? y : height - 1 - y);
        uint32_t* dst = pix->Row(y);
        for (int x = 0; x < width; ++x) {
            if (bpp == 8) {
                dst[x] = palette[src[x]];
            } else if (bpp == 24) {
                const uint8_t* p = src + x * 3;
                dst[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            } else {
                uint32_t v = GetLE32(src + x * 4);
                uint32_t a = Channel(v, aMask);
                if (a) anyAlpha = true;
                dst[x] = (a << 24) | (Channel(v, rMask) << 16) | (Channel(v, gMask) << 8) | Channel(v, bMask);
            }
        }
    }
    // Many writers leave the fourth byte of 32-bit pixels at zero: such a
    // picture is opaque, not invisible.
    if (bpp == 32 && !anyAlpha) {
        // Runs only when every alpha was zero; a single nonzero one leaves the whole picture's
        // alpha as stored.
        for (int y = 0; y < height; ++y) {
            uint32_t* row = pix->Row(y);
            for (int x = 0; x < width; ++x) row[x] |= 0xFF000000u;
        }
    }
    return pix;
}
