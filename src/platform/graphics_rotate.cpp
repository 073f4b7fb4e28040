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
#include <type_traits>
#include <utility>
#include <vector>

#include "graphics.h"
#include "graphics_internal.h"
#include "pixel_mix.h"
#include "sdl_internal.h"

#if defined(LUMO_X86_LANES)
#include <immintrin.h>
#endif

namespace {

// Turned boxes larger than this are turned only where they show, a tile of
// at most this size at a time (DrawLargeTurned).
constexpr int kMaxTurnedSide = 512;
// Rows of the turned picture copied to the screen at a time.
constexpr int kTurnBandRows = 16;

// The reused streaming texture the turned pixels are written into.
TReusedTexture gTurn;
bool gTurnedCopies = true;

// Frames larger than this (in source pixels) are not stretched by us for a
// single turned drawing: the renderer turns them.
constexpr int64_t kMaxStretchedSource = 256 * 256;
// The stretched pixels of the last picture drawn turned at a size it has no
// kept copy for: reused, so a cloud of particles allocates nothing per draw.
TScaledCopy gStretched;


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

// One channel (at bit `shift`) of the four neighbours mixed by the 16.16
// fractions ex, ey, truncating as the renderer does.
inline uint32_t BilinearChannel(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey, int shift) {
    const int a00 = static_cast<int>((c00 >> shift) & 0xff), a01 = static_cast<int>((c01 >> shift) & 0xff);
    const int a10 = static_cast<int>((c10 >> shift) & 0xff), a11 = static_cast<int>((c11 >> shift) & 0xff);
    const int t1 = (((a01 - a00) * ex) >> 16) + a00;
    const int t2 = (((a11 - a10) * ex) >> 16) + a10;
    return static_cast<uint32_t>(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << shift;
}
inline uint32_t MixPlain(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    return BilinearChannel(c00, c01, c10, c11, ex, ey, 0) | BilinearChannel(c00, c01, c10, c11, ex, ey, 8) |
           BilinearChannel(c00, c01, c10, c11, ex, ey, 16) | BilinearChannel(c00, c01, c10, c11, ex, ey, 24);
}

#if defined(LUMO_X86_LANES)
// The four neighbours mixed by the 16.16 fractions ex, ey, all channels at
// once in 16-bit lanes. SSE2 multiplies signed 16-bit lanes only: a
// fraction of a half or more is taken as itself minus one whole, and the
// whole difference added back, which gives the same floor of each product.
inline uint32_t MixSse2(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i left = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c10), static_cast<int>(c00)), zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(c11), static_cast<int>(c01)), zero);
    const __m128i dx = _mm_sub_epi16(right, left);
    // (Without branches: which half a fraction falls in is as good as random.)
    const __m128i across = _mm_add_epi16(_mm_mulhi_epi16(dx, _mm_set1_epi16(static_cast<short>(ex))),
                                         _mm_and_si128(dx, _mm_set1_epi16(static_cast<short>(-(ex >> 15)))));
    const __m128i rows = _mm_add_epi16(across, left);  // the top row's mix, then the bottom row's
    const __m128i dy = _mm_sub_epi16(_mm_srli_si128(rows, 8), rows);
    const __m128i down = _mm_add_epi16(_mm_mulhi_epi16(dy, _mm_set1_epi16(static_cast<short>(ey))),
                                       _mm_and_si128(dy, _mm_set1_epi16(static_cast<short>(-(ey >> 15)))));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(down, rows), zero)));
}

