/*
 * Loads window icons and converts between desktop and game coordinates. An icon file is read
 * whole, then goes to LoadPixmap or, for a bitmap inside an ICO, to DecodeIconBitmap. Desktop
 * queries pass through one replaceable TDesktopSource, which the mouse reaches by way of
 * GetGameWindowRect, GetDesktopCursor and SetDesktopCursor.
 */
#include "framework/core/window_helpers.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "platform/stream.h"

namespace {

// Created on first use, so it exists however early a caller comes. The reference lets
// SetDesktopSource replace the object held here.
std::shared_ptr<TDesktopSource>& DesktopSource() {
    static std::shared_ptr<TDesktopSource> source = std::make_shared<TDesktopSource>();
    return source;
}

// An icon stored as a bitmap without its file header: a 40-byte header with
// the height doubled, the colour rows bottom-up, then the 1-bit transparency
// mask. 24- and 32-bit icons only.
TPixmapPtr DecodeIconBitmap(const uint8_t* data, size_t size) {
    // The fields read below reach up to byte 20, so a shorter block is refused before any of them
    // is touched.
    if (size < 40 || GetLE32(data) < 40) return nullptr;
    const int32_t w = static_cast<int32_t>(GetLE32(data + 4));
    const int32_t h2 = static_cast<int32_t>(GetLE32(data + 8));
    const int bpp = static_cast<int>(GetLE16(data + 14));
    const uint32_t compression = GetLE32(data + 16);
    if (w <= 0 || w > 1024 || h2 <= 0 || h2 > 2048 || compression != 0) return nullptr;
    if (bpp != 24 && bpp != 32) return nullptr;
    // The stored height covers colour rows and mask together: a 32-pixel icon says 64.
    const int h = h2 / 2 > 0 ? h2 / 2 : h2;
    // Rows are padded to 4 bytes: 17 pixels at 24 bits take 51 bytes and occupy 52. A mask row of
    // 17 bits occupies 4 bytes, one of 33 bits 8.
    const size_t colorStride = ((static_cast<size_t>(w) * bpp / 8) + 3) & ~size_t(3);
    const size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    const size_t colorAt = GetLE32(data);
    const size_t maskAt = colorAt + colorStride * h;
    if (maskAt > size) return nullptr;
    // A mask that is absent or cut short is ignored; only missing colour rows make the icon fail.
    const bool hasMask = maskAt + maskStride * h <= size;

    TPixmapPtr pix = CreatePixmap(w, h);
    bool anyAlpha = false;
    for (int row = 0; row < h; ++row) {
        // The last stored row is the top one, so row 0 reads from h - 1.
        const uint8_t* src = data + colorAt + colorStride * (h - 1 - row);
        for (int col = 0; col < w; ++col) {
            const uint8_t* px = src + col * (bpp / 8);
            uint32_t a = bpp == 32 ? px[3] : 255;
            if (bpp == 32 && a) anyAlpha = true;
            // Stored as blue, green, red: the bytes 10 20 30 of a 24-bit icon become 0xFF302010.
            pix->WritePixel(col, row, (a << 24) | (px[2] << 16) | (px[1] << 8) | px[0]);
        }
    }
    // Without alpha of its own the mask says which pixels are transparent.
    if (hasMask && !(bpp == 32 && anyAlpha)) {
        for (int row = 0; row < h; ++row) {
            const uint8_t* src = data + maskAt + maskStride * (h - 1 - row);
            for (int col = 0; col < w; ++col) {
                // The leftmost pixel is the highest bit: column 10 is bit 5 of byte 1. A set bit
                // means transparent.
                const bool clear = (src[col / 8] >> (7 - col % 8)) & 1;
                const uint32_t rgb = pix->ReadPixel(col, row) & 0xFFFFFF;
                pix->WritePixel(col, row, (clear ? 0u : 0xFF000000u) | rgb);
            }
        }
    } else if (bpp == 32 && !anyAlpha) {
        // With zero alpha everywhere and no mask the icon would be invisible, so it is made
        // opaque.
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) pix->WritePixel(col, row, pix->ReadPixel(col, row) | 0xFF000000u);
    }
    return pix;
}

}  // namespace

