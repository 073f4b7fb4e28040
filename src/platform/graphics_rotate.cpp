// Turned pictures on the software renderer. SDL turns a picture by making
// two temporary pictures per drawing and sampling every pixel of the turned
// box through byte-wise code; a pile of boxes and their shadows spends most
// of its frame there. Here the kept stretched copy of the frame, whose
// pixels we hold, is turned into one reused streaming texture with the same
// fixed-point sampling, and the renderer copies that as it copies the turned
// picture it makes itself: the screen gets the same pixels. Only the part
// of the turned box inside the clip rectangle is worked out, so a cloud
// zoomed to several times the screen costs what its visible part costs.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics.h"
#include "graphics_internal.h"
#include "sdl_internal.h"

namespace {

// Turned boxes larger than this go through the renderer's own path where
// the clip rectangle is not known; otherwise the part that shows is bounded
// by the screen, and stretched pictures by their stretched part.
constexpr int kMaxTurnedSide = 512;
constexpr int kMaxShownSide = 2048;
constexpr int64_t kMaxStretchedPart = 1024 * 1024;
// Rows of the turned picture copied to the screen at a time.
constexpr int kBandRows = 16;

// The reused streaming texture the turned pixels are written into.
TReusedTexture gTurn;
bool gTurnedCopies = true;

// Frames larger than this (in source pixels) are not stretched by us for a
// single turned drawing: their pixels would have to stay on the CPU.
constexpr int64_t kMaxStretchedSource = 256 * 256;
// The stretched pixels (the part the turned drawing samples) of the last
// picture drawn turned at a size it has no kept copy for: reused, so a
// cloud of particles allocates nothing per draw.
std::vector<uint32_t> gStretched;

// The pixels a turned drawing samples: the part (x, y, rows `stride`
// apart) held of a stretched picture of w x h.
struct TTurnSource {
    const uint32_t* pixels = nullptr;
    int stride = 0, x = 0, y = 0;
    int w = 0, h = 0;
};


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

// Writes the part `win` (relative to the turned box's corner) of the
// turned picture (t.w x t.h) into `out`: each pixel samples the source at
// its centre turned back about `centre`, bilinear when `smooth`, mirrored by
// the flips; pixels whose sample falls outside stay clear. Each row's run of
// pixels written, [first, second), relative to the part's corner.
std::vector<std::pair<int, int>> gRuns;

// Where pixel (x, y) of the turned box samples the source, 16.16.
struct TSample {
    int sdx = 0, sdy = 0;
};
TSample SampleAt(const TTurn& t, const SDL_FPoint& centre, int x, int y) {
    const int cx = static_cast<int>(centre.x * 65536.0), cy = static_cast<int>(centre.y * 65536.0);
    const int fpHalf = 1 << 15;
    const double srcX = static_cast<double>(t.x) + 0.5 - centre.x;
    const double srcY = static_cast<double>(t.y) + y + 0.5 - centre.y;
    TSample s;
    s.sdx = static_cast<int>((t.icos * srcX - t.isin * srcY) + cx - fpHalf) + x * t.icos;
    s.sdy = static_cast<int>((t.isin * srcX + t.icos * srcY) + cy - fpHalf) + x * t.isin;
    return s;
}

void TurnPixels(const TTurnSource& s, const TTurn& t, const SDL_Rect& win, const SDL_FPoint& centre, bool smooth,
                bool flipX, bool flipY, uint32_t* out, int outPitch) {
    gRuns.resize(static_cast<size_t>(win.h));
    const int sw = s.w, sh = s.h;
    // The part held starts at (s.x, s.y) of the whole stretched picture.
    const ptrdiff_t held = static_cast<ptrdiff_t>(s.y) * s.stride + s.x;
    for (int y = win.y; y < win.y + win.h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) +
                                                    static_cast<ptrdiff_t>(y - win.y) * outPitch);
        std::memset(row, 0, static_cast<size_t>(win.w) * 4);
        const TSample start = SampleAt(t, centre, 0, y);
        int sdx = start.sdx, sdy = start.sdy;
        // The run of pixels whose sample falls inside: both samples step
        // evenly along the row, and a pixel is drawn when its sample's whole
        // part (with the mirrors) is a source pixel that has a neighbour
        // right and below (bilinear) or is one at all (nearest).
        int64_t from = win.x, to = win.x + win.w;
        const int64_t fx = flipX && smooth ? 1 : 0, fy = flipY && smooth ? 1 : 0;
        const int64_t spanX = smooth ? sw - 2 : sw - 1, spanY = smooth ? sh - 2 : sh - 1;
        NarrowRun(sdx, t.icos, fx * 65536, (fx + spanX) * 65536 + 0xFFFF, from, to);
        NarrowRun(sdy, t.isin, fy * 65536, (fy + spanY) * 65536 + 0xFFFF, from, to);
        gRuns[static_cast<size_t>(y - win.y)] = {static_cast<int>(from) - win.x,
                                                 static_cast<int>(std::max(from, to)) - win.x};
        sdx += static_cast<int>(from) * t.icos, sdy += static_cast<int>(from) * t.isin;
        if (smooth) {
            for (int64_t x = from; x < to; ++x, sdx += t.icos, sdy += t.isin) {
                int dx = sdx >> 16, dy = sdy >> 16;
                if (flipX) dx = sw - 1 - dx;
                if (flipY) dy = sh - 1 - dy;
                const uint32_t* p = s.pixels + (static_cast<ptrdiff_t>(dy) * s.stride + dx - held);
                uint32_t c00 = p[0], c01 = p[1], c10 = p[s.stride], c11 = p[s.stride + 1];
                if (flipX) std::swap(c00, c01), std::swap(c10, c11);
                if (flipY) std::swap(c00, c10), std::swap(c01, c11);
                const int ex = sdx & 0xffff, ey = sdy & 0xffff;
                row[x - win.x] = Mix(c00, c01, c10, c11, ex, ey);
            }
        } else {
            for (int64_t x = from; x < to; ++x, sdx += t.icos, sdy += t.isin) {
                int dx = sdx >> 16, dy = sdy >> 16;
                if (flipX) dx = sw - 1 - dx;
                if (flipY) dy = sh - 1 - dy;
                row[x - win.x] = s.pixels[static_cast<ptrdiff_t>(dy) * s.stride + dx - held];
            }
        }
    }
}