// The turned row's pixels from column x to `to`, eight at a time (the last
// few with the lanes past `to` left alone): the four neighbours of each
// sample gathered and mixed by its fractions channel by channel, in the
// same integers as MixPlain. The samples of a run lie inside the held part,
// whose whole columns and rows times 65536 fit 32 bits; (sdx, sdy) is the
// sample of column x.
__attribute__((target("avx2"))) void TurnRunAvx2(const uint32_t* pixels, int pitch, int sw, int sh,
                                                const SDL_Rect& held, int icos, int isin, bool flipX, bool flipY,
                                                uint32_t* row, int64_t x, int64_t to, int64_t sdx, int64_t sdy) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i alongX = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(icos));
    const __m256i alongY = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(isin));
    const __m256i fraction = _mm256_set1_epi32(0xffff), channel = _mm256_set1_epi32(0xff);
    const __m256i rows = _mm256_set1_epi32(pitch), left = _mm256_set1_epi32(held.x), top = _mm256_set1_epi32(held.y);
    const __m256i lastX = _mm256_set1_epi32(sw - 1), lastY = _mm256_set1_epi32(sh - 1);
    const int* at00 = reinterpret_cast<const int*>(pixels);
    const int* at10 = reinterpret_cast<const int*>(pixels + pitch);
    for (; x < to; x += 8, sdx += int64_t{8} * icos, sdy += int64_t{8} * isin) {
        const __m256i px = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(sdx)), alongX);
        const __m256i py = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(sdy)), alongY);
        // The lanes that fall before `to`; the others read and write nothing.
        const __m256i in = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(std::min<int64_t>(to - x, 8))), lanes);
        __m256i dx = _mm256_srai_epi32(px, 16), dy = _mm256_srai_epi32(py, 16);
        if (flipX) dx = _mm256_sub_epi32(lastX, dx);
        if (flipY) dy = _mm256_sub_epi32(lastY, dy);
        const __m256i at =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(dy, top), rows), _mm256_sub_epi32(dx, left));
        const __m256i none = _mm256_setzero_si256();
        __m256i c00 = _mm256_mask_i32gather_epi32(none, at00, at, in, 4);
        __m256i c01 = _mm256_mask_i32gather_epi32(none, at00 + 1, at, in, 4);
        __m256i c10 = _mm256_mask_i32gather_epi32(none, at10, at, in, 4);
        __m256i c11 = _mm256_mask_i32gather_epi32(none, at10 + 1, at, in, 4);
        // Alike all round in every lane (clear, most often): the mix is
        // that colour.
        const __m256i alike = _mm256_and_si256(_mm256_cmpeq_epi32(c00, c01),
                                               _mm256_and_si256(_mm256_cmpeq_epi32(c00, c10), _mm256_cmpeq_epi32(c00, c11)));
        if (_mm256_movemask_epi8(alike) == -1) {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(row + x), in, c00);
            continue;
        }
        if (flipX) std::swap(c00, c01), std::swap(c10, c11);
        if (flipY) std::swap(c00, c10), std::swap(c01, c11);
        const __m256i ex = _mm256_and_si256(px, fraction), ey = _mm256_and_si256(py, fraction);
        __m256i out = _mm256_setzero_si256();
        for (const int shift : {0, 8, 16, 24}) {
            const __m256i a00 = _mm256_and_si256(_mm256_srli_epi32(c00, shift), channel);
            const __m256i a01 = _mm256_and_si256(_mm256_srli_epi32(c01, shift), channel);
            const __m256i a10 = _mm256_and_si256(_mm256_srli_epi32(c10, shift), channel);
            const __m256i a11 = _mm256_and_si256(_mm256_srli_epi32(c11, shift), channel);
            const __m256i t1 =
                _mm256_add_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(a01, a00), ex), 16), a00);
            const __m256i t2 =
                _mm256_add_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(a11, a10), ex), 16), a10);
            const __m256i mixed =
                _mm256_add_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(t2, t1), ey), 16), t1);
            out = _mm256_or_si256(out, _mm256_slli_epi32(_mm256_and_si256(mixed, channel), shift));
        }
        _mm256_maskstore_epi32(reinterpret_cast<int*>(row + x), in, out);
    }
}
#endif

// The four neighbours mixed by the 16.16 fractions ex, ey, in the lane the
// pixel loops take (`sse2`: the processor's SSE2 lanes).
inline uint32_t Mix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey, bool sse2) {
#if defined(LUMO_X86_LANES)
    if (sse2) return MixSse2(c00, c01, c10, c11, ex, ey);
#endif
    (void)sse2;
    return MixPlain(c00, c01, c10, c11, ex, ey);
}

