// Pixmaps: 32-bit 0xAARRGGBB pixels on the CPU.
#include "pixmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "image_codecs.h"
#include "system.h"

#include <sys/mman.h>

namespace {

// Storage for `count` pixels. A large picture gets pages of its own,
// handed back to the system the moment it goes: from the common heap, a
// picture decoded on one thread and let go on another after its upload
// leaves holes the process keeps, and a game that lets its pictures go once
// they live in textures would keep the memory anyway. The pages come
// zeroed; small pictures are zeroed only when `zeroed` asks.
std::shared_ptr<uint32_t[]> PixelStorage(size_t count, bool zeroed) {
    constexpr size_t kOwnPagesFrom = 256 * 1024;  // bytes
    const size_t bytes = count * sizeof(uint32_t);
    if (bytes >= kOwnPagesFrom) {
        void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages != MAP_FAILED)
            return std::shared_ptr<uint32_t[]>(static_cast<uint32_t*>(pages),
                                               [bytes](uint32_t* p) { munmap(p, bytes); });
    }
    return std::shared_ptr<uint32_t[]>(zeroed ? new uint32_t[count]() : new uint32_t[count]);
}

}  // namespace

TPixmap::TPixmap(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pitch_(std::max(0, width)),
      storage_(PixelStorage(static_cast<size_t>(width_) * height_, true)),
      version_(std::make_shared<uint32_t>(0)) {
    pixels_ = storage_.get();
}

TPixmapPtr TPixmap::Uninitialized(int width, int height) {
    TPixmapPtr pix(new TPixmap());
    pix->width_ = pix->pitch_ = std::max(0, width);
    pix->height_ = std::max(0, height);
    pix->storage_ = PixelStorage(static_cast<size_t>(pix->width_) * pix->height_, false);
    pix->pixels_ = pix->storage_.get();
    pix->version_ = std::make_shared<uint32_t>(0);
    return pix;
}

TPixmapPtr TPixmap::Deferred(int width, int height, TRefill refill) {
    TPixmapPtr pix(new TPixmap());
    pix->width_ = pix->pitch_ = std::max(0, width);
    pix->height_ = std::max(0, height);
    pix->version_ = std::make_shared<uint32_t>(0);
    pix->SetRefill(std::move(refill));
    return pix;
}

bool TPixmap::ReleasePixels() {
    if (!Refillable() || !pixels_ || storage_.use_count() > 1 || pixels_ != storage_.get()) return false;
    storage_.reset();
    pixels_ = nullptr;
    return true;
}

void TPixmap::Refill(bool keep) {
    TPixmapPtr fresh = refill_ ? refill_() : nullptr;
    keep_ = keep_ || keep;
    if (fresh && fresh->width_ == width_ && fresh->height_ == height_ && fresh->pixels_) {
        storage_ = fresh->storage_;
        pixels_ = fresh->pixels_;
        pitch_ = fresh->pitch_;
        return;
    }
    // The file changed or went away meanwhile: clear pixels rather than none.
    std::fprintf(stderr, "Pixmap: the pixels of a %dx%d picture could not be made again\n", width_, height_);
    pitch_ = width_;
    storage_ = PixelStorage(static_cast<size_t>(width_) * height_, true);
    pixels_ = storage_.get();
}

uint32_t TPixmap::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Row(y)[x];
}

void TPixmap::WritePixel(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x] = argb;
    Touch();
}

TPixmapPtr TPixmap::Window(int x, int y, int w, int h) {
    if (!pixels_) Refill();
    int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
    int x1 = std::clamp(x + std::max(0, w), 0, width_), y1 = std::clamp(y + std::max(0, h), 0, height_);
    TPixmapPtr view(new TPixmap());
    view->width_ = x1 - x0;
    view->height_ = y1 - y0;
    view->pitch_ = pitch_;
    view->storage_ = storage_;
    view->pixels_ = pixels_ + static_cast<size_t>(y0) * pitch_ + x0;
    // Views share the change counter: a write through any of them is a
    // change of the pixels all of them show.
    view->version_ = version_;
    return view;
}

TPixmapPtr TPixmap::Copy() const {
    TPixmapPtr out = Uninitialized(width_, height_);
    for (int y = 0; y < height_; ++y) std::memcpy(out->Row(y), Row(y), sizeof(uint32_t) * width_);
    return out;
}

TPixmapPtr CreatePixmap(int width, int height, int format) {
    if (width <= 0 || height <= 0) return nullptr;
    return std::make_shared<TPixmap>(width, height);
}

