// Turned pictures on the software renderer. SDL turns a picture by making
// two temporary pictures per drawing and sampling every pixel of the turned
// box through byte-wise code; a pile of boxes and their shadows spends most
// of its frame there. Here the kept stretched copy of the frame, whose
// pixels we hold, is turned into one reused streaming texture with the same
// fixed-point sampling, and the renderer copies that as it copies the turned
// picture it makes itself: the screen gets the same pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics.h"
#include "graphics_internal.h"
#include "sdl_internal.h"

namespace {

// Turned boxes larger than this go through the renderer's own path.
constexpr int kMaxTurnedSide = 512;

// The reused streaming texture the turned pixels are written into.
struct TTurnBuffer {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t serial = 0, epoch = 0;
};
TTurnBuffer gTurn;
bool gTurnedCopies = true;

SDL_Texture* TurnTexture(int w, int h) {
    if (gTurn.texture && gTurn.serial != RendererSerial()) gTurn.texture = nullptr;  // gone with its renderer
    if (gTurn.texture && (gTurn.epoch != TextureEpoch() || gTurn.width < w || gTurn.height < h)) {
        w = std::max(w, gTurn.width), h = std::max(h, gTurn.height);
        SDL_DestroyTexture(gTurn.texture);
        gTurn.texture = nullptr;
    }
    if (gTurn.texture) return gTurn.texture;
    // Grown in steps, so a slowly growing box does not remake it each frame.
    const int tw = std::min(kMaxTurnedSide, (w + 63) / 64 * 64), th = std::min(kMaxTurnedSide, (h + 63) / 64 * 64);
    gTurn.texture =
        SDL_CreateTexture(PlatformRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    if (!gTurn.texture) return nullptr;
    gTurn.width = tw, gTurn.height = th;
    gTurn.serial = RendererSerial(), gTurn.epoch = TextureEpoch();
    return gTurn.texture;
}

// The box the turned picture covers, relative to the unturned box's corner,
// and the turn as 16.16 sine and cosine: the renderer's own sizing, from
// the four corner pixels' centres turned about `centre`.
struct TTurn {
    int x = 0, y = 0, w = 0, h = 0;
    int isin = 0, icos = 0;
};
TTurn MeasureTurn(int width, int height, double angle, const SDL_FPoint& centre) {
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const double s = std::sin(rad), c = std::cos(rad);
    double xs[4], ys[4];
    const double px[4] = {0.5, width - 0.5, 0.5, width - 0.5}, py[4] = {0.5, 0.5, height - 0.5, height - 0.5};
    for (int i = 0; i < 4; ++i) {
        const double sx = px[i] - centre.x, sy = py[i] - centre.y;
        xs[i] = c * sx - s * sy + centre.x;
        ys[i] = s * sx + c * sy + centre.y;
    }
    const int minx = static_cast<int>(std::floor(std::min({xs[0], xs[1], xs[2], xs[3]})));
    const int maxx = static_cast<int>(std::ceil(std::max({xs[0], xs[1], xs[2], xs[3]})));
    const int miny = static_cast<int>(std::floor(std::min({ys[0], ys[1], ys[2], ys[3]})));
    const int maxy = static_cast<int>(std::ceil(std::max({ys[0], ys[1], ys[2], ys[3]})));
    TTurn t;
    t.x = minx, t.y = miny, t.w = maxx - minx, t.h = maxy - miny;
    // The sampling walks the other way round.
    t.isin = static_cast<int>(-s * 65536.0);
    t.icos = static_cast<int>(c * 65536.0);
    return t;
}

#if defined(__SSE2__)
// The four neighbours mixed by the 16.16 fractions ex, ey, all channels at
// once in 16-bit lanes. SSE2 multiplies signed 16-bit lanes only: a
// fraction of a half or more is taken as itself minus one whole, and the
// whole difference added back, which gives the same floor of each product.
inline uint32_t Mix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c10), static_cast<int>(c00)), zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c11), static_cast<int>(c01)), zero);
    const __m128i dx = _mm_sub_epi16(right, left);
    __m128i across = _mm_mulhi_epi16(dx, _mm_set1_epi16(static_cast<short>(ex)));
    if (ex >= 0x8000) across = _mm_add_epi16(across, dx);
    const __m128i rows = _mm_add_epi16(across, left);  // the top row's mix, then the bottom row's
    const __m128i dy = _mm_sub_epi16(_mm_srli_si128(rows, 8), rows);
    __m128i down = _mm_mulhi_epi16(dy, _mm_set1_epi16(static_cast<short>(ey)));
    if (ey >= 0x8000) down = _mm_add_epi16(down, dy);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(down, rows), zero)));
}
#else
// One channel (at bit `shift`) of the four neighbours mixed by the 16.16
// fractions ex, ey, truncating as the renderer does.
inline uint32_t MixChannel(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey, int shift) {
    const int a00 = static_cast<int>((c00 >> shift) & 0xff), a01 = static_cast<int>((c01 >> shift) & 0xff);
    const int a10 = static_cast<int>((c10 >> shift) & 0xff), a11 = static_cast<int>((c11 >> shift) & 0xff);
    const int t1 = (((a01 - a00) * ex) >> 16) + a00;
    const int t2 = (((a11 - a10) * ex) >> 16) + a10;
    return static_cast<uint32_t>(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << shift;
}
inline uint32_t Mix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    return MixChannel(c00, c01, c10, c11, ex, ey, 0) | MixChannel(c00, c01, c10, c11, ex, ey, 8) |
           MixChannel(c00, c01, c10, c11, ex, ey, 16) | MixChannel(c00, c01, c10, c11, ex, ey, 24);
}
#endif