// The stretched picture a turn samples: sw x sh pixels in all, of which the
// part `held` is at hand, from `pixels` with rows `pitch` pixels apart.
struct TTurnSource {
    const uint32_t* pixels = nullptr;
    int pitch = 0, sw = 0, sh = 0;
    SDL_Rect held{};
};
TTurnSource WholeSource(const TScaledCopy& copy) {
    return TTurnSource{copy.texels, copy.width, copy.width, copy.height, SDL_Rect{0, 0, copy.width, copy.height}};
}

// What turned drawings work in, reused from one to the next: each row's run
// of pixels written, [first, second), from the part's left, and the turned
// pixels where they are mixed into the screen.
struct TTurnWork {
    std::vector<std::pair<int, int>> runs;
    std::vector<uint32_t> pixels;
};
TTurnWork gWork;

// Writes the part (columns part.x.., rows part.y..) of the turned picture
// (t.w x t.h) into `out`: each pixel samples the source at its centre turned
// back about `centre`, bilinear when `smooth`, mirrored by the flips; pixels
// whose sample falls outside the picture stay clear. The rows start where
// the renderer starts them, at the turned box's left edge, so a part gets
// the same pixels as the whole; the 64-bit sums hold any box the screen may
// show. Samples outside the held part are left clear too: the caller holds
// all that the part reaches. Each row's run of pixels written goes to `runs`.
void TurnPixels(const TTurnSource& s, const TTurn& t, const SDL_Rect& part, const SDL_FPoint& centre, bool smooth,
                bool flipX, bool flipY, uint32_t* out, int outPitch, std::vector<std::pair<int, int>>& runs) {
    runs.resize(static_cast<size_t>(part.h));
    const int64_t cx = static_cast<int64_t>(centre.x * 65536.0), cy = static_cast<int64_t>(centre.y * 65536.0);
    const int64_t fpHalf = 1 << 15;
    // The whole source columns and rows a sample may start at, before the
    // mirrors: bilinear reads the neighbour right and below as well.
    const int64_t sm = smooth ? 1 : 0;
    const SDL_Rect& held = s.held;
    const int64_t loX = flipX ? s.sw - held.x - held.w + sm : held.x;
    const int64_t hiX = flipX ? s.sw - 1 - held.x : held.x + held.w - 1 - sm;
    const int64_t loY = flipY ? s.sh - held.y - held.h + sm : held.y;
    const int64_t hiY = flipY ? s.sh - 1 - held.y : held.y + held.h - 1 - sm;
    const bool sse2 = PixelLane() >= TPixelLane::Sse2;
    // Eight at a time where a sample's whole part times 65536 fits 32 bits.
    [[maybe_unused]] const bool avx2 = PixelLane() >= TPixelLane::Avx2 && s.sw < 32768 && s.sh < 32768;
    for (int y = 0; y < part.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<ptrdiff_t>(y) * outPitch);
        std::memset(row, 0, static_cast<size_t>(part.w) * 4);
        const double srcX = static_cast<double>(t.x) + 0.5 - centre.x;
        const double srcY = static_cast<double>(t.y) + part.y + y + 0.5 - centre.y;
        int64_t sdx = static_cast<int64_t>((t.icos * srcX - t.isin * srcY) + cx - fpHalf);
        int64_t sdy = static_cast<int64_t>((t.isin * srcX + t.icos * srcY) + cy - fpHalf);
        sdx += int64_t{part.x} * t.icos, sdy += int64_t{part.x} * t.isin;
        // The run of pixels whose sample falls inside: both samples step
        // evenly along the row, and a pixel is drawn when its sample's whole
        // part (with the mirrors) is a source pixel that has a neighbour
        // right and below (bilinear) or is one at all (nearest).
        int64_t from = 0, to = part.w;
        NarrowRun(sdx, t.icos, loX * 65536, hiX * 65536 + 0xFFFF, from, to);
        NarrowRun(sdy, t.isin, loY * 65536, hiY * 65536 + 0xFFFF, from, to);
        runs[static_cast<size_t>(y)] = {static_cast<int>(from), static_cast<int>(std::max(from, to))};
        sdx += from * t.icos, sdy += from * t.isin;
        auto at = [&](int64_t dx, int64_t dy) {
            if (flipX) dx = s.sw - 1 - dx;
            if (flipY) dy = s.sh - 1 - dy;
            return s.pixels + (dy - held.y) * s.pitch + (dx - held.x);
        };
        if (smooth) {
#if defined(LUMO_X86_LANES)
            if (avx2) {
                TurnRunAvx2(s.pixels, s.pitch, s.sw, s.sh, held, t.icos, t.isin, flipX, flipY, row, from, to, sdx, sdy);
                continue;
            }
#endif
            for (int64_t x = from; x < to; ++x, sdx += t.icos, sdy += t.isin) {
                const uint32_t* p = at(sdx >> 16, sdy >> 16);
                uint32_t c00 = p[0], c01 = p[1], c10 = p[s.pitch], c11 = p[s.pitch + 1];
                // Alike all round (clear, most often): the mix is that colour.
                if (c00 == c01 && c00 == c10 && c00 == c11) {
                    row[x] = c00;
                    continue;
                }
                if (flipX) std::swap(c00, c01), std::swap(c10, c11);
                if (flipY) std::swap(c00, c10), std::swap(c01, c11);
                const int ex = static_cast<int>(sdx & 0xffff), ey = static_cast<int>(sdy & 0xffff);
                row[x] = Mix(c00, c01, c10, c11, ex, ey, sse2);
            }
        } else {
            for (int64_t x = from; x < to; ++x, sdx += t.icos, sdy += t.isin) row[x] = *at(sdx >> 16, sdy >> 16);
        }
    }
}