// The source pixels (of a w x h picture) the part `win` of the turned box
// samples, with pixels to spare on each side: the samples move evenly
// across the part, so its corners bound them.
SDL_Rect SampledPart(const TTurn& t, const SDL_Rect& win, const SDL_FPoint& centre, int w, int h, bool flipX,
                     bool flipY) {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int k = 0; k < 4; ++k) {
        const TSample s = SampleAt(t, centre, win.x + (k & 1) * (win.w - 1), win.y + (k >> 1) * (win.h - 1));
        x0 = std::min(x0, s.sdx >> 16), x1 = std::max(x1, s.sdx >> 16);
        y0 = std::min(y0, s.sdy >> 16), y1 = std::max(y1, s.sdy >> 16);
    }
    // A mirror reads the pixels mirrored.
    if (flipX) std::tie(x0, x1) = std::make_pair(w - 1 - x1, w - 1 - x0);
    if (flipY) std::tie(y0, y1) = std::make_pair(h - 1 - y1, h - 1 - y0);
    constexpr int kSpare = 2;  // the neighbour sampled, and the rows' rounding
    const int ax = std::max(0, x0 - kSpare), bx = std::min(w - 1, x1 + kSpare);
    const int ay = std::max(0, y0 - kSpare), by = std::min(h - 1, y1 + kSpare);
    if (ax > bx || ay > by) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{ax, ay, bx - ax + 1, by - ay + 1};
}

