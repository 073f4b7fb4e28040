// Images: frames of CPU pixels, loaded, cut from sheets, created, locked and
// grabbed from the screen.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics.h"
#include "graphics_internal.h"

namespace {

// Only -1 stands for the defaults; 0 is kept and means neither masked nor filtered.
int NormalFlags(int flags) { return flags == -1 ? (MASKEDIMAGE | FILTEREDIMAGE) : flags; }

TImagePtr NewImage(int w, int h, int flags) {
    auto img = std::make_shared<TImage>();
    img->width = w;
    img->height = h;
    img->flags = NormalFlags(flags);
    return img;
}

// Ends a write to a frame's pixels. Masking comes before Touch, so what is marked as changed is
// already the masked picture.
void Changed(const TImagePtr& img, int frame) {
    TPixmap& pix = *img->frames[frame];
    if (img->flags & MASKEDIMAGE) ApplyMaskColor(pix);
    pix.Touch();
}

}  // namespace

void ApplyMaskColor(TPixmap& pix) {
    const TDrawState& st = DrawState();
    // The key has no alpha byte and the test below drops the pixel's own, so a match counts at any
    // opacity. With the default mask 255, 0, 255 the key is 0xFF00FF, and a pixel 0x80FF00FF
    // becomes 0: clear, with its colour gone too.
    const uint32_t key = (uint32_t(st.maskR) << 16) | (uint32_t(st.maskG) << 8) | uint32_t(st.maskB);
    for (int y = 0; y < pix.Height(); ++y) {
        uint32_t* row = pix.Row(y);
        for (int x = 0; x < pix.Width(); ++x)
            if ((row[x] & 0x00FFFFFFu) == key) row[x] = 0;
    }
}

namespace {

// An image whose one frame is `pixmap` itself: for pixmaps just decoded,
// which nothing else holds, so copying them would only cost time.
TImagePtr AdoptPixmap(TPixmapPtr pixmap, int flags) {
    // The loaders hand over their decode result unchecked; a failed one ends here as a null image.
    if (!pixmap || pixmap->Width() <= 0 || pixmap->Height() <= 0) return nullptr;
    // The size has to be read before the pixmap is moved into the frame list.
    TImagePtr img = NewImage(pixmap->Width(), pixmap->Height(), flags);
    img->frames.push_back(std::move(pixmap));
    Changed(img, 0);
    return img;
}

}  // namespace

// The pixmap itself becomes the frame, so masking writes into it; a caller that still holds it
// sees the change.
TImagePtr AdoptImage(TPixmapPtr pixmap, int flags) { return AdoptPixmap(std::move(pixmap), flags); }

TImagePtr LoadImage(const TPixmapPtr& pixmap, int flags) {
    // Works on a copy, so masking leaves the caller's pixmap as it was.
    return pixmap ? AdoptPixmap(pixmap->Copy(), flags) : nullptr;
}

TImagePtr LoadImage(TStream& stream, int flags) { return AdoptPixmap(LoadPixmap(stream), flags); }

TImagePtr LoadImage(const std::string& path, int flags) { return AdoptPixmap(LoadPixmap(path), flags); }

// Cells count from 0, left to right and then down, and cell `first` becomes frame 0. Only whole
// cells count: a 70 x 64 sheet of 32 x 32 cells has two per row, its last 6 columns unused.
TImagePtr LoadAnimImage(const TPixmapPtr& sheet, int cellW, int cellH, int first, int count, int flags) {
    if (!sheet || cellW <= 0 || cellH <= 0 || first < 0 || count <= 0) return nullptr;
    const int perRow = sheet->Width() / cellW;
    const int rows = sheet->Height() / cellH;
    // Summed in 64 bits, as both sides can pass the range of int. A cell wider than the sheet
    // makes perRow 0 and is turned away here, before the loop divides by it.
    if (static_cast<int64_t>(perRow) * rows < static_cast<int64_t>(first) + count) {
        std::fprintf(stderr, "LoadAnimImage: sheet %dx%d holds fewer than %d cells of %dx%d\n", sheet->Width(),
                     sheet->Height(), first + count, cellW, cellH);
        return nullptr;
    }
    TImagePtr img = NewImage(cellW, cellH, flags);
    for (int i = 0; i < count; ++i) {
        const int cell = first + i;
        // With four cells per row of 32 x 32, cell 6 starts at x = (6 % 4) * 32 = 64, y = (6 / 4)
        // * 32 = 32. The copy keeps the masking that follows out of the sheet.
        img->frames.push_back(sheet->Window((cell % perRow) * cellW, (cell / perRow) * cellH, cellW, cellH)->Copy());
        Changed(img, i);
    }
    return img;
}