// Copies the turned pixels just written into `buffer` (w x h, its colour,
// alpha and blend set) to the screen with their corner at (x0, y0). Its
// pixels outside the turned picture are clear, and blending them leaves the
// screen as it is: each band of rows is copied across only the runs its
// rows were written in.
void CopyTurnedRuns(SDL_Texture* buffer, int w, int h, int x0, int y0, const std::vector<std::pair<int, int>>& runs) {
    for (int top = 0; top < h; top += kTurnBandRows) {
        const int rows = std::min(kTurnBandRows, h - top);
        int first = w, last = 0;
        for (int y = top; y < top + rows; ++y) {
            const auto& run = runs[static_cast<size_t>(y)];
            if (run.first < run.second) first = std::min(first, run.first), last = std::max(last, run.second);
        }
        if (first >= last) continue;
        const SDL_Rect from{first, top, last - first, rows};
        const SDL_Rect to{x0 + first, y0 + top, last - first, rows};
        SDL_RenderCopy(PlatformRenderer(), buffer, &from, &to);
    }
}

// The turned picture, tinted or faded, mixed straight into the screen's
// pixels under it by the renderer's own blending for tinted and faded
// copies (the same integers), instead of the renderer's copy of a turned
// picture through its general-purpose blending code. False where the
// screen's pixels cannot be read.
bool MixTurnedIntoScreen(const TTurnSource& source, const TTurn& t, const SDL_Rect& part, const SDL_FPoint& centre,
                         bool smooth, int flip, SDL_BlendMode blend, SDL_Color c, int x0, int y0) {
    std::vector<uint32_t>& turned = gWork.pixels;
    turned.resize(static_cast<size_t>(part.w) * part.h);
    TurnPixels(source, t, part, centre, smooth, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0,
               turned.data(), part.w * 4, gWork.runs);
    return MixIntoScreen(turned.data(), part.w, SDL_Rect{x0 + part.x, y0 + part.y, part.w, part.h}, &gWork.runs,
                         blend, c);
}

}  // namespace

void SetTurnedCopies(bool on) { gTurnedCopies = on; }

