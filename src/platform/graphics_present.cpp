// Showing a frame drawn at the display's size in a larger window, on the
// software renderer. The renderer stretches the whole frame with byte-wise
// bilinear sampling each time a frame is shown, a tenth of the frame and
// more on a full-screen desktop. Here the frame is stretched by our own code
// with the same 7-bit weights and the same rounding, each source row's
// horizontal mix made once for the two or three window rows that use it:
// the window gets the same pixels for a fraction of the work.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics.h"
#include "graphics_internal.h"
#include "pixel_mix.h"
#include "sdl_internal.h"

#if defined(LUMO_X86_LANES)
#include <immintrin.h>
#endif

namespace {

bool gOwnStretch = true;

// The renderer's sampling grid: for each pixel along one side of the
// stretched picture, the source pixel to its left or above and the 7-bit
// weight of the next one. Pixels whose centre falls before the first source
// pixel's centre take it alone; those past the last one's, the last alone.
struct TStretchAxis {
    std::vector<int> index;
    std::vector<int16_t> weight;  // 0..128
    std::vector<int32_t> pair;    // 128 - weight, and weight in the upper half
};

// Fills `a` with the grid of `source` pixels stretched to `shown`, reusing
// its storage.
void MakeAxis(int source, int shown, TStretchAxis& a) {
    a.index.resize(static_cast<size_t>(shown));
    a.weight.resize(static_cast<size_t>(shown));
    a.pair.resize(static_cast<size_t>(shown));
    const int64_t step = (int64_t{source} << 16) / shown;
    // The first pixel's centre, half a step in, rounded as the renderer
    // rounds it, less the half pixel back to the source pixel's corner.
    int64_t at = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    for (int i = 0; i < shown; ++i, at += step) {
        int index = 0, weight = 0;
        if (at >= 0) {
            index = static_cast<int>(at >> 16);
            weight = static_cast<int>((at >> 9) & 127);
            if (index > source - 2) index = source - 2, weight = 128;
        }
        if (source < 2) weight = 0;
        a.index[static_cast<size_t>(i)] = std::max(0, index);
        a.weight[static_cast<size_t>(i)] = static_cast<int16_t>(weight);
        a.pair[static_cast<size_t>(i)] = (weight << 16) | (128 - weight);
    }
}

// The grids of the last few sizes stretched: the frame shown each frame
// keeps its own while pictures of changing sizes are stretched in between.
struct TAxisCache {
    struct TEntry {
        int source = 0, shown = 0;
        uint64_t lastUse = 0;
        TStretchAxis axis;
    };
    TEntry entries[4];
    uint64_t uses = 0;
    const TStretchAxis& Get(int source, int shown) {
        TEntry* oldest = &entries[0];
        for (TEntry& e : entries) {
            if (e.source == source && e.shown == shown) {
                e.lastUse = ++uses;
                return e.axis;
            }
            if (e.lastUse < oldest->lastUse) oldest = &e;
        }
        MakeAxis(source, shown, oldest->axis);
        oldest->source = source, oldest->shown = shown, oldest->lastUse = ++uses;
        return oldest->axis;
    }
};

#if defined(LUMO_X86_LANES)
// The same mixes eight lanes wide (AVX2, where the processor has it): the
// results are the same integers. Each returns how far it got; the
// narrower code does the rest.

__attribute__((target("avx2"))) int MixRowWide(const uint8_t* row, const TStretchAxis& across, int16_t* out) {
    const int n = static_cast<int>(across.index.size());
    const int* index = across.index.data();
    const int32_t* pair = across.pair.data();
    // Within a 128-bit half holding two pixel pairs, the first (or second)
    // pair's pixels side by side, channel by channel, widened to 16 bits.
    const __m256i first = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                           0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m256i second = _mm256_setr_epi8(8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1,  //
                                            8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    const __m256i pickFirst = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i pickSecond = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    int x = 0;
    for (; x + 3 < n; x += 4) {  // four shown pixels: pairs x, x+1 | x+2, x+3
        int64_t p[4];
        for (int k = 0; k < 4; ++k) std::memcpy(&p[k], row + 4 * index[x + k], 8);
        const __m256i pairs = _mm256_setr_epi64x(p[0], p[1], p[2], p[3]);
        const __m256i weights = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pair + x)));
        const __m256i a = _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, first),
                                            _mm256_permutevar8x32_epi32(weights, pickFirst));
        const __m256i b = _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, second),
                                            _mm256_permutevar8x32_epi32(weights, pickSecond));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_packs_epi32(a, b));
    }
    return x;
}

// Four pixels of two mixed rows, as 16-bit channels in order.
__attribute__((target("avx2"))) inline __m256i MixFourWide(const int16_t* upper, const int16_t* lower, __m256i k) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
    const __m256i lo = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), k), 14);
    const __m256i hi = _mm256_srli_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), k), 14);
    return _mm256_packs_epi32(lo, hi);
}

