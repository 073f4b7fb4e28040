// Mixing pictures' pixels into the screen with the renderer's own integers,
// a run at a time, eight pixels a step with AVX2, four with SSE2, one
// plainly; and the choice of lane, made once.
#include "pixel_mix.h"

#include <cstring>

#if defined(LUMO_X86_LANES)
#include <immintrin.h>
#endif

#include "graphics.h"
#include "graphics_internal.h"

namespace {

TPixelLane& ChosenLane() {
    static TPixelLane lane = WidestPixelLane();
    return lane;
}

#if defined(LUMO_X86_LANES)
// x / 255 in each 16-bit lane, for x up to 255 * 255 (as Div255).
inline __m128i Div255Sse2(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels' channels (b, g, r, a each) in 16-bit lanes, alpha spread over
// all four lanes of its pixel.
inline __m128i SpreadAlphaSse2(__m128i px) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Four pixels of an alpha or additive mix, the same integers as
// TPixelMix::Apply: with the tint 255 and the fade 255 the products give the
// channels back whole, and a clear or opaque texel gives the screen or
// itself back, so no pixel needs a branch.
template <SDL_BlendMode B>
inline __m128i MixFourSse2(__m128i texels, __m128i under, __m128i tint, __m128i alphaLanes, __m128i kept) {
    const __m128i zero = _mm_setzero_si128();
    __m128i s = Div255Sse2(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), tint));
    __m128i s2 = Div255Sse2(_mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), tint));
    const __m128i sa = SpreadAlphaSse2(s), sa2 = SpreadAlphaSse2(s2);
    // Premultiplied by the alpha; the alpha lane itself by 255 (kept as is).
    const __m128i full = _mm_set1_epi16(255);
    s = Div255Sse2(
        _mm_mullo_epi16(s, _mm_or_si128(_mm_andnot_si128(alphaLanes, sa), _mm_and_si128(alphaLanes, full))));
    s2 = Div255Sse2(
        _mm_mullo_epi16(s2, _mm_or_si128(_mm_andnot_si128(alphaLanes, sa2), _mm_and_si128(alphaLanes, full))));
    __m128i d = _mm_unpacklo_epi8(under, zero), d2 = _mm_unpackhi_epi8(under, zero);
    if (B == SDL_BLENDMODE_BLEND) {
        d = _mm_add_epi16(s, Div255Sse2(_mm_mullo_epi16(_mm_sub_epi16(full, sa), d)));
        d2 = _mm_add_epi16(s2, Div255Sse2(_mm_mullo_epi16(_mm_sub_epi16(full, sa2), d2)));
        return _mm_and_si128(_mm_packus_epi16(d, d2), kept);
    }
    // Added: the colour saturates, the screen's alpha stays.
    const __m128i sum = _mm_packus_epi16(_mm_add_epi16(s, d), _mm_add_epi16(s2, d2));
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_and_si128(_mm_or_si128(_mm_andnot_si128(alphaBytes, sum), _mm_and_si128(alphaBytes, under)), kept);
}

// Mixes the first texels of the run, four at a time; gives how many.
template <SDL_BlendMode B>
int MixRunSse2(const uint32_t* texels, uint32_t* under, int n, const TPixelMix& mix) {
    // An untinted, unfaded mix has 255 here: the products are exact.
    const __m128i tint =
        _mm_setr_epi16(static_cast<short>(mix.b), static_cast<short>(mix.g), static_cast<short>(mix.r),
                       static_cast<short>(mix.a), static_cast<short>(mix.b), static_cast<short>(mix.g),
                       static_cast<short>(mix.r), static_cast<short>(mix.a));
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i kept = _mm_set1_epi32(mix.targetAlpha ? -1 : 0x00FFFFFF);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + x));
        // Four clear texels leave the screen as it is (but for the alpha
        // byte of a target without alpha, already clear there).
        if (mix.targetAlpha &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(t, alphaBytes), _mm_setzero_si128())) == 0xFFFF)
            continue;
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(under + x), MixFourSse2<B>(t, u, tint, alphaLanes, kept));
    }
    return x;
}

