/*
 * Builds images whose opacity comes from a second picture. LoadPair decodes both files or reports
 * which one failed, then Combine merges them pixel by pixel into a target made beforehand at the
 * colour picture's size: a locked image frame, or a sheet cut into cells afterwards.
 */
#include "framework/resources/masked_image.h"

#include "framework/resources/archive.h"
#include "platform/pixmap.h"
#include "platform/system.h"

TPixmapPtr LoadResourcePixmap(const std::string& path, int64_t maxPixels) {
    TStreamPtr s = OpenResourceStream(path);
    if (!s) return nullptr;
    TPixmapPtr pix;
    try {
        // Zero or a negative maxPixels picks the overload without a limit. A TStreamError becomes
        // null here, so the stream still gets closed below.
        pix = maxPixels > 0 ? LoadPixmap(*s, maxPixels) : LoadPixmap(*s);
    } catch (const TStreamError&) {
        pix = nullptr;
    }
    CloseStream(s);
    return pix;
}

namespace {

// Loads both pictures; null with the caller's message when one is missing.
bool LoadPair(const std::string& colorPath, const std::string& maskPath, const char* who, TPixmapPtr& color,
              TPixmapPtr& mask) {
    color = LoadResourcePixmap(colorPath);
    // Null covers an undecodable file as well as an absent one, so both are reported as not found.
    // The mask is not opened in this case.
    if (!color) {
        Notify(std::string(who) + " failed: color not found");
        return false;
    }
    mask = LoadResourcePixmap(maskPath);
    if (!mask) {
        Notify(std::string(who) + " failed: mask not found");
        return false;
    }
    return true;
}

// Writes the combined pixels of color and mask into out (same size as color).
void Combine(const TPixmap& color, const TPixmap& mask, TPixmap& out) {
    for (int y = 0; y < color.Height(); ++y) {
        for (int x = 0; x < color.Width(); ++x) {
            const uint32_t c = color.ReadPixel(x, y);
            const uint32_t m = mask.ReadPixel(x, y);  // 0 outside the mask
            // Colour alpha 0xFF makes the first XOR 0, so mask blue 0x80 gives alpha 0x80. Colour
            // alpha 0 makes it 0xFF, which inverts the mask: blue 0x40 gives 0xBF.
            const uint32_t alpha = ((c >> 24) ^ 0xFFu) ^ (m & 0xFFu);
            out.WritePixel(x, y, (c & 0x00FFFFFFu) | (alpha << 24));
        }
    }
    out.Touch();
}

}  // namespace

TImagePtr LoadMaskedImage(const std::string& colorPath, const std::string& maskPath) {
    TPixmapPtr color, mask;
    if (!LoadPair(colorPath, maskPath, "LoadMaskedImage", color, mask)) return nullptr;
    return LoadMaskedImage(color, mask);
}

TImagePtr LoadMaskedImage(const TPixmapPtr& color, const TPixmapPtr& mask) {
    if (!color || !mask) return nullptr;
    TImagePtr img = CreateImage(color->Width(), color->Height(), 1, DEFAULT_IMAGE_FLAGS);
    if (!img) return nullptr;
    TPixmapPtr frame = LockImage(img, 0);
    if (!frame) return nullptr;
    Combine(*color, *mask, *frame);
    UnlockImage(img, 0);
    return img;
}

TImagePtr LoadMaskedImageAnim(const std::string& colorPath, const std::string& maskPath, int cellW, int cellH,
                              int first, int count) {
    TPixmapPtr color, mask;
    if (!LoadPair(colorPath, maskPath, "LoadMaskedImageAnim", color, mask)) return nullptr;
    TPixmapPtr sheet = CreatePixmap(color->Width(), color->Height(), PF_RGBA8888);
    if (!sheet) return nullptr;
    // The mask has to line up with the whole sheet, not with one cell, because cells are cut only
    // after combining.
    Combine(*color, *mask, *sheet);
    return LoadAnimImage(sheet, cellW, cellH, first, count, DEFAULT_IMAGE_FLAGS);
}
