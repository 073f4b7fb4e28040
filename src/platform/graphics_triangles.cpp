// Textured polygons on the software renderer. The renderer draws each
// triangle pixel by pixel through its general-purpose blending code, taking
// every pixel apart and back together by its format's masks and shifts:
// a pile of boxes a little out of square, and their shadows, spend a
// quarter of the frame there. Here the same triangles are walked with the
// renderer's own rules (vertices on whole pixels, pixel centres, the
// top-left rule, the texel reached by truncating division, and the same
// integer blending), over a copy of the screen's pixels under them that is
// then put back: the screen gets the same pixels.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics.h"
#include "graphics_internal.h"
#include "sdl_internal.h"

namespace {

bool gOwnTriangles = true;

// Above any edge value a triangle on the screen reaches.
constexpr int64_t kNoBound = int64_t{1} << 60;

// Corners farther off the screen than this either way (or not a number)
// are not drawn (CornersInReach): their doubled positions and the
// differences of them stay well within the walk's integers.
constexpr float kFarCorner = 1 << 20;

// Frames larger than this (in source pixels) keep the renderer's path:
// the renderer takes them whole.
constexpr int64_t kMaxTriangleSource = 512 * 512;

// The reused streaming texture the screen's pixels go back through, in the
// format of what is drawn into.
struct TAreaBuffer {
    SDL_Texture* texture = nullptr;
    Uint32 format = 0;
    int width = 0, height = 0;
    uint64_t serial = 0, epoch = 0;
};
TAreaBuffer gArea;

SDL_Texture* AreaTexture(Uint32 format, int w, int h) {
    if (gArea.texture && gArea.serial != RendererSerial()) gArea.texture = nullptr;  // gone with its renderer
    if (gArea.texture &&
        (gArea.epoch != TextureEpoch() || gArea.format != format || gArea.width < w || gArea.height < h)) {
        if (gArea.format == format) w = std::max(w, gArea.width), h = std::max(h, gArea.height);
        SDL_DestroyTexture(gArea.texture);
        gArea.texture = nullptr;
    }
    if (gArea.texture) return gArea.texture;
    // Grown in steps, so a slowly growing polygon does not remake it each frame.
    const int tw = (w + 63) / 64 * 64, th = (h + 63) / 64 * 64;
    gArea.texture = SDL_CreateTexture(PlatformRenderer(), format, SDL_TEXTUREACCESS_STREAMING, tw, th);
    if (!gArea.texture) return nullptr;
    SDL_SetTextureBlendMode(gArea.texture, SDL_BLENDMODE_NONE);
    gArea.format = format, gArea.width = tw, gArea.height = th;
    gArea.serial = RendererSerial(), gArea.epoch = TextureEpoch();
    return gArea.texture;
}

// A triangle corner as the renderer keeps it: screen position truncated to
// whole pixels and doubled (one bit below the pixel, for pixel centres),
// texel position truncated.
struct TCorner {
    int x = 0, y = 0;    // doubled screen pixels
    int sx = 0, sy = 0;  // texels
};

// Wide enough for a long, thin triangle reaching far past the screen.
int64_t Cross(const TCorner& a, const TCorner& b, int cx, int cy) {
    return int64_t{b.x - a.x} * (cy - a.y) - int64_t{b.y - a.y} * (cx - a.x);
}

// Whether the edge a-b is a top or a left edge: pixel centres exactly on it
// are drawn.
bool TopLeft(const TCorner& a, const TCorner& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The quotient n / d rounded down, and what is left, stepped along a row
// without dividing again.
struct TStepDivision {
    int64_t q = 0, r = 0, dq = 0, dr = 0, d = 1;
    void Start(int64_t n, int64_t step, int64_t divisor) {
        d = divisor;
        q = n / d, r = n % d;
        if (r < 0) r += d, --q;
        dq = step / d, dr = step % d;
        if (dr < 0) dr += d, --dq;
    }
    void Step() {
        q += dq, r += dr;
        if (r >= d) r -= d, ++q;
    }
};

// One triangle of the polygon, as the renderer sets it up.
struct TTriangle {
    TCorner c[3];
    SDL_Rect box{};  // the pixels walked, clipped
    bool drawn = false;
};

// Sets up the triangle of corners k[0..2]; false when the renderer's setup
// would need more than its integers hold.
bool SetUp(TTriangle& t, const TCorner* corners, const int* k, const SDL_Rect& clip) {
    for (int i = 0; i < 3; ++i) t.c[i] = corners[k[i]];
    const TCorner &d0 = t.c[0], &d1 = t.c[1], &d2 = t.c[2];
    const int64_t area = int64_t{d1.x - d0.x} * (d2.y - d0.y) - int64_t{d1.y - d0.y} * (d2.x - d0.x);
    if (area == 0) return true;  // flat: nothing drawn
    const int maxS = std::max({t.c[0].sx, t.c[1].sx, t.c[2].sx, t.c[0].sy, t.c[1].sy, t.c[2].sy, 1});
    if ((area < 0 ? -area : area) > INT_MAX / 4 / maxS) return false;
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    if (box.w <= 0 || box.h <= 0 || !SDL_IntersectRect(&box, &clip, &t.box)) return true;
    // The texel coordinates reach the largest value only at a corner: the
    // renderer takes one off there, so the last texel row and column hold.
    const int sx0 = std::min({t.c[0].sx, t.c[1].sx, t.c[2].sx}), sx1 = std::max({t.c[0].sx, t.c[1].sx, t.c[2].sx});
    const int sy0 = std::min({t.c[0].sy, t.c[1].sy, t.c[2].sy}), sy1 = std::max({t.c[0].sy, t.c[1].sy, t.c[2].sy});
    for (TCorner& c : t.c) {
        if (sx1 > sx0 && c.sx == sx1) --c.sx;
        if (sy1 > sy0 && c.sy == sy1) --c.sy;
    }
    t.drawn = true;
    return true;
}

// Walks the triangle's pixels in `area` (whose corner on the screen is
// (ax, ay) and rows `pitch` pixels apart), mixing the texels in.
template <SDL_BlendMode B>
void Walk(const TTriangle& t, const uint32_t* texels, int texelPitch, const TPixelMix& mix, uint32_t* area, int ax, int ay,
          int pitch) {
    const TCorner &d0 = t.c[0], &d1 = t.c[1], &d2 = t.c[2];
    const int64_t signedArea = Cross(d0, d1, d2.x, d2.y);
    const bool clockwise = signedArea > 0;
    const int64_t size = clockwise ? signedArea : -signedArea;
    const int sign = clockwise ? 1 : -1;
    // Edge functions at the first pixel's centre and their steps per pixel.
    const int px = t.box.x * 2 + 1, py = t.box.y * 2 + 1;
    int64_t row[3] = {sign * Cross(d1, d2, px, py), sign * Cross(d2, d0, px, py), sign * Cross(d0, d1, px, py)};
    const int64_t across[3] = {int64_t{sign} * ((d1.y - d2.y) * 2), int64_t{sign} * ((d2.y - d0.y) * 2),
                               int64_t{sign} * ((d0.y - d1.y) * 2)};
    const int64_t down[3] = {int64_t{sign} * ((d2.x - d1.x) * 2), int64_t{sign} * ((d0.x - d2.x) * 2),
                             int64_t{sign} * ((d1.x - d0.x) * 2)};
    const int bias[3] = {TopLeft(d1, d2, clockwise) ? 0 : -1, TopLeft(d2, d0, clockwise) ? 0 : -1,
                         TopLeft(d0, d1, clockwise) ? 0 : -1};
    // The texel is (w0 * (s0 - s2) + w1 * (s1 - s2) + s2 * area) / area,
    // each part linear along a row.
    const int64_t ux0 = d0.sx - d2.sx, ux1 = d1.sx - d2.sx, uy0 = d0.sy - d2.sy, uy1 = d1.sy - d2.sy;
    const int64_t baseX = d2.sx * size, baseY = d2.sy * size;
    const int64_t stepX = across[0] * ux0 + across[1] * ux1, stepY = across[0] * uy0 + across[1] * uy1;
    TStepDivision tx, ty;
    for (int y = 0; y < t.box.h; ++y) {
        // The pixels of the row inside all three edges: each edge function
        // is linear along the row, so they are one run [from, to).
        int64_t from = 0, to = t.box.w;
        for (int e = 0; e < 3; ++e) NarrowRun(row[e] + bias[e], across[e], 0, kNoBound, from, to);
        if (from < to) {
            tx.Start(row[0] * ux0 + row[1] * ux1 + baseX + from * stepX, stepX, size);
            ty.Start(row[0] * uy0 + row[1] * uy1 + baseY + from * stepY, stepY, size);
            uint32_t* out = area + static_cast<ptrdiff_t>(t.box.y + y - ay) * pitch + (t.box.x - ax);
            for (int64_t x = from; x < to; ++x) {
                out[x] = mix.Apply<B>(texels[ty.q * texelPitch + tx.q], out[x]);
                tx.Step();
                ty.Step();
            }
        }
        row[0] += down[0], row[1] += down[1], row[2] += down[2];
    }
}

// Whether the renderer would take two consecutive triangles for an upright
// rectangle and copy it instead (corners sharing x or y exactly).
bool RendererSeesRectangle(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    for (size_t t = 3; t + 2 < idx.size(); t += 3) {
        const int* prev = &idx[t - 3];
        const int* k = &idx[t];
        int shared = 0;
        for (int j = 0; j < 3; ++j)
            if (prev[j] == k[0] || prev[j] == k[1] || prev[j] == k[2]) ++shared;
        if (shared != 2) continue;
        auto at = [&](int i) { return v[static_cast<size_t>(i)].position; };
        auto pick = [&](bool topLeft) {
            const SDL_FPoint p0 = at(k[0]), p1 = at(k[1]), p2 = at(k[2]);
            auto before = [&](SDL_FPoint a, SDL_FPoint b) {
                return topLeft ? a.x <= b.x && a.y <= b.y : a.x >= b.x && a.y >= b.y;
            };
            if (before(p0, p1)) return before(p0, p2) ? k[0] : k[2];
            return before(p1, p2) ? k[1] : k[2];
        };
        const int a = pick(true), b = pick(false);
        const int c = k[0] != a && k[0] != b ? k[0] : k[1] != a && k[1] != b ? k[1] : k[2];
        const int c2 = prev[0] != a && prev[0] != b ? prev[0] : prev[1] != a && prev[1] != b ? prev[1] : prev[2];
        const SDL_FPoint pa = at(a), pb = at(b);
        auto square = [&](SDL_FPoint pc) { return (pa.x == pc.x && pb.y == pc.y) || (pa.y == pc.y && pb.x == pc.x); };
        if (square(at(c)) && square(at(c2))) return true;
    }
    return false;
}

// Reused from polygon to polygon.
std::vector<uint32_t> gPatch;
std::vector<TCorner> gCorners;
std::vector<TTriangle> gTriangles;

}  // namespace

void SetOwnTriangles(bool on) { gOwnTriangles = on; }

bool CornersInReach(const std::vector<SDL_Vertex>& v) {
    for (const SDL_Vertex& p : v)
        if (!(std::fabs(p.position.x) < kFarCorner && std::fabs(p.position.y) < kFarCorner && p.tex_coord.x >= 0 &&
              p.tex_coord.x <= 1 && p.tex_coord.y >= 0 && p.tex_coord.y <= 1))
            return false;
    return true;
}

bool DrawTexturedTriangles(const TImagePtr& img, int frame, SDL_Texture* tex, const std::vector<SDL_Vertex>& v,
                           const std::vector<int>& idx) {
    if (!gOwnTriangles || !DrawsOnWholePixels() || !img || img->canvas || idx.empty()) return false;
    if (!CornersInReach(v)) return true;  // drawn as nothing
    if (frame < 0 || frame >= img->Frames() || !img->frames[frame]) return false;
    const TPixmap& pix = *img->frames[frame];
    if (pix.Width() <= 0 || pix.Height() <= 0 || int64_t{pix.Width()} * pix.Height() > kMaxTriangleSource) return false;
    Uint32 format = 0;
    SDL_Rect clip;
    if (!ScreenPatchClip(format, clip)) return false;
    if (RendererSeesRectangle(v, idx)) return false;
    // Every vertex carries the drawing colour; the picture's blend decides.
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(tex, &blend);
    if (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD &&
        blend != SDL_BLENDMODE_MOD)
        return false;
    const SDL_Color c = v[0].color;
    for (const SDL_Vertex& p : v)
        if (p.color.r != c.r || p.color.g != c.g || p.color.b != c.b || p.color.a != c.a) return false;
    const TPixelMix mix = TPixelMix::Of(blend, c, format);
    if (clip.w <= 0 || clip.h <= 0) return true;
    // The corners as the renderer keeps them.
    std::vector<TCorner>& corners = gCorners;
    corners.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const SDL_Vertex& p = v[i];
        corners[i].x = static_cast<int>(p.position.x) * 2, corners[i].y = static_cast<int>(p.position.y) * 2;
        corners[i].sx = static_cast<int>(p.tex_coord.x * static_cast<float>(pix.Width()));
        corners[i].sy = static_cast<int>(p.tex_coord.y * static_cast<float>(pix.Height()));
    }
    std::vector<TTriangle>& triangles = gTriangles;
    triangles.assign(idx.size() / 3, TTriangle{});
    SDL_Rect area{0, 0, 0, 0};
    for (size_t t = 0; t < triangles.size(); ++t) {
        if (!SetUp(triangles[t], corners.data(), &idx[t * 3], clip)) return false;
        if (triangles[t].drawn) SDL_UnionRect(&area, &triangles[t].box, &area);
    }
    if (area.w <= 0 || area.h <= 0) return true;
    // The screen's pixels under the polygon, mixed into, and put back.
    if (!ReadScreenPatch(area, format, gPatch)) return false;
    int rows = 0;
    const uint32_t* texels = FrameTexels(img, frame, tex, rows);
    WithBlend(blend, [&](auto kind) {
        for (const TTriangle& t : triangles)
            if (t.drawn) Walk<decltype(kind)::value>(t, texels, rows, mix, gPatch.data(), area.x, area.y, area.w);
    });
    return PutScreenPatch(area, format, gPatch);
}