TImagePtr LoadAnimImage(TStream& stream, int cellW, int cellH, int first, int count, int flags) {
    TPixmapPtr pix = LoadPixmap(stream);
    return pix ? LoadAnimImage(pix, cellW, cellH, first, count, flags) : nullptr;
}

TImagePtr LoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count, int flags) {
    TPixmapPtr pix = LoadPixmap(path);
    return pix ? LoadAnimImage(pix, cellW, cellH, first, count, flags) : nullptr;
}

// The caller gives the size because nothing is decoded yet, so a failing decode shows only when
// the pixels are asked for, not as a null image here.
TImagePtr DeferredImage(int width, int height, int flags, TPictureDecode decode) {
    if (width <= 0 || height <= 0 || !decode) return nullptr;
    TImagePtr img = NewImage(width, height, flags);
    const bool masked = (img->flags & MASKEDIMAGE) != 0;
    // Whether to mask is settled now, but the mask colour is the one set when the decode runs.
    img->frames.push_back(TPixmap::Deferred(width, height, [decode = std::move(decode), masked] {
        TPixmapPtr pix = decode();
        if (pix && masked) ApplyMaskColor(*pix);
        return pix;
    }));
    return img;
}

namespace {

// The sheet behind a deferred strip: decoded for the first cell that needs
// its pixels and dropped once every cell has had them.
struct TDeferredSheet {
    TPictureDecode decode;
    TPixmapPtr sheet;
    // Per frame, whether its pixels have been asked for once, so that asking again does not count
    // twice.
    std::vector<bool> filled;
    // The number of entries in `filled` that are still false.
    size_t waiting = 0;
};

}  // namespace

TImagePtr DeferredAnimImage(int sheetW, int sheetH, int cellW, int cellH, int first, int count, int flags,
                            TPictureDecode decodeSheet) {
    if (sheetW <= 0 || sheetH <= 0 || cellW <= 0 || cellH <= 0 || first < 0 || count <= 0 || !decodeSheet)
        return nullptr;
    const int perRow = sheetW / cellW;
    if (static_cast<int64_t>(perRow) * (sheetH / cellH) < static_cast<int64_t>(first) + count) {
        std::fprintf(stderr, "LoadAnimImage: sheet %dx%d holds fewer than %d cells of %dx%d\n", sheetW, sheetH,
                     first + count, cellW, cellH);
        return nullptr;
    }
    // Shared by the callbacks of all the frames, so one decode can serve the whole strip.
    auto source = std::make_shared<TDeferredSheet>();
    source->decode = std::move(decodeSheet);
    source->filled.assign(count, false);
    source->waiting = count;
    TImagePtr img = NewImage(cellW, cellH, flags);
    const bool masked = (img->flags & MASKEDIMAGE) != 0;
    for (int i = 0; i < count; ++i) {
        const int cell = first + i;
        const int x = (cell % perRow) * cellW, y = (cell / perRow) * cellH;
        img->frames.push_back(TPixmap::Deferred(cellW, cellH, [source, i, x, y, cellW, cellH, sheetW, sheetH, masked] {
            // Also runs for a cell asked for again after the sheet was dropped: it is decoded anew
            // and, with `waiting` at 0, dropped again below.
            if (!source->sheet) source->sheet = source->decode();
            TPixmapPtr out;
            const TPixmapPtr& sheet = source->sheet;
            // The cell positions were worked out from the promised size; a sheet of another size
            // gives no pixels.
            if (sheet && sheet->Width() == sheetW && sheet->Height() == sheetH) {
                out = sheet->Window(x, y, cellW, cellH)->Copy();
                if (masked) ApplyMaskColor(*out);
            }
            // Counted even when the decode failed. With three frames, asking for 0, 0, 1 takes
            // `waiting` from 3 to 2, 2, 1; frame 2 then brings it to 0 and frees the sheet.
            if (!source->filled[i]) {
                source->filled[i] = true;
                --source->waiting;
            }
            if (source->waiting == 0) source->sheet = nullptr;
            return out;
        }));
    }
    return img;
}