TPixmapPtr LoadIconPixmap(const std::string& path) {
    TStreamPtr in = ReadStream(path);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadAllBytes(*in);
    } catch (const TStreamError&) {
        // A failed read drops the partial data, so the file is not taken for an ICO and an empty
        // stream goes to LoadPixmap.
        bytes.clear();
    }
    CloseStream(in);
    const bool isIco = bytes.size() >= 6 && GetLE16(&bytes[0]) == 0 && GetLE16(&bytes[2]) == 1 && GetLE16(&bytes[4]) > 0;
    if (!isIco) {
        TMemoryStream mem(std::move(bytes));
        return LoadPixmap(mem);
    }
    if (bytes.size() < 6 + 16) return nullptr;
    // Only the first directory entry is used, whichever sizes follow it. The entry is 16 bytes
    // long, with the data's size at 8 and its offset at 12.
    const uint8_t* entry = &bytes[6];
    const size_t size = GetLE32(entry + 8);
    const size_t offset = GetLE32(entry + 12);
    // The offset is tested first so that the subtraction can't wrap below zero.
    if (offset >= bytes.size() || size > bytes.size() - offset) return nullptr;
    const uint8_t* data = &bytes[offset];
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // An ICO entry may hold a complete PNG file instead of a bare bitmap; its signature decides
    // which decoder runs.
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
        TMemoryStream mem(std::vector<uint8_t>(data, data + size));
        return LoadPixmap(mem);
    }
    return DecodeIconBitmap(data, size);
}

// The handle is only a flag for the single window: 1 while the display is open, otherwise 0.
TWindowHandle GetActiveWindowHandle() { return GraphicsOpen() ? 1 : 0; }

int SetWindowIconFromFile(const std::string& iconFile, TWindowHandle window) {
    if (!window) return 0;
    // Files on disk are lower-case; the name may come in its display spelling.
    TPixmapPtr icon = LoadIconPixmap(iconFile);
    if (!icon && LowerCase(iconFile) != iconFile) icon = LoadIconPixmap(LowerCase(iconFile));
    if (icon) SetWindowIcon(icon);
    return 0;
}

int CenterWindow(TWindowHandle window) {
    if (!window) return 0;
    ::CenterWindow();
    return 0;
}

int CenterActiveWindow() { return CenterWindow(GetActiveWindowHandle()); }

int IsWindowsVista() { return 0; }

bool TDesktopSource::WindowRect(TWinRect& r) {
    int x = 0, y = 0, w = 0, h = 0;
    // On false r is left untouched, and the mouse skips its hand-over for that frame.
    if (!GetWindowClientRect(x, y, w, h) || w <= 0 || h <= 0) return false;
    r.L = x;
    r.T = y;
    r.R = x + w;
    r.B = y + h;
    return true;
}

TWinPoint TDesktopSource::Cursor() {
    TWinPoint p;
    GetGlobalMouse(p.x, p.y);
    return p;
}

void TDesktopSource::SetCursor(int x, int y) { SetGlobalMouse(x, y); }

void SetDesktopSource(std::shared_ptr<TDesktopSource> source) {
    // A null source brings the platform's own desktop back, so DesktopSource() holds an object
    // after every call.
    DesktopSource() = source ? std::move(source) : std::make_shared<TDesktopSource>();
}

bool GetGameWindowRect(TWinRect& r) { return DesktopSource()->WindowRect(r); }
TWinPoint GetDesktopCursor() { return DesktopSource()->Cursor(); }
void SetDesktopCursor(int x, int y) { DesktopSource()->SetCursor(x, y); }

// A window of another size than 800x600 shows the screen scaled to fit.
TWinPoint DesktopToScreen(const TWinPoint& p, const TWinRect& r) {
    const int w = r.R - r.L, h = r.B - r.T;
    // An empty rectangle has no scale: only the window's offset is applied, which also avoids
    // dividing by zero.
    if (w <= 0 || h <= 0) return TWinPoint{p.x - r.L, p.y - r.T};
    // In a window 1600 wide with its left edge at 100, desktop x 900 gives 800 * 800 / 1600 = 400.
    // The product is formed in 64 bits so that large coordinates don't overflow.
    return TWinPoint{static_cast<int>(static_cast<long long>(p.x - r.L) * kScreenW / w),
                     static_cast<int>(static_cast<long long>(p.y - r.T) * kScreenH / h)};
}

TWinPoint ScreenToDesktop(const TWinPoint& p, const TWinRect& r) {
    const int w = r.R - r.L, h = r.B - r.T;
    if (w <= 0 || h <= 0) return TWinPoint{p.x + r.L, p.y + r.T};
    // The reverse of DesktopToScreen, with division cutting fractions both ways: in a window 400
    // wide, screen x 401 lands 200 pixels in and converts back to 400.
    return TWinPoint{r.L + static_cast<int>(static_cast<long long>(p.x) * w / kScreenW),
                     r.T + static_cast<int>(static_cast<long long>(p.y) * h / kScreenH)};
}