// The same as MixFourSse2, eight pixels a step (each 128-bit half as its
// register).
__attribute__((target("avx2"))) inline __m256i Div255Avx2(__m256i x) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i SpreadAlphaAvx2(__m256i px) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Mixes the first texels of the run, eight at a time; gives how many.
template <SDL_BlendMode B>
__attribute__((target("avx2"))) int MixRunAvx2(const uint32_t* texels, uint32_t* under, int n, const TPixelMix& mix) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const short b = static_cast<short>(mix.b), g = static_cast<short>(mix.g), r = static_cast<short>(mix.r),
                a = static_cast<short>(mix.a);
    const __m256i tint = _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
    const __m256i alphaLanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i kept = _mm256_set1_epi32(mix.targetAlpha ? -1 : 0x00FFFFFF);
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i alphaTimes = _mm256_and_si256(alphaLanes, full);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + x));
        if (mix.targetAlpha && _mm256_testz_si256(t, alphaBytes)) continue;  // all clear
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + x));
        __m256i s = Div255Avx2(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), tint));
        __m256i s2 = Div255Avx2(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), tint));
        const __m256i sa = SpreadAlphaAvx2(s), sa2 = SpreadAlphaAvx2(s2);
        s = Div255Avx2(_mm256_mullo_epi16(s, _mm256_or_si256(_mm256_andnot_si256(alphaLanes, sa), alphaTimes)));
        s2 = Div255Avx2(_mm256_mullo_epi16(s2, _mm256_or_si256(_mm256_andnot_si256(alphaLanes, sa2), alphaTimes)));
        __m256i d = _mm256_unpacklo_epi8(u, zero), d2 = _mm256_unpackhi_epi8(u, zero);
        __m256i out;
        if (B == SDL_BLENDMODE_BLEND) {
            d = _mm256_add_epi16(s, Div255Avx2(_mm256_mullo_epi16(_mm256_sub_epi16(full, sa), d)));
            d2 = _mm256_add_epi16(s2, Div255Avx2(_mm256_mullo_epi16(_mm256_sub_epi16(full, sa2), d2)));
            out = _mm256_packus_epi16(d, d2);
        } else {
            const __m256i sum = _mm256_packus_epi16(_mm256_add_epi16(s, d), _mm256_add_epi16(s2, d2));
            out = _mm256_or_si256(_mm256_andnot_si256(alphaBytes, sum), _mm256_and_si256(alphaBytes, u));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(under + x), _mm256_and_si256(out, kept));
    }
    return x;
}
#endif

// Mixes n texels into the screen's row `under`, alpha (B BLEND) or additive
// (B ADD), in the chosen lane; what a wide lane leaves, plainly.
template <SDL_BlendMode B>
void MixRun(const uint32_t* texels, uint32_t* under, int n, const TPixelMix& mix) {
    static_assert(B == SDL_BLENDMODE_BLEND || B == SDL_BLENDMODE_ADD, "the blends MixIntoScreen takes");
    int x = 0;
#if defined(LUMO_X86_LANES)
    const TPixelLane lane = PixelLane();
    if (lane == TPixelLane::Avx2) x = MixRunAvx2<B>(texels, under, n, mix);
    if (lane >= TPixelLane::Sse2) x += MixRunSse2<B>(texels + x, under + x, n - x, mix);
#endif
    for (; x < n; ++x) under[x] = mix.Apply<B>(texels[x], under[x]);
}

}  // namespace

TPixelLane WidestPixelLane() {
#if defined(LUMO_X86_LANES)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? TPixelLane::Avx2 : TPixelLane::Sse2;
#else
    return TPixelLane::Plain;
#endif
}

TPixelLane PixelLane() { return ChosenLane(); }

TPixelLane UsePixelLane(TPixelLane lane) {
    const TPixelLane before = ChosenLane();
    ChosenLane() = std::min(lane, WidestPixelLane());
    return before;
}

SDL_Color TextureTint(SDL_Texture* tex) {
    SDL_Color c{255, 255, 255, 255};
    SDL_GetTextureColorMod(tex, &c.r, &c.g, &c.b);
    SDL_GetTextureAlphaMod(tex, &c.a);
    return c;
}

void SetTextureTint(SDL_Texture* tex, SDL_Color c) {
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
}

bool MixIntoScreen(const uint32_t* pixels, int pitch, const SDL_Rect& box,
                   const std::vector<std::pair<int, int>>* runs, SDL_BlendMode blend, SDL_Color c) {
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    Uint32 format = 0;
    SDL_Rect clip, area;
    if (!ScreenPatchClip(format, clip)) return false;
    if (!SDL_IntersectRect(&box, &clip, &area)) return true;  // nothing of it on the screen
    // The screen under the picture: reused, as it may be the whole screen.
    static std::vector<uint32_t> under;
    if (!ReadScreenPatch(area, format, under)) return false;
    const TPixelMix mix = TPixelMix::Of(blend, c, format);
    auto mixRows = [&](auto run) {
        for (int y = area.y; y < area.y + area.h; ++y) {
            int from = area.x - box.x, to = area.x + area.w - box.x;
            if (runs) {
                const auto& drawn = (*runs)[static_cast<size_t>(y - box.y)];
                from = std::max(from, drawn.first), to = std::min(to, drawn.second);
            }
            const uint32_t* row = pixels + static_cast<ptrdiff_t>(y - box.y) * pitch;
            uint32_t* screen = under.data() + static_cast<ptrdiff_t>(y - area.y) * area.w + (box.x - area.x);
            if (from < to) run(row + from, screen + from, to - from, mix);
        }
    };
    if (blend == SDL_BLENDMODE_BLEND) mixRows(MixRun<SDL_BLENDMODE_BLEND>);
    else mixRows(MixRun<SDL_BLENDMODE_ADD>);
    ++RunningDrawCounters().screenMixes;
    // Into the target texture itself where there is one: reading its pixels
    // ran every drawing queued before, and nothing is queued since.
    if (SDL_Texture* target = SDL_GetRenderTarget(PlatformRenderer()))
        if (SDL_UpdateTexture(target, &area, under.data(), area.w * 4) == 0) return true;
    return PutScreenPatch(area, format, under);
}