__attribute__((target("avx2"))) int MixRowsWide(const int16_t* upper, const int16_t* lower, int weight, int count,
                                                uint8_t* out) {
    const __m256i k = _mm256_set1_epi32((weight << 16) | (128 - weight));
    int i = 0;
    for (; i + 32 <= count; i += 32) {  // eight pixels
        const __m256i bytes =
            _mm256_packus_epi16(MixFourWide(upper + i, lower + i, k), MixFourWide(upper + i + 16, lower + i + 16, k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(bytes, 0xD8));
    }
    return i;
}
#endif

// One source row mixed across: for each shown column the four channels of
// (128 - w) * left + w * right, 15 bits each.
void MixRow(const uint8_t* row, const TStretchAxis& across, int16_t* out) {
    const int n = static_cast<int>(across.index.size());
    int x = 0;
#if defined(LUMO_X86_LANES)
    const TPixelLane lane = PixelLane();
    if (lane == TPixelLane::Avx2) x = MixRowWide(row, across, out);
    const __m128i zero = _mm_setzero_si128();
    const int* index = across.index.data();
    const int32_t* pair = across.pair.data();
    // Each pixel beside its right neighbour, channel by channel, times the
    // pair of weights: four shown pixels a round.
    auto mix = [&](int i) {
        const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 4 * index[i]));
        const __m128i beside = _mm_unpacklo_epi8(p, _mm_srli_si128(p, 4));
        return _mm_madd_epi16(_mm_unpacklo_epi8(beside, zero), _mm_set1_epi32(pair[i]));
    };
    for (; lane >= TPixelLane::Sse2 && x + 3 < n; x += 4) {
        const __m128i a = _mm_packs_epi32(mix(x), mix(x + 1));
        const __m128i b = _mm_packs_epi32(mix(x + 2), mix(x + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 8), b);
    }
#endif
    for (; x < n; ++x) {
        const uint8_t* p = row + 4 * across.index[static_cast<size_t>(x)];
        const int w = across.weight[static_cast<size_t>(x)];
        for (int c = 0; c < 4; ++c) out[4 * x + c] = static_cast<int16_t>((128 - w) * p[c] + w * p[4 + c]);
    }
}

// A shown row from two mixed rows: ((128 - w) * upper + w * lower) >> 14.
void MixRows(const int16_t* upper, const int16_t* lower, int weight, int count, uint8_t* out) {
    int i = 0;
#if defined(LUMO_X86_LANES)
    const TPixelLane lane = PixelLane();
    if (lane == TPixelLane::Avx2) i = MixRowsWide(upper, lower, weight, count, out);
    const __m128i k = _mm_set1_epi32((weight << 16) | (128 - weight));
    for (; lane >= TPixelLane::Sse2 && i + 8 <= count; i += 8) {  // two pixels
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + i));
        const __m128i lo = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), k), 14);
        const __m128i hi = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), k), 14);
        const __m128i words = _mm_packs_epi32(lo, hi);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(words, words));
    }
#endif
    for (; i < count; ++i)
        out[i] = static_cast<uint8_t>(((128 - weight) * upper[i] + weight * lower[i]) >> 14);
}

// Reused between frames: the frame's pixels, two mixed rows, the grids.
struct TPresentBuffers {
    std::vector<uint32_t> frame;
    std::vector<int16_t> mixed[2];
    int mixedRow[2] = {-1, -1};
    TAxisCache axes;
};
TPresentBuffers gBuffers;

// Where the renderer puts the frame stretched to the whole window, found by
// letting it stretch a white picture once onto black; kept per window size.
struct TShownBox {
    int surfaceW = 0, surfaceH = 0;
    uint64_t serial = 0;
    SDL_Rect box{};
};
TShownBox gShown;

bool FindShownBox(SDL_Renderer* r, SDL_Surface* surface) {
    SDL_Texture* white = SDL_CreateTexture(r, surface->format->format, SDL_TEXTUREACCESS_STATIC, 2, 2);
    if (!white) return false;
    const uint32_t pixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    SDL_UpdateTexture(white, nullptr, pixels, 8);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, white, nullptr, nullptr);
    SDL_RenderFlush(r);
    SDL_DestroyTexture(white);
    auto lit = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        return (reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu) != 0;
    };
    SDL_Rect box{surface->w, surface->h, 0, 0};
    const int midY = surface->h / 2, midX = surface->w / 2;
    for (int x = 0; x < surface->w; ++x)
        if (lit(x, midY)) box.x = std::min(box.x, x), box.w = x + 1;
    for (int y = 0; y < surface->h; ++y)
        if (lit(midX, y)) box.y = std::min(box.y, y), box.h = y + 1;
    box.w -= box.x;
    box.h -= box.y;
    if (box.w <= 0 || box.h <= 0) return false;
    gShown = TShownBox{surface->w, surface->h, RendererSerial(), box};
    return true;
}