// Writes the turned picture (t.w x t.h) into `out`: each pixel samples the
// source at its centre turned back about `centre`, bilinear when `smooth`,
// mirrored by the flips; pixels whose sample falls outside stay clear.
// `spans` gets each row's columns [first, last] that are not wholly clear
// (first > last for a clear row).
void TurnPixels(const uint32_t* src, int sw, int sh, const TTurn& t, const SDL_FPoint& centre, bool smooth,
                bool flipX, bool flipY, uint32_t* out, int outPitch, std::vector<std::pair<int, int>>& spans) {
    spans.assign(static_cast<size_t>(t.h), {t.w, -1});
    const int cx = static_cast<int>(centre.x * 65536.0), cy = static_cast<int>(centre.y * 65536.0);
    const int fpHalf = 1 << 15;
    for (int y = 0; y < t.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * outPitch);
        std::memset(row, 0, static_cast<size_t>(t.w) * 4);
        const double srcX = static_cast<double>(t.x) + 0.5 - centre.x;
        const double srcY = static_cast<double>(t.y) + y + 0.5 - centre.y;
        int sdx = static_cast<int>((t.icos * srcX - t.isin * srcY) + cx - fpHalf);
        int sdy = static_cast<int>((t.isin * srcX + t.icos * srcY) + cy - fpHalf);
        if (smooth) {
            for (int x = 0; x < t.w; ++x, sdx += t.icos, sdy += t.isin) {
                int dx = sdx >> 16, dy = sdy >> 16;
                if (flipX) dx = sw - 1 - dx;
                if (flipY) dy = sh - 1 - dy;
                if (dx <= -1 || dy <= -1 || dx >= sw - 1 || dy >= sh - 1) continue;
                const uint32_t* p = src + static_cast<ptrdiff_t>(dy) * sw + dx;
                uint32_t c00 = p[0], c01 = p[1], c10 = p[sw], c11 = p[sw + 1];
                if (flipX) std::swap(c00, c01), std::swap(c10, c11);
                if (flipY) std::swap(c00, c10), std::swap(c01, c11);
                const int ex = sdx & 0xffff, ey = sdy & 0xffff;
                row[x] = Mix(c00, c01, c10, c11, ex, ey);
                if (row[x] >> 24) spans[y].first = std::min(spans[y].first, x), spans[y].second = x;
            }
        } else {
            for (int x = 0; x < t.w; ++x, sdx += t.icos, sdy += t.isin) {
                int dx = sdx >> 16, dy = sdy >> 16;
                if (static_cast<unsigned>(dx) >= static_cast<unsigned>(sw) ||
                    static_cast<unsigned>(dy) >= static_cast<unsigned>(sh))
                    continue;
                if (flipX) dx = sw - 1 - dx;
                if (flipY) dy = sh - 1 - dy;
                row[x] = src[static_cast<ptrdiff_t>(dy) * sw + dx];
                if (row[x] >> 24) spans[y].first = std::min(spans[y].first, x), spans[y].second = x;
            }
        }
    }
}

}  // namespace

void SetTurnedCopies(bool on) { gTurnedCopies = on; }

bool DrawTurnedCopy(SDL_Texture* tex, const TScaledCopy& copy, const SDL_FRect& dst, double angle,
                    const SDL_FPoint& centre, int flip) {
    if (!gTurnedCopies || !DrawsOnWholePixels() || copy.pixels.empty()) return false;
    // Quarter turns and none take the renderer's own exact paths.
    if (static_cast<int>(angle / 90) == angle / 90) return false;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w != copy.width || h != copy.height) return false;
    // Outside the turned picture the renderer leaves the screen as it is;
    // a copy does so only where it blends.
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(tex, &blend);
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    const TTurn t = MeasureTurn(w, h, angle, centre);
    if (t.w <= 0 || t.h <= 0 || t.w > kMaxTurnedSide || t.h > kMaxTurnedSide) return false;
    SDL_Texture* buffer = TurnTexture(t.w, t.h);
    if (!buffer) return false;
    const SDL_Rect area{0, 0, t.w, t.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(buffer, &area, &pixels, &pitch) != 0) return false;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(tex, &mode);
    static std::vector<std::pair<int, int>> spans;
    TurnPixels(copy.pixels.data(), copy.width, copy.height, t, centre, mode != SDL_ScaleModeNearest,
               (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, static_cast<uint32_t*>(pixels),
               pitch, spans);
    SDL_UnlockTexture(buffer);
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &a);
    SDL_SetTextureColorMod(buffer, r, g, b);
    SDL_SetTextureAlphaMod(buffer, a);
    SDL_SetTextureBlendMode(buffer, blend);
    // The renderer drops the fraction of the box's corner before turning.
    // Wholly clear pixels leave the screen as it is under both blends, so
    // each band of rows is copied only across the columns it draws.
    const int x0 = static_cast<int>(dst.x) + t.x, y0 = static_cast<int>(dst.y) + t.y;
    constexpr int kBand = 8;
    for (int top = 0; top < t.h; top += kBand) {
        int first = t.w, last = -1;
        for (int y = top; y < std::min(t.h, top + kBand); ++y)
            first = std::min(first, spans[y].first), last = std::max(last, spans[y].second);
        if (first > last) continue;
        const int rows = std::min(kBand, t.h - top);
        const SDL_Rect part{first, top, last - first + 1, rows};
        const SDL_Rect to{x0 + first, y0 + top, last - first + 1, rows};
        SDL_RenderCopy(PlatformRenderer(), buffer, &part, &to);
    }
    ++RunningDrawCounters().turnedCopies;
    return true;
}