namespace {

// The frame's pixels where the drawing layer may stretch and turn its source
// rectangle itself (a filtered picture, not a canvas, a source inside the
// frame, on the software renderer at its own scale); null where it may not.
const TPixmap* TurnableFrame(const TImagePtr& img, int frame, const SDL_Rect& src) {
    if (!gTurnedCopies || !DrawsOnWholePixels() || !img || img->canvas || !(img->flags & FILTEREDIMAGE)) return nullptr;
    if (frame < 0 || frame >= img->Frames() || !img->frames[frame]) return nullptr;
    const TPixmap& pix = *img->frames[frame];
    if (src.w < 1 || src.h < 1 || src.x < 0 || src.y < 0 || src.x + src.w > pix.Width() || src.y + src.h > pix.Height())
        return nullptr;
    return &pix;
}

// The source rectangle's pixels as the stretch reads them: `corner` with
// rows `pitch` pixels apart, sw x sh. The stretch mixes each pixel with its
// neighbour right and below, and the renderer stretches a side of one pixel
// into that pixel alone: such a side is given twice (equal neighbours mix
// to themselves), so the stretch reads only pixels that are there.
std::vector<uint32_t> gDoubledSide;
struct TStretchSource {
    const uint32_t* corner = nullptr;
    int pitch = 0, sw = 0, sh = 0;
};
TStretchSource StretchSource(const uint32_t* corner, int pitch, const SDL_Rect& src) {
    if (src.w >= 2 && src.h >= 2) return TStretchSource{corner, pitch, src.w, src.h};
    const int sw = std::max(2, src.w), sh = std::max(2, src.h);
    gDoubledSide.resize(static_cast<size_t>(sw) * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            gDoubledSide[static_cast<size_t>(y) * sw + x] =
                corner[static_cast<ptrdiff_t>(std::min(y, src.h - 1)) * pitch + std::min(x, src.w - 1)];
    return TStretchSource{gDoubledSide.data(), sw, sw, sh};
}

}  // namespace

bool DrawStretchedTurned(const TImagePtr& img, int frame, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                         double angle, const SDL_FPoint& centre, int flip) {
    const TPixmap* turnable = TurnableFrame(img, frame, src);
    if (!turnable) return false;
    const TPixmap& pix = *turnable;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w < 1 || h < 1 || w > kMaxTurnedSide || h > kMaxTurnedSide) return false;
    if (int64_t{pix.Width()} * pix.Height() > kMaxStretchedSource) return false;
    // The renderer stretches the source rectangle to the truncated box (a
    // plain copy at its own size), then turns that: the same here.
    gStretched.width = w, gStretched.height = h;
    gStretched.pixels.resize(static_cast<size_t>(w) * h);
    gStretched.texels = gStretched.pixels.data();
    int rows = 0;
    const uint32_t* corner = FrameTexels(img, frame, tex, rows) + static_cast<ptrdiff_t>(src.y) * rows + src.x;
    if (w == src.w && h == src.h) {
        for (int y = 0; y < h; ++y)
            std::memcpy(&gStretched.pixels[static_cast<size_t>(y) * w], corner + static_cast<ptrdiff_t>(y) * rows,
                        static_cast<size_t>(w) * 4);
    } else {
        const TStretchSource from = StretchSource(corner, rows, src);
        StretchFrame(from.corner, from.sw, from.sh, from.pitch * 4, gStretched.pixels.data(), w, h, w * 4);
    }
    return DrawTurnedCopy(tex, gStretched, dst, angle, centre, flip);
}