// The window outside the box black, as the renderer's clear leaves it.
void ClearBars(SDL_Surface* surface, const SDL_Rect& box) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, surface->w, box.y},
                              {0, box.y + box.h, surface->w, surface->h - box.y - box.h},
                              {0, box.y, box.x, box.h},
                              {box.x + box.w, box.y, surface->w - box.x - box.w, box.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
}

}  // namespace

void SetOwnStretch(bool on) { gOwnStretch = on; }

void StretchFrame(const uint32_t* source, int sw, int sh, int sourcePitch, uint32_t* shown, int dw, int dh,
                  int shownPitch) {
    TPresentBuffers& b = gBuffers;
    const TStretchAxis& across = b.axes.Get(sw, dw);
    const TStretchAxis& down = b.axes.Get(sh, dh);  // the same grid for a square stretch
    for (auto& m : b.mixed) m.resize(static_cast<size_t>(dw) * 4);
    b.mixedRow[0] = b.mixedRow[1] = -1;
    // The two source rows mixed across, each kept while the rows below use it.
    auto mixed = [&](int row) -> const int16_t* {
        for (int k = 0; k < 2; ++k)
            if (b.mixedRow[k] == row) return b.mixed[k].data();
        const int k = b.mixedRow[0] < b.mixedRow[1] ? 0 : 1;  // the upper one is done with
        MixRow(reinterpret_cast<const uint8_t*>(source) + static_cast<ptrdiff_t>(row) * sourcePitch, across,
               b.mixed[k].data());
        b.mixedRow[k] = row;
        return b.mixed[k].data();
    };
    for (int y = 0; y < dh; ++y) {
        const int row = down.index[static_cast<size_t>(y)], weight = down.weight[static_cast<size_t>(y)];
        const int16_t* upper = mixed(row);
        const int16_t* lower = mixed(row + 1);  // rows only go down: `upper` stays
        MixRows(upper, lower, weight, dw * 4,
                reinterpret_cast<uint8_t*>(shown) + static_cast<ptrdiff_t>(y) * shownPitch);
    }
}

void StretchFrameWindow(const uint32_t* source, int sw, int sh, int sourcePitch, int dw, int dh,
                        const SDL_Rect& window, uint32_t* out, int outPitch) {
    // The grids come from the present's cache: a zoom asks for the same
    // sizes frame after frame. Only the window's columns are kept across.
    TStretchAxis across;
    {
        const TStretchAxis& full = gBuffers.axes.Get(sw, dw);
        across.index.assign(full.index.begin() + window.x, full.index.begin() + window.x + window.w);
        across.weight.assign(full.weight.begin() + window.x, full.weight.begin() + window.x + window.w);
        across.pair.assign(full.pair.begin() + window.x, full.pair.begin() + window.x + window.w);
    }
    const TStretchAxis& down = gBuffers.axes.Get(sh, dh);
    std::vector<int16_t> upper(static_cast<size_t>(window.w) * 4), lower(upper.size());
    int upperRow = -1, lowerRow = -1;
    for (int y = 0; y < window.h; ++y) {
        const int row = down.index[static_cast<size_t>(window.y + y)];
        if (row != upperRow) {
            if (row == lowerRow) std::swap(upper, lower), std::swap(upperRow, lowerRow);
            else MixRow(reinterpret_cast<const uint8_t*>(source) + static_cast<ptrdiff_t>(row) * sourcePitch, across,
                        upper.data());
            upperRow = row;
        }
        if (row + 1 != lowerRow) {
            MixRow(reinterpret_cast<const uint8_t*>(source) + static_cast<ptrdiff_t>(row + 1) * sourcePitch, across,
                   lower.data());
            lowerRow = row + 1;
        }
        MixRows(upper.data(), lower.data(), down.weight[static_cast<size_t>(window.y + y)], window.w * 4,
                reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * outPitch);
    }
}

bool PresentStretched(SDL_Renderer* r, SDL_Window* window, SDL_Texture* frame) {
    if (!gOwnStretch) return false;
    int fw = 0, fh = 0;
    Uint32 format = 0;
    if (SDL_QueryTexture(frame, &format, nullptr, &fw, &fh) != 0 || fw < 2 || fh < 2) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->format != format || SDL_MUSTLOCK(surface))
        return false;
    // The frame's pixels, as they stand in its texture.
    gBuffers.frame.resize(static_cast<size_t>(fw) * fh);
    if (SDL_RenderReadPixels(r, nullptr, format, gBuffers.frame.data(), fw * 4) != 0) return false;
    SDL_SetRenderTarget(r, nullptr);
    if (gShown.surfaceW != surface->w || gShown.surfaceH != surface->h || gShown.serial != RendererSerial())
        if (!FindShownBox(r, surface)) return false;
    const SDL_Rect& box = gShown.box;
    ClearBars(surface, box);
    auto* corner = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                               static_cast<ptrdiff_t>(box.y) * surface->pitch) + box.x;
    StretchFrame(gBuffers.frame.data(), fw, fh, fw * 4, corner, box.w, box.h, surface->pitch);
    SDL_RenderPresent(r);
    return true;
}