namespace {

uint32_t Big16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Big32(const uint8_t* p) { return (Big16(p) << 16) | Big16(p + 2); }
uint32_t Little16(const uint8_t* p) { return (uint32_t(p[1]) << 8) | p[0]; }
uint32_t Little32(const uint8_t* p) { return (Little16(p + 2) << 16) | Little16(p); }

// The size a JPEG's frame header claims: the markers are walked up to the
// first start of frame.
bool JpegClaimedSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
    size_t at = 2;
    while (at + 4 <= n) {
        if (d[at] != 0xFF) return false;
        const uint8_t marker = d[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        const size_t length = Big16(d + at + 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > n) return false;
            h = Big16(d + at + 5);
            w = Big16(d + at + 7);
            return true;
        }
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool ClaimedImageSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
    if (n >= 24 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G') {
        w = Big32(d + 16);
        h = Big32(d + 20);
        return true;
    }
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return JpegClaimedSize(d, n, w, h);
    if (n >= 26 && d[0] == 'B' && d[1] == 'M') {
        w = static_cast<int32_t>(Little32(d + 18));
        h = std::llabs(static_cast<int64_t>(static_cast<int32_t>(Little32(d + 22))));
        return true;
    }
    if (n >= 18) {  // TGA has no signature: its header's size
        w = Little16(d + 12);
        h = Little16(d + 14);
        return true;
    }
    return false;
}

bool ProbePictureSize(TStream& stream, int& width, int& height) {
    // A JPEG's size sits after its other markers, usually in the first few
    // kilobytes; a longer header is read whole.
    std::vector<uint8_t> head(4096);
    int64_t w = 0, h = 0;
    try {
        head.resize(stream.Read(head.data(), head.size()));
        const bool png = head.size() >= 4 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
        const bool jpeg = head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
        const bool bmp = head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
        if (!png && !jpeg && !bmp) return false;
        if (!ClaimedImageSize(head.data(), head.size(), w, h)) {
            if (!jpeg) return false;
            std::vector<uint8_t> rest = ReadAllBytes(stream);
            head.insert(head.end(), rest.begin(), rest.end());
            if (!ClaimedImageSize(head.data(), head.size(), w, h)) return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    // Beyond what the decoders accept: refused when decoded now, not made
    // later as a blank picture of the claimed size.
    if (!ImageSizeAcceptable(w, h)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

// The whole stream, or false (told on stderr) when it cannot be read.
bool ReadPictureBytes(TStream& stream, std::vector<uint8_t>& data) {
    try {
        data = ReadAllBytes(stream);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "LoadPixmap: read failed: %s\n", e.what());
        return false;
    }
}

// The picture in data, its format told by its first bytes.
TPixmapPtr DecodePictureBytes(const std::vector<uint8_t>& data) {
    const uint8_t* d = data.data();
    size_t n = data.size();
    TPixmapPtr pix;
    if (n >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G') {
        pix = DecodePNG(d, n);
    } else if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) {
        pix = DecodeJPEG(d, n);
    } else if (n >= 2 && d[0] == 'B' && d[1] == 'M') {
        pix = DecodeBMP(d, n);
    } else {
        pix = DecodeTGA(d, n);
        if (!pix) {
            std::fprintf(stderr, "LoadPixmap: unknown image format (%zu bytes)\n", n);
            return nullptr;
        }
    }
    if (!pix) std::fprintf(stderr, "LoadPixmap: damaged image (%zu bytes)\n", n);
    return pix;
}

// Pictures decoded before, by their bytes (see SetPictureMemo). Bounded:
// once full it keeps what it holds and decodes the rest every time.
struct TPictureMemo {
    std::mutex lock;
    bool on = false;
    size_t bytes = 0;  // kept: file bytes and pixels
    std::unordered_multimap<size_t, std::pair<std::vector<uint8_t>, TPixmapPtr>> pictures;
};
constexpr size_t kPictureMemoBytes = size_t(256) << 20;

// Never destroyed: a picture decoded ahead on its own thread may still be
// on its way while the program ends.
TPictureMemo& PictureMemo() {
    static TPictureMemo& memo = *new TPictureMemo;
    return memo;
}

size_t PictureKey(const std::vector<uint8_t>& data) {
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

TPixmapPtr DecodePicture(const std::vector<uint8_t>& data) {
    TPictureMemo& memo = PictureMemo();
    size_t key = 0;
    {
        std::lock_guard<std::mutex> hold(memo.lock);
        if (!memo.on) return DecodePictureBytes(data);
        key = PictureKey(data);
        const auto [first, last] = memo.pictures.equal_range(key);
        for (auto it = first; it != last; ++it)
            if (it->second.first == data) return it->second.second->Copy();
    }
    TPixmapPtr pix = DecodePictureBytes(data);
    if (!pix) return pix;
    const size_t size = data.size() + sizeof(uint32_t) * static_cast<size_t>(pix->Width()) * pix->Height();
    std::lock_guard<std::mutex> hold(memo.lock);
    if (memo.on && memo.bytes + size <= kPictureMemoBytes) {
        memo.bytes += size;
        memo.pictures.emplace(key, std::make_pair(data, pix->Copy()));
    }
    return pix;
}

}  // namespace

void SetPictureMemo(bool on) {
    TPictureMemo& memo = PictureMemo();
    std::lock_guard<std::mutex> hold(memo.lock);
    memo.on = on;
    if (!on) {
        memo.pictures.clear();
        memo.bytes = 0;
    }
}

TPixmapPtr LoadPixmap(TStream& stream, int64_t maxPixels) {
    const int64_t bytes = stream.Size() - stream.Pos();
    const int64_t maxBytes = 4 * std::max<int64_t>(maxPixels, 0) + kPictureSlackBytes;
    if (bytes > maxBytes) {
        std::fprintf(stderr, "LoadPixmap: refused a picture file of %lld bytes (at most %lld)\n",
                     static_cast<long long>(bytes), static_cast<long long>(maxBytes));
        return nullptr;
    }
    std::vector<uint8_t> data;
    if (!ReadPictureBytes(stream, data)) return nullptr;
    int64_t w = 0, h = 0;
    if (!ClaimedImageSize(data.data(), data.size(), w, h) || w <= 0 || h <= 0 || w * h > maxPixels) {
        std::fprintf(stderr, "LoadPixmap: refused a picture of %lldx%lld pixels (at most %lld)\n",
                     static_cast<long long>(w), static_cast<long long>(h), static_cast<long long>(maxPixels));
        return nullptr;
    }
    return DecodePicture(data);
}

TPixmapPtr LoadPixmap(TStream& stream) {
    std::vector<uint8_t> data;
    if (!ReadPictureBytes(stream, data)) return nullptr;
    return DecodePicture(data);
}

TPixmapPtr LoadPixmap(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    if (!s) {
        std::fprintf(stderr, "LoadPixmap: cannot open %s\n", TerminalText(path).c_str());
        return nullptr;
    }
    TPixmapPtr pix = LoadPixmap(*s);
    CloseStream(s);
    if (!pix) std::fprintf(stderr, "LoadPixmap: %s not loaded\n", TerminalText(path).c_str());
    return pix;
}

TPixmapPtr PixmapWindow(const TPixmapPtr& pix, int x, int y, int w, int h) {
    return pix ? pix->Window(x, y, w, h) : nullptr;
}

TPixmapPtr XFlipPixmap(const TPixmapPtr& pix) {
    if (!pix) return nullptr;
    auto out = std::make_shared<TPixmap>(pix->Width(), pix->Height());
    int w = pix->Width();
    for (int y = 0; y < pix->Height(); ++y) {
        const uint32_t* src = pix->Row(y);
        uint32_t* dst = out->Row(y);
        for (int x = 0; x < w; ++x) dst[x] = src[w - 1 - x];
    }
    return out;
}

TPixmapPtr YFlipPixmap(const TPixmapPtr& pix) {
    if (!pix) return nullptr;
    auto out = std::make_shared<TPixmap>(pix->Width(), pix->Height());
    int h = pix->Height();
    for (int y = 0; y < h; ++y)
        std::memcpy(out->Row(y), pix->Row(h - 1 - y), sizeof(uint32_t) * pix->Width());
    return out;
}

TPixmapPtr ConvertPixels(const TPixmapPtr& pix, int format) {
    // Every pixmap holds the one 32-bit format, so converting is copying.
    return pix ? pix->Copy() : nullptr;
}

bool SavePixmapPNG(const TPixmapPtr& pix, TStream& out) {
    if (!pix || pix->Width() <= 0 || pix->Height() <= 0) return false;
    std::vector<uint8_t> png = EncodePNG(*pix);
    if (png.empty()) return false;
    return out.Write(png.data(), png.size()) == png.size();
}

bool SavePixmapPNG(const TPixmapPtr& pix, const std::string& path) {
    if (!pix) return false;
    TStreamPtr s = WriteStream(path);
    if (!s) {
        std::fprintf(stderr, "SavePixmapPNG: cannot create %s\n", path.c_str());
        return false;
    }
    bool ok = SavePixmapPNG(pix, *s) && s->Flush();
    CloseStream(s);
    return ok;
}

bool WritePixmapBMP(const TPixmapPtr& pix, TStream& out) {
    if (!pix) return false;
    const int w = pix->Width(), h = pix->Height();
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(h);
    // Built in memory first, so that the file gets one write.
    TMemoryStream file;
    WriteString(file, "BM");
    WriteInt(file, static_cast<int32_t>(54 + imageSize));
    WriteInt(file, 0);
    WriteInt(file, 54);
    WriteInt(file, 40);
    WriteInt(file, w);
    WriteInt(file, h);
    WriteShort(file, 1);
    WriteShort(file, 24);
    WriteInt(file, 0);
    WriteInt(file, static_cast<int32_t>(imageSize));
    WriteInt(file, 2834);
    WriteInt(file, 2834);
    WriteInt(file, 0);
    WriteInt(file, 0);
    std::vector<uint8_t> row(stride, 0);
    for (int y = h - 1; y >= 0; --y) {
        const uint32_t* src = pix->Row(y);
        for (int x = 0; x < w; ++x) {
            row[x * 3] = src[x] & 0xFF;
            row[x * 3 + 1] = (src[x] >> 8) & 0xFF;
            row[x * 3 + 2] = (src[x] >> 16) & 0xFF;
        }
        WriteBytes(file, row.data(), row.size());
    }
    const std::vector<uint8_t>& bytes = file.Data();
    return out.Write(bytes.data(), bytes.size()) == bytes.size();
}