bool DrawTurnedCopy(SDL_Texture* tex, const TScaledCopy& copy, const SDL_FRect& dst, double angle,
                    const SDL_FPoint& centre, int flip) {
    if (!gTurnedCopies || !DrawsOnWholePixels() || !copy.texels) return false;
    // Quarter turns and none take the renderer's own exact paths.
    if (std::trunc(angle / 90) == angle / 90) return false;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w != copy.width || h != copy.height) return false;
    // Outside the turned picture the renderer leaves the screen as it is;
    // a copy does so only where it blends.
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(tex, &blend);
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    const TTurn t = MeasureTurn(w, h, angle, centre);
    if (t.w <= 0 || t.h <= 0 || t.w > kMaxTurnedSide || t.h > kMaxTurnedSide) return false;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(tex, &mode);
    const SDL_Color tint = TextureTint(tex);
    // The renderer drops the fraction of the box's corner before turning.
    const int x0 = static_cast<int>(dst.x) + t.x, y0 = static_cast<int>(dst.y) + t.y;
    if (MixedByUs(tint, blend)) {
        if (MixTurnedIntoScreen(WholeSource(copy), t, SDL_Rect{0, 0, t.w, t.h}, centre, mode != SDL_ScaleModeNearest,
                                flip, blend, tint, x0, y0)) {
            ++RunningDrawCounters().turnedCopies;
            return true;
        }
    }
    SDL_Texture* buffer = gTurn.Fit(t.w, t.h, 64, kMaxTurnedSide);
    if (!buffer) return false;
    const SDL_Rect area{0, 0, t.w, t.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(buffer, &area, &pixels, &pitch) != 0) return false;
    TurnPixels(WholeSource(copy), t, area, centre, mode != SDL_ScaleModeNearest, (flip & SDL_FLIP_HORIZONTAL) != 0,
               (flip & SDL_FLIP_VERTICAL) != 0, static_cast<uint32_t*>(pixels), pitch, gWork.runs);
    SDL_UnlockTexture(buffer);
    SetTextureTint(buffer, tint);
    SDL_SetTextureBlendMode(buffer, blend);
    CopyTurnedRuns(buffer, t.w, t.h, x0, y0, gWork.runs);
    ++RunningDrawCounters().turnedCopies;
    return true;
}

namespace {

// The part of the stretched picture a large turned drawing samples.
std::vector<uint32_t> gHeld;

// The columns [lo, hi] of the stretched picture (sw wide) that samples
// between `from` and `to` (unmirrored, in pixels) read, mirrored as drawn,
// with a margin for the rounding of the sampling's fixed point.
std::pair<int, int> HeldSpan(double from, double to, int sw, bool flip) {
    double lo = std::floor(std::min(from, to)) - 2, hi = std::floor(std::max(from, to)) + 3;
    if (flip) lo = sw - 1 - lo, hi = sw - 1 - hi, std::swap(lo, hi), lo -= 1;
    return {static_cast<int>(std::clamp(lo, 0.0, double(sw))), static_cast<int>(std::clamp(hi, -1.0, sw - 1.0))};
}

}  // namespace