// The turned picture's part (its corner at px, py on the screen), tinted or
// faded, mixed straight into the screen's pixels under it by the renderer's
// own blending for tinted and faded copies (the same integers), instead of
// the renderer's copy of a turned picture through its general-purpose
// blending code. False where the screen's pixels cannot be read.
std::vector<uint32_t> gTurned, gUnder;
bool MixTurnedIntoScreen(const TTurnSource& s, const TTurn& t, const SDL_Rect& win, const SDL_FPoint& centre,
                         bool smooth, int flip, SDL_BlendMode blend, SDL_Color c, int px, int py) {
    Uint32 format = 0;
    SDL_Rect clip, area;
    if (!ScreenPatchClip(format, clip)) return false;
    const SDL_Rect box{px, py, win.w, win.h};
    if (!SDL_IntersectRect(&box, &clip, &area)) return true;  // nothing of it on the screen
    gTurned.resize(static_cast<size_t>(win.w) * win.h);
    TurnPixels(s, t, win, centre, smooth, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0,
               gTurned.data(), win.w * 4);
    if (!ReadScreenPatch(area, format, gUnder)) return false;
    TPixelMix mix;
    mix.blend = blend;
    mix.r = c.r, mix.g = c.g, mix.b = c.b, mix.a = c.a;
    mix.tint = c.r != 255 || c.g != 255 || c.b != 255;
    mix.fade = c.a != 255;
    mix.targetAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    auto mixRuns = [&](auto kind) {
        for (int y = area.y; y < area.y + area.h; ++y) {
            const auto& run = gRuns[static_cast<size_t>(y - py)];
            const int from = std::max(run.first, area.x - px), to = std::min(run.second, area.x + area.w - px);
            const uint32_t* turned = gTurned.data() + static_cast<ptrdiff_t>(y - py) * win.w;
            uint32_t* under = gUnder.data() + static_cast<ptrdiff_t>(y - area.y) * area.w + (px - area.x);
            for (int x = from; x < to; ++x) under[x] = mix.Apply<decltype(kind)::value>(turned[x], under[x]);
        }
    };
    if (blend == SDL_BLENDMODE_ADD) mixRuns(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_ADD>{});
    else mixRuns(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_BLEND>{});
    return PutScreenPatch(area, format, gUnder);
}

// Whether our turning applies to a drawing of `tex` turned by `angle`;
// `blend` is the texture's.
bool TurnApplies(SDL_Texture* tex, double angle, SDL_BlendMode& blend) {
    if (!gTurnedCopies || !DrawsOnWholePixels()) return false;
    // Quarter turns and none take the renderer's own exact paths.
    if (static_cast<int>(angle / 90) == angle / 90) return false;
    // Outside the turned picture the renderer leaves the screen as it is;
    // a copy does so only where it blends.
    SDL_GetTextureBlendMode(tex, &blend);
    return blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD;
}

// The part of the turned box (its corner at x0, y0 on the screen) inside
// the clip rectangle, relative to the box's corner (empty when none of it
// shows); the whole box where the clip is not known. False where the part
// is too large for our path.
bool ShownPart(const TTurn& t, int x0, int y0, SDL_Rect& win) {
    Uint32 format = 0;
    SDL_Rect clip;
    if (!ScreenPatchClip(format, clip)) {
        win = SDL_Rect{0, 0, t.w, t.h};
        return t.w <= kMaxTurnedSide && t.h <= kMaxTurnedSide;
    }
    const SDL_Rect box{x0, y0, t.w, t.h};
    SDL_Rect shown;
    if (!SDL_IntersectRect(&box, &clip, &shown)) {
        win = SDL_Rect{0, 0, 0, 0};
        return true;
    }
    win = SDL_Rect{shown.x - x0, shown.y - y0, shown.w, shown.h};
    return win.w <= kMaxShownSide && win.h <= kMaxShownSide;
}

// Draws the part `win` of the source turned (TurnApplies holds) as the
// renderer draws the whole turned box with its corner at x0, y0 there.
bool DrawTurnedPart(SDL_Texture* tex, const TTurnSource& s, const TTurn& t, const SDL_Rect& win, int x0, int y0,
                    const SDL_FPoint& centre, int flip, SDL_BlendMode blend) {
    if (win.w <= 0 || win.h <= 0) {  // nothing of it shows
        ++RunningDrawCounters().turnedCopies;
        return true;
    }
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(tex, &mode);
    const bool smooth = mode != SDL_ScaleModeNearest;
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &a);
    const int px = x0 + win.x, py = y0 + win.y;  // the part's corner on the screen
    if (r != 255 || g != 255 || b != 255 || a != 255) {
        if (MixTurnedIntoScreen(s, t, win, centre, smooth, flip, blend, SDL_Color{r, g, b, a}, px, py)) {
            ++RunningDrawCounters().turnedCopies;
            return true;
        }
    }
    SDL_Texture* buffer = gTurn.Fit(win.w, win.h, 64, kMaxShownSide);
    if (!buffer) return false;
    const SDL_Rect area{0, 0, win.w, win.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(buffer, &area, &pixels, &pitch) != 0) return false;
    TurnPixels(s, t, win, centre, smooth, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0,
               static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(buffer);
    SDL_SetTextureColorMod(buffer, r, g, b);
    SDL_SetTextureAlphaMod(buffer, a);
    SDL_SetTextureBlendMode(buffer, blend);
    // Its pixels outside the turned picture are clear, and blending them
    // leaves the screen as it is: each band of rows is copied across only
    // the runs its rows were written in.
    for (int top = 0; top < win.h; top += kBandRows) {
        const int rows = std::min(kBandRows, win.h - top);
        int first = win.w, last = 0;
        for (int y = top; y < top + rows; ++y) {
            const auto& run = gRuns[static_cast<size_t>(y)];
            if (run.first < run.second) first = std::min(first, run.first), last = std::max(last, run.second);
        }
        if (first >= last) continue;
        const SDL_Rect from{first, top, last - first, rows};
        const SDL_Rect to{px + first, py + top, last - first, rows};
        SDL_RenderCopy(PlatformRenderer(), buffer, &from, &to);
    }
    ++RunningDrawCounters().turnedCopies;
    return true;
}

}  // namespace