// ---- Screen patches ----

bool ScreenPatchClip(Uint32& format, SDL_Rect& clip) {
    SDL_Renderer* r = PlatformRenderer();
    if (!r || !DrawsOnWholePixels()) return false;
    SDL_Rect view;
    SDL_RenderGetViewport(r, &view);
    if (view.x != 0 || view.y != 0) return false;
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(r)) {
        if (SDL_QueryTexture(target, &format, nullptr, &w, &h) != 0) return false;
    } else {
        SDL_Window* window = PlatformWindow();
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!surface) return false;
        format = surface->format->format, w = surface->w, h = surface->h;
    }
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
    clip = SDL_Rect{0, 0, w, h};
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect set;
        SDL_RenderGetClipRect(r, &set);
        if (!SDL_IntersectRect(&clip, &set, &clip)) clip.w = clip.h = 0;
    }
    return true;
}

bool ReadScreenPatch(const SDL_Rect& area, Uint32 format, std::vector<uint32_t>& pixels) {
    pixels.resize(static_cast<size_t>(area.w) * area.h);
    return SDL_RenderReadPixels(PlatformRenderer(), &area, format, pixels.data(), area.w * 4) == 0;
}

bool PutScreenPatch(const SDL_Rect& area, Uint32 format, const std::vector<uint32_t>& pixels) {
    SDL_Texture* buffer = AreaTexture(format, area.w, area.h);
    const SDL_Rect from{0, 0, area.w, area.h};
    if (!buffer || SDL_UpdateTexture(buffer, &from, pixels.data(), area.w * 4) != 0) return false;
    return SDL_RenderCopy(PlatformRenderer(), buffer, &from, &area) == 0;
}