bool DrawLargeTurned(const TImagePtr& img, int frame, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                     double angle, const SDL_FPoint& centre, int flip) {
    if (!TurnableFrame(img, frame, src)) return false;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w < 1 || h < 1) return false;
    const TTurn t = MeasureTurn(w, h, angle, centre);
    if (std::max({w, h, t.w, t.h}) <= kMaxTurnedSide) return false;  // the smaller paths serve
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(tex, &blend);
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    const SDL_Color tint = TextureTint(tex);
    ++RunningDrawCounters().turnedCopies;
    if (tint.a == 0) return true;  // weighs nothing
    // What shows of the turned box: the target within the viewport and the
    // clip, in the viewport's coordinates.
    SDL_Renderer* renderer = PlatformRenderer();
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) return false;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer, &view);
    SDL_Rect shown{-view.x, -view.y, ow, oh};
    const SDL_Rect inView{0, 0, view.w, view.h};
    if (!SDL_IntersectRect(&shown, &inView, &shown)) return true;
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&shown, &clip, &shown)) return true;
    }
    // The renderer drops the fraction of the box's corner before turning.
    const int x0 = static_cast<int>(dst.x) + t.x, y0 = static_cast<int>(dst.y) + t.y;
    const SDL_Rect box{x0, y0, t.w, t.h};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&box, &shown, &visible)) return true;
    const SDL_Rect part{visible.x - x0, visible.y - y0, visible.w, visible.h};
    // The stretched pixels the visible part's samples reach: the samples
    // are affine in the pixel, so its four corners bound them.
    const double rad = angle * (3.14159265358979323846 / 180.0);
    const double s = std::sin(rad), c = std::cos(rad);
    double us[4], vs[4];
    for (int k = 0; k < 4; ++k) {
        const double px = t.x + part.x + (k & 1 ? part.w - 1 : 0) + 0.5 - centre.x;
        const double py = t.y + part.y + (k & 2 ? part.h - 1 : 0) + 0.5 - centre.y;
        us[k] = c * px + s * py + centre.x - 0.5;
        vs[k] = -s * px + c * py + centre.y - 0.5;
    }
    const auto [hx0, hx1] = HeldSpan(std::min({us[0], us[1], us[2], us[3]}), std::max({us[0], us[1], us[2], us[3]}), w,
                                     (flip & SDL_FLIP_HORIZONTAL) != 0);
    const auto [hy0, hy1] = HeldSpan(std::min({vs[0], vs[1], vs[2], vs[3]}), std::max({vs[0], vs[1], vs[2], vs[3]}), h,
                                     (flip & SDL_FLIP_VERTICAL) != 0);
    if (hx1 < hx0 || hy1 < hy0) return true;  // the visible part samples nothing of the picture
    const SDL_Rect held{hx0, hy0, hx1 - hx0 + 1, hy1 - hy0 + 1};
    gHeld.resize(static_cast<size_t>(held.w) * held.h);
    // The renderer stretches the source rectangle to the truncated box (a
    // plain copy at its own size), then turns that: the same here, for the
    // held part only.
    int rows = 0;
    const uint32_t* corner = FrameTexels(img, frame, tex, rows) + static_cast<ptrdiff_t>(src.y) * rows + src.x;
    if (w == src.w && h == src.h) {
        for (int y = 0; y < held.h; ++y)
            std::memcpy(&gHeld[static_cast<size_t>(y) * held.w],
                        corner + static_cast<ptrdiff_t>(held.y + y) * rows + held.x, static_cast<size_t>(held.w) * 4);
    } else {
        const TStretchSource from = StretchSource(corner, rows, src);
        StretchFrameWindow(from.corner, from.sw, from.sh, from.pitch * 4, w, h, held, gHeld.data(), held.w * 4);
    }
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(tex, &mode);
    const TTurnSource source{gHeld.data(), held.w, w, h, held};
    // Tinted or faded: mixed into the screen by our own blending.
    if (MixedByUs(tint, blend) &&
        MixTurnedIntoScreen(source, t, part, centre, mode != SDL_ScaleModeNearest, flip, blend, tint, x0, y0))
        return true;
    // Turned a tile at a time through the reused texture.
    for (int top = 0; top < part.h; top += kMaxTurnedSide)
        for (int left = 0; left < part.w; left += kMaxTurnedSide) {
            const SDL_Rect tile{part.x + left, part.y + top, std::min(kMaxTurnedSide, part.w - left),
                                std::min(kMaxTurnedSide, part.h - top)};
            SDL_Texture* buffer = gTurn.Fit(tile.w, tile.h, 64, kMaxTurnedSide);
            if (!buffer) return false;
            const SDL_Rect area{0, 0, tile.w, tile.h};
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(buffer, &area, &pixels, &pitch) != 0) return false;
            TurnPixels(source, t, tile, centre, mode != SDL_ScaleModeNearest, (flip & SDL_FLIP_HORIZONTAL) != 0,
                       (flip & SDL_FLIP_VERTICAL) != 0, static_cast<uint32_t*>(pixels), pitch, gWork.runs);
            SDL_UnlockTexture(buffer);
            SetTextureTint(buffer, tint);
            SDL_SetTextureBlendMode(buffer, blend);
            CopyTurnedRuns(buffer, tile.w, tile.h, x0 + tile.x, y0 + tile.y, gWork.runs);
        }
    return true;
}