void SetTurnedCopies(bool on) { gTurnedCopies = on; }

bool DrawStretchedTurned(const TImagePtr& img, int frame, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                         double angle, const SDL_FPoint& centre, int flip) {
    SDL_BlendMode blend;
    if (!img || img->canvas || !(img->flags & FILTEREDIMAGE) || !TurnApplies(tex, angle, blend)) return false;
    if (frame < 0 || frame >= img->Frames() || !img->frames[frame]) return false;
    const TPixmap& pix = *img->frames[frame];
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w < 2 || h < 2 || src.w < 2 || src.h < 2) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > pix.Width() || src.y + src.h > pix.Height()) return false;
    if (int64_t{pix.Width()} * pix.Height() > kMaxStretchedSource) return false;
    const TTurn t = MeasureTurn(w, h, angle, centre);
    if (t.w <= 0 || t.h <= 0) return false;
    // The renderer drops the fraction of the box's corner before turning.
    const int x0 = static_cast<int>(dst.x) + t.x, y0 = static_cast<int>(dst.y) + t.y;
    SDL_Rect win;
    if (!ShownPart(t, x0, y0, win)) return false;
    // The renderer stretches the source rectangle to the truncated box (a
    // plain copy at its own size), then turns that: the same here, for the
    // part of the stretched picture that the part shown samples.
    const SDL_Rect part = win.w > 0 && win.h > 0 ? SampledPart(t, win, centre, w, h, (flip & SDL_FLIP_HORIZONTAL) != 0,
                                                               (flip & SDL_FLIP_VERTICAL) != 0)
                                                 : SDL_Rect{0, 0, 0, 0};
    if (part.w <= 0 || part.h <= 0)  // nothing shows, or every sample falls outside
        return DrawTurnedPart(tex, TTurnSource{}, t, SDL_Rect{0, 0, 0, 0}, x0, y0, centre, flip, blend);
    if (int64_t{part.w} * part.h > kMaxStretchedPart) return false;
    gStretched.resize(static_cast<size_t>(part.w) * part.h);
    const uint32_t* corner = pix.Row(src.y) + src.x;  // kept on the CPU from now on
    if (w == src.w && h == src.h) {
        for (int y = 0; y < part.h; ++y)
            std::memcpy(&gStretched[static_cast<size_t>(y) * part.w],
                        corner + static_cast<ptrdiff_t>(part.y + y) * pix.Pitch() + part.x,
                        static_cast<size_t>(part.w) * 4);
    } else {
        StretchFrameWindow(corner, src.w, src.h, pix.Pitch() * 4, w, h, part, gStretched.data(), part.w * 4);
    }
    const TTurnSource s{gStretched.data(), part.w, part.x, part.y, w, h};
    return DrawTurnedPart(tex, s, t, win, x0, y0, centre, flip, blend);
}

bool DrawTurnedCopy(SDL_Texture* tex, const TScaledCopy& copy, const SDL_FRect& dst, double angle,
                    const SDL_FPoint& centre, int flip) {
    SDL_BlendMode blend;
    if (copy.pixels.empty() || !TurnApplies(tex, angle, blend)) return false;
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w != copy.width || h != copy.height) return false;
    const TTurn t = MeasureTurn(w, h, angle, centre);
    if (t.w <= 0 || t.h <= 0) return false;
    // The renderer drops the fraction of the box's corner before turning.
    const int x0 = static_cast<int>(dst.x) + t.x, y0 = static_cast<int>(dst.y) + t.y;
    SDL_Rect win;
    if (!ShownPart(t, x0, y0, win)) return false;
    const TTurnSource s{copy.pixels.data(), copy.width, 0, 0, copy.width, copy.height};
    return DrawTurnedPart(tex, s, t, win, x0, y0, centre, flip, blend);
}
