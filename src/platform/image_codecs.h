// Decoders and encoders behind LoadPixmap and SavePixmapPNG. Shared between
// the platform's pixmap files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixmap.h"

// Each decoder takes the whole file in memory and returns null when the data
// is not its format or is damaged; it never throws.
TPixmapPtr DecodePNG(const uint8_t* data, size_t size);
TPixmapPtr DecodeJPEG(const uint8_t* data, size_t size);
TPixmapPtr DecodeBMP(const uint8_t* data, size_t size);
TPixmapPtr DecodeTGA(const uint8_t* data, size_t size);

// The PNG file of a pixmap (RGBA, 8 bits a channel); empty on failure.
std::vector<uint8_t> EncodePNG(const TPixmap& pix);

// Largest side and area a decoder accepts, so that a damaged header cannot
// ask for gigabytes.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(64) * 1024 * 1024;
inline bool ImageSizeAcceptable(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}
// Scans of one progressive JPEG. Encoders write about ten (a colour picture
// in the usual progression); each scan costs a pass over the whole picture,
// so a few hundred bytes of repeated scans could keep the decoder busy for a
// minute. A picture with more is refused.
constexpr int kJpegMaxScans = 100;
