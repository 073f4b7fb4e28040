// Pixmaps: pixels on the CPU, 32-bit 0xAARRGGBB. Loaded from PNG, JPEG, BMP
// or TGA; written as PNG or as 24-bit BMP.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stream.h"

enum { PF_RGBA8888 = 6 };

class TPixmap;
using TPixmapPtr = std::shared_ptr<TPixmap>;

class TPixmap {
public:
    // A pixmap of transparent black pixels.
    TPixmap(int width, int height);
    // A pixmap whose pixels are left as the allocator gives them, for
    // decoders that write every pixel at once.
    static TPixmapPtr Uninitialized(int width, int height);
    // Pixels that come later: a picture whose size is known (from its
    // file's header) and whose pixels are made by `refill` when first
    // needed. Drawing it makes them for its texture and lets them go again;
    // any other read keeps them.
    using TRefill = std::function<TPixmapPtr()>;
    static TPixmapPtr Deferred(int width, int height, TRefill refill);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Format() const { return PF_RGBA8888; }
    // Pixels per row of the storage (a window shares its parent's rows).
    int Pitch() const { return pitch_; }
    uint32_t* Row(int y) {
        if (!pixels_) Refill();
        return pixels_ + static_cast<size_t>(y) * pitch_;
    }
    const uint32_t* Row(int y) const {
        if (!pixels_) const_cast<TPixmap*>(this)->Refill();
        return pixels_ + static_cast<size_t>(y) * pitch_;
    }
    // 0xAARRGGBB; reads outside the pixmap give 0, writes outside do nothing.
    uint32_t ReadPixel(int x, int y) const;
    void WritePixel(int x, int y, uint32_t argb);
    // A view of a rectangle that shares these pixels (clipped to the pixmap).
    TPixmapPtr Window(int x, int y, int w, int h);
    TPixmapPtr Copy() const;
    // Bumped by every change made through this object; lets images re-upload.
    uint32_t Version() const { return *version_; }
    void Touch() { ++*version_; }

    // Pixels that can be made again (decoded from their file once more): a
    // picture whose pixels live on in a texture lets them go, and the first
    // read after that brings them back for good. The refill returns the
    // pixels anew, of the same size.
    // The refill stands for the pixels as they are now; a later change ends it.
    void SetRefill(TRefill refill) {
        refill_ = std::move(refill);
        refillVersion_ = *version_;
    }
    bool Refillable() const { return static_cast<bool>(refill_) && !keep_ && *version_ == refillVersion_; }
    // Drops the pixels when they can be made again, nothing else shares them
    // and nothing has read them since they were last brought back; true when
    // they were dropped.
    bool ReleasePixels();
    bool HasPixels() const { return pixels_ != nullptr; }
    // Makes released or deferred pixels for a texture upload, which does not
    // count as a reader: ReleasePixels may let them go again afterwards.
    void FillForUpload() {
        if (!pixels_) Refill(false);
    }

private:
    TPixmap() = default;
    // keep: the pixels stay from now on (a reader asked for them).
    void Refill(bool keep = true);
    TRefill refill_;
    bool keep_ = false;  // read back once: kept from then on
    uint32_t refillVersion_ = 0;
    int width_ = 0, height_ = 0, pitch_ = 0;
    std::shared_ptr<uint32_t[]> storage_;
    uint32_t* pixels_ = nullptr;
    std::shared_ptr<uint32_t> version_;
};

TPixmapPtr CreatePixmap(int width, int height, int format = PF_RGBA8888);
// Decodes PNG, JPEG, BMP or TGA by content; null (with a log line on stderr) on failure.
TPixmapPtr LoadPixmap(TStream& stream);
TPixmapPtr LoadPixmap(const std::string& path);
// As LoadPixmap, but a picture whose header claims more than maxPixels
// pixels (or no size at all) is refused before it is decoded, and a file
// longer than such a picture stored uncompressed (4 bytes a pixel, plus
// kPictureSlackBytes for its header and chunks) before it is read.
constexpr int64_t kPictureSlackBytes = int64_t(1) << 20;
TPixmapPtr LoadPixmap(TStream& stream, int64_t maxPixels);
// The width and height of a PNG, JPEG or BMP picture as its header gives
// them, read from the stream's start without decoding; false for other
// formats, a header that names no size, or a side outside 1..16384.
bool ProbePictureSize(TStream& stream, int& width, int& height);
// The width and height a picture's header claims; false when it names none.
bool ClaimedImageSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height);
TPixmapPtr PixmapWindow(const TPixmapPtr& pix, int x, int y, int w, int h);
TPixmapPtr XFlipPixmap(const TPixmapPtr& pix);  // a mirrored copy
TPixmapPtr YFlipPixmap(const TPixmapPtr& pix);
TPixmapPtr ConvertPixels(const TPixmapPtr& pix, int format);  // a copy in the format
inline uint32_t ReadPixel(const TPixmapPtr& p, int x, int y) { return p->ReadPixel(x, y); }
inline void WritePixel(const TPixmapPtr& p, int x, int y, uint32_t argb) { p->WritePixel(x, y, argb); }

bool SavePixmapPNG(const TPixmapPtr& pix, TStream& out);
bool SavePixmapPNG(const TPixmapPtr& pix, const std::string& path);
// 24-bit BMP: "BM", size 54 + S*h, offset 54, 40-byte header, rows bottom-up
// as B, G, R padded to S = round-up(3w, 4), 2834 pixels per metre.
bool WritePixmapBMP(const TPixmapPtr& pix, TStream& out);