TImagePtr CreateImage(int width, int height, int frames, int flags) {
    if (width <= 0 || height <= 0 || frames <= 0) return nullptr;
    TImagePtr img = NewImage(width, height, flags);
    // No masking here: it first happens when a frame is unlocked or grabbed into.
    for (int i = 0; i < frames; ++i) img->frames.push_back(CreatePixmap(width, height));
    return img;
}

void MidHandleImage(const TImagePtr& img) {
    if (!img) return;
    // Halves are kept: a width of 5 gives 2.5.
    img->handleX = img->width * 0.5f;
    img->handleY = img->height * 0.5f;
}

void SetImageHandle(const TImagePtr& img, float x, float y) {
    if (!img) return;
    img->handleX = x;
    img->handleY = y;
}

int ImageWidth(const TImagePtr& img) { return img ? img->width : 0; }
int ImageHeight(const TImagePtr& img) { return img ? img->height : 0; }

// Hands out the frame itself, not a copy. After writing to it, call UnlockImage, which masks the
// new pixels and marks them changed.
TPixmapPtr LockImage(const TImagePtr& img, int frame) {
    if (!img || frame < 0 || frame >= img->Frames()) return nullptr;
    // Whoever locks a frame reads or writes its pixels: they stay.
    if (const TPixmapPtr& pix = img->frames[frame]) {
        if (!pix->HasPixels()) pix->Row(0);  // brought back before the refill goes
        // A later refill would put the decoded picture back over whatever the caller wrote.
        pix->SetRefill(nullptr);
    }
    return img->frames[frame];
}

// For reading only: unlike LockImage it leaves the refill in place, so the frame can still let its
// pixels go.
void LookAtImage(const TImagePtr& img, int frame, const std::function<void(const TPixmap&)>& look) {
    if (!img || img->canvas || frame < 0 || frame >= img->Frames() || !img->frames[frame]) return;
    TPixmap& pix = *img->frames[frame];
    // Must be asked before FillForUpload, which brings the pixels in; those already there
    // beforehand are not released at the end.
    const bool held = pix.HasPixels();
    pix.FillForUpload();
    look(pix);
    // Only pixels already in their texture go: a frame's first upload
    // still needs them, and lets them go itself.
    const bool uploaded = img->textures && frame < static_cast<int>(img->textures->frames.size()) &&
                          img->textures->frames[frame].Holds(img->frames[frame]);
    if (!held && uploaded) pix.ReleasePixels();
}

void UnlockImage(const TImagePtr& img, int frame) {
    if (!img || frame < 0 || frame >= img->Frames() || !img->frames[frame]) return;
    Changed(img, frame);
}

// The frame's size sets how much is taken, with (x, y) as the top left corner on the screen. On a
// masked image, screen pixels of the mask colour turn clear.
void GrabImage(const TImagePtr& img, int x, int y, int frame) {
    if (!img || frame < 0 || frame >= img->Frames() || !img->frames[frame]) return;
    TPixmapPtr screen = GrabScreen();
    if (!screen) return;
    TPixmap& dst = *img->frames[frame];
    for (int row = 0; row < dst.Height(); ++row) {
        uint32_t* out = dst.Row(row);
        for (int col = 0; col < dst.Width(); ++col) out[col] = screen->ReadPixel(x + col, y + row);
    }
    Changed(img, frame);
}
