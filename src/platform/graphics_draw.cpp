// Drawing: images, primitives, textured polygons and text, through the
// drawing state's origin, handle, scale, rotation, colour, alpha and blend.
#include <algorithm>
#include <cmath>

#include "graphics.h"
#include "graphics_internal.h"
#include "sdl_internal.h"
#include "text_stream.h"

namespace {

// Twice the area, in square pixels, below which a triangle counts as flat.
constexpr float kFlatTriangle = 1e-3f;

bool Unrotated(const TDrawState& st) { return st.iy == 0 && st.jx == 0; }

// Screen position of a primitive's local point drawn at (x, y): the point
// minus the drawing handle, through the transform, plus the origin.
SDL_FPoint Place(float lx, float ly, float x, float y) {
    const TDrawState& st = DrawState();
    SDL_FPoint p;
    st.Transform(lx - st.handleX, ly - st.handleY, x + st.originX, y + st.originY, p.x, p.y);
    return p;
}

void PrepareSolidDrawing() {
    SDL_Renderer* r = PlatformRenderer();
    SDL_Color c = DrawColor();
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(r, SDLBlend(DrawState().blend));
}

// The triangles of a fan from vertex 0, leaving out those without area: a
// fan may repeat a point (a sector piece ends where it starts), and SDL's
// software renderer drops a whole draw call that holds a flat triangle.
std::vector<int> FanIndices(const std::vector<SDL_Vertex>& v) {
    std::vector<int> idx;
    if (v.size() < 3) return idx;
    idx.reserve((v.size() - 2) * 3);
    const SDL_FPoint o = v[0].position;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
        const SDL_FPoint a = v[i].position, b = v[i + 1].position;
        const float twiceArea = (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
        if (std::fabs(twiceArea) < kFlatTriangle) continue;
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    return idx;
}

// A convex polygon (screen points) as one untextured fan in the drawing colour.
void FillFan(const std::vector<SDL_FPoint>& pts) {
    if (pts.size() < 3) return;
    SDL_Color c = DrawColor();
    std::vector<SDL_Vertex> verts(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) verts[i] = SDL_Vertex{pts[i], c, SDL_FPoint{0, 0}};
    const std::vector<int> idx = FanIndices(verts);
    if (idx.empty()) return;
    SDL_SetRenderDrawBlendMode(PlatformRenderer(), SDLBlend(DrawState().blend));
    SDL_RenderGeometry(PlatformRenderer(), nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

TImageFontPtr CurrentFont() {
    TImageFontPtr f = DrawState().font;
    return f ? f : BuiltinFont();
}

// Calls visit(glyph) for every character of the text the font has a glyph for.
template <class Visit>
void ForEachGlyph(TImageFont& font, const std::string& text, Visit visit) {
    for (int cp : Utf8ToCodePoints(text)) {
        const int index = font.CharToGlyph(cp);
        if (index < 0) continue;
        if (TImageGlyphPtr g = font.LoadGlyph(index)) visit(*g);
    }
}

// Draws the source rectangle of the frame (its texture `tex` prepared)
// over `dst`, turned by `angle` degrees about `centre` and flipped. The
// renderer truncates the box to whole pixels: a kept copy of that size is
// then drawn unstretched, and turned by our own code where it can be.
void CopyFrame(const TImagePtr& img, int frame, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
               double angle, const SDL_FPoint& centre, int flip) {
    // A box or turn no screen comes near (or not a number) is not drawn:
    // the renderer's integers would not hold it.
    constexpr float kFar = 1 << 24;
    for (const float v : {dst.x, dst.y, dst.w, dst.h, centre.x, centre.y})
        if (!(std::fabs(v) < kFar)) return;
    if (!std::isfinite(angle)) return;
    const SDL_Rect whole{0, 0, static_cast<int>(dst.w), static_cast<int>(dst.h)};
    const bool turned = std::trunc(angle / 90) != angle / 90;
    // A large turned box: only what shows is turned, and no kept copy is made.
    if (turned && DrawLargeTurned(img, frame, tex, src, dst, angle, centre, flip)) return;
    const auto how = static_cast<SDL_RendererFlip>(flip);
    const bool upright = angle == 0 && flip == SDL_FLIP_NONE && BandedCopySize(whole.w, whole.h);
    TScaledCopy* kept = ScaledFrameCopy(img, frame, src, whole.w, whole.h,
                                        turned    ? TCopyPixels::ToTurn
                                        : upright ? TCopyPixels::InBands
                                                  : TCopyPixels::None);
    // Alpha and additive blending weigh the picture by its alpha: faded out
    // to nothing it leaves the screen as it is (a spent particle), however
    // the renderer would have turned and stretched it first. (Only after
    // the kept copies have counted the drawing: when a copy is made must not
    // depend on it.)
    const SDL_BlendMode blend = SDLBlend(DrawState().blend);
    if (DrawColor().a == 0 && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD)) return;
    if (kept) {
        if (turned && DrawTurnedCopy(kept->texture, *kept, dst, angle, centre, flip)) return;
        if (upright && DrawCopyInBands(*kept, dst)) return;
        // A copy too large to keep its pixels is turned from the frame's
        // own, as without a copy, rather than by the renderer's slow turn.
        if (!turned || !DrawStretchedTurned(img, frame, tex, src, dst, angle, centre, flip))
            SDL_RenderCopyExF(PlatformRenderer(), kept->texture, &whole, &dst, angle, &centre, how);
        return;
    }
    if (turned && DrawStretchedTurned(img, frame, tex, src, dst, angle, centre, flip)) return;
    if (angle == 0 && flip == SDL_FLIP_NONE && DrawStretchedWindow(img, frame, tex, src, dst)) return;
    SDL_RenderCopyExF(PlatformRenderer(), tex, &src, &dst, angle, &centre, how);
}

}  // namespace

void DrawFrameBox(const TImagePtr& img, int frame, float ax, float ay, float dw, float dh, float hx, float hy,
                  const SDL_Rect& src) {
    const TDrawState& st = DrawState();
    // The box's extent around the anchor before rotation; a negative extent
    // is a mirror.
    const float x0 = -st.scaleX * hx, x1 = st.scaleX * (dw - hx);
    const float y0 = -st.scaleY * hy, y1 = st.scaleY * (dh - hy);
    if (x0 == x1 || y0 == y1 || src.w <= 0 || src.h <= 0) return;
    const float left = std::min(x0, x1), top = std::min(y0, y1);
    SDL_FRect dst{ax + left, ay + top, std::fabs(x1 - x0), std::fabs(y1 - y0)};
    SDL_FPoint centre{-left, -top};
    int flip = SDL_FLIP_NONE;
    if (x1 < x0) flip |= SDL_FLIP_HORIZONTAL;
    if (y1 < y0) flip |= SDL_FLIP_VERTICAL;
    const SDL_Color c = DrawColor();
    if (img && RecordImageDrawing(TDrawnImage{img.get(), frame, src.x, src.y, src.w, src.h, dst.x, dst.y, dst.w, dst.h,
                                              st.rotation, centre.x, centre.y, flip, c.r, c.g, c.b, c.a, st.blend, {}}))
        return;
    if (!DrawingPossible()) return;
    SDL_Texture* tex = PrepareFrameTexture(img, frame);
    if (!tex) return;
    CopyFrame(img, frame, tex, src, dst, st.rotation, centre, flip);
}

void DrawImage(const TImagePtr& img, float x, float y, int frame) {
    if (!img) return;
    const TDrawState& st = DrawState();
    DrawFrameBox(img, frame, x + st.originX, y + st.originY, static_cast<float>(img->width),
                 static_cast<float>(img->height), img->handleX, img->handleY, SDL_Rect{0, 0, img->width, img->height});
}

void DrawImageRect(const TImagePtr& img, float x, float y, float w, float h, int frame) {
    if (!img || img->width <= 0 || img->height <= 0) return;
    const TDrawState& st = DrawState();
    DrawFrameBox(img, frame, x + st.originX, y + st.originY, w, h, img->handleX * w / img->width,
                 img->handleY * h / img->height, SDL_Rect{0, 0, img->width, img->height});
}

void DrawSubImageRect(const TImagePtr& img, float x, float y, float w, float h, float sx, float sy, float sw,
                      float sh, float hx, float hy, int frame) {
    if (!img || sw <= 0 || sh <= 0) return;
    const TDrawState& st = DrawState();
    SDL_Rect src{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sw), static_cast<int>(sh)};
    DrawFrameBox(img, frame, x + st.originX, y + st.originY, w, h, hx * w / sw, hy * h / sh, src);
}

namespace {

// Whether the software renderer draws the frame's tiles at their size, its
// pixels at hand for our own blending.
bool TilesAtTheirSize(const TImagePtr& img, int frame) {
    if (img->canvas || !DrawsOnWholePixels() || frame < 0 || frame >= img->Frames() || !img->frames[frame]) return false;
    const TPixmap& pix = *img->frames[frame];
    return pix.Width() == img->width && pix.Height() == img->height;
}

}  // namespace

void TileImage(const TImagePtr& img, float x, float y, int frame) {
    if (!img || img->width <= 0 || img->height <= 0 || !DrawingPossible()) return;
    SDL_Texture* tex = PrepareFrameTexture(img, frame);
    if (!tex) return;
    const TDrawState& st = DrawState();
    const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
    const float vx0 = static_cast<float>(std::max(0, st.vpX)), vy0 = static_cast<float>(std::max(0, st.vpY));
    const float vx1 = static_cast<float>(std::min(GraphicsWidth(), st.vpX + st.vpW));
    const float vy1 = static_cast<float>(std::min(GraphicsHeight(), st.vpY + st.vpH));
    // The copy grid passes through (x, y) plus the origin minus the handle;
    // start at the last column and row that begin at or before the viewport.
    const float px = x + st.originX - img->handleX, py = y + st.originY - img->handleY;
    const float startX = px - std::ceil((px - vx0) / w) * w;
    const float startY = py - std::ceil((py - vy0) / h) * h;
    // Tinted or faded, the renderer would mix each tile in through its
    // general blending code, slow per pixel: the frame's pixels are mixed in
    // here where the software renderer draws.
    const SDL_Color tint = TextureTint(tex);
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(tex, &blend);
    bool own = MixedByUs(tint, blend) && TilesAtTheirSize(img, frame);
    int rows = 0;
    const uint32_t* texels = own ? FrameTexels(img, frame, tex, rows) : nullptr;
    for (float ty = startY; ty < vy1; ty += h)
        for (float tx = startX; tx < vx1; tx += w) {
            SDL_FRect dst{tx, ty, w, h};
            // At its size, the corner truncated to whole pixels as the
            // renderer truncates it.
            const SDL_Rect box{static_cast<int>(tx), static_cast<int>(ty), img->width, img->height};
            if (own && texels && MixIntoScreen(texels, rows, box, nullptr, blend, tint)) continue;
            own = false;
            SDL_RenderCopyF(PlatformRenderer(), tex, nullptr, &dst);
        }
}

namespace {

// A large rectangle blended over the screen (a veil, a fade) on the
// software renderer: the renderer's own fill mixes it pixel by pixel
// through its general code; mixed in here, with the same integers (its
// colour weighed by its alpha, the screen by the rest). False where the
// renderer fills it.
std::vector<uint32_t> gVeilRow;
bool MixVeilIntoScreen(const SDL_FRect& rect) {
    constexpr float kMinVeilArea = 128 * 128;
    const SDL_Color c = DrawColor();
    if (!DrawsOnWholePixels() || DrawState().blend != ALPHABLEND || c.a == 0 || c.a == 255) return false;
    if (!(rect.w * rect.h >= kMinVeilArea) || !(std::fabs(rect.x) < 1e6f && std::fabs(rect.y) < 1e6f) ||
        !(rect.w < 1e6f && rect.h < 1e6f))
        return false;
    // The renderer's rectangle: corner and size truncated, at least a pixel.
    SDL_Rect box{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                 std::max(static_cast<int>(rect.h), 1)};
    // The colour is the same everywhere: only the part drawn counts.
    Uint32 format = 0;
    SDL_Rect clip;
    if (!ScreenPatchClip(format, clip)) return false;
    if (!SDL_IntersectRect(&box, &clip, &box)) return true;
    gVeilRow.assign(static_cast<size_t>(box.w), uint32_t{c.a} << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
    return MixIntoScreen(gVeilRow.data(), 0, box, nullptr, SDL_BLENDMODE_BLEND, SDL_Color{255, 255, 255, 255});
}

}  // namespace

void DrawRect(float x, float y, float w, float h) {
    if (!DrawingPossible()) return;
    const TDrawState& st = DrawState();
    SDL_FPoint a = Place(0, 0, x, y), c = Place(w, h, x, y);
    if (Unrotated(st)) {
        PrepareSolidDrawing();
        SDL_FRect rect{std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
        if (!MixVeilIntoScreen(rect)) SDL_RenderFillRectF(PlatformRenderer(), &rect);
        return;
    }
    FillFan({a, Place(w, 0, x, y), c, Place(0, h, x, y)});
}

void DrawOval(float x, float y, float w, float h) {
    if (!DrawingPossible()) return;
    const TDrawState& st = DrawState();
    const float rx = w * 0.5f, ry = h * 0.5f;
    const float extent = (std::fabs(rx * st.scaleX) + std::fabs(ry * st.scaleY));
    const int segments = std::clamp(static_cast<int>(extent), 12, 180);
    std::vector<SDL_FPoint> pts;
    pts.reserve(segments + 2);
    pts.push_back(Place(rx, ry, x, y));
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.28318530718f * i / segments;
        pts.push_back(Place(rx + rx * std::cos(a), ry + ry * std::sin(a), x, y));
    }
    FillFan(pts);
}

namespace {

// How far off the screen a line may reach before it is cut, in pixels. The
// renderer walks a thin line pixel by pixel, off the screen too, so a line
// to a body flown far away would cost its length in time and memory.
constexpr float kLineReach = 8192;

// Cuts the line from a to b to the square of kLineReach around the screen's
// corner; false when none of it lies within (or an end is no number). A line within is left as it is.
bool CutToReach(SDL_FPoint& a, SDL_FPoint& b) {
    for (const float v : {a.x, a.y, b.x, b.y})
        if (!std::isfinite(v)) return false;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float from[2] = {a.x, a.y};
    float t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        for (const float edge : {-kLineReach, kLineReach}) {
            const float p = edge < 0 ? -d[axis] : d[axis], q = edge < 0 ? from[axis] - edge : edge - from[axis];
            if (p == 0) {
                if (q < 0) return false;
                continue;
            }
            const float t = q / p;
            if (p < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
        }
    }
    if (!(t0 <= t1)) return false;
    const SDL_FPoint start = a;
    if (t0 > 0) a = {start.x + d[0] * t0, start.y + d[1] * t0};
    if (t1 < 1) b = {start.x + d[0] * t1, start.y + d[1] * t1};
    return true;
}

bool WithinReach(const SDL_FPoint& p) { return std::fabs(p.x) <= kLineReach && std::fabs(p.y) <= kLineReach; }

}  // namespace

void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) {
    if (!DrawingPossible()) return;
    const TDrawState& st = DrawState();
    // Placed like an image drawn at the first point: scaled and turned about it.
    SDL_FPoint a = Place(0, 0, x1, y1), b = Place(x2 - x1, y2 - y1, x1, y1);
    if ((!WithinReach(a) || !WithinReach(b)) && !CutToReach(a, b)) return;
    float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!drawLastPixel && len >= 1) {
        b.x -= dx / len;
        b.y -= dy / len;
    }
    if (st.lineWidth <= 1.0f || len == 0) {
        PrepareSolidDrawing();
        SDL_RenderDrawLineF(PlatformRenderer(), a.x, a.y, b.x, b.y);
        return;
    }
    // A wide line is a quad of the line width across, in screen pixels.
    const float nx = -dy / len * st.lineWidth * 0.5f, ny = dx / len * st.lineWidth * 0.5f;
    FillFan({SDL_FPoint{a.x + nx, a.y + ny}, SDL_FPoint{b.x + nx, b.y + ny}, SDL_FPoint{b.x - nx, b.y - ny},
             SDL_FPoint{a.x - nx, a.y - ny}});
}

void DrawPoly(const std::vector<float>& xy) {
    if (xy.size() < 6 || !DrawingPossible()) return;
    std::vector<SDL_FPoint> pts;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) pts.push_back(Place(xy[i], xy[i + 1], 0, 0));
    FillFan(pts);
}

namespace {

// How far, in screen pixels, a quad's corners may lie from those of a true
// rectangle for it to be drawn as one.
constexpr float kRectangleSlack = 0.5f;

// A four-corner polygon whose texture corners are those of a whole texel
// rectangle and whose screen corners form that rectangle turned, scaled and
// moved (within kRectangleSlack) is drawn as one copy, upright where that
// fits too: the same picture, and far cheaper than two triangles in the software renderer.
// False, drawing nothing, for any other polygon.
bool DrawRectangleQuad(const TImagePtr& img, const SDL_FPoint (&p)[4], const std::vector<float>& xyuv, int frame) {
    const TPixmapPtr& pix = frame >= 0 && frame < img->Frames() ? img->frames[frame] : nullptr;
    if (!pix) return false;
    const float tw = static_cast<float>(pix->Width()), th = static_cast<float>(pix->Height());
    float u0 = 1, u1 = 0, v0 = 1, v1 = 0;
    for (int i = 0; i < 4; ++i) {
        u0 = std::min(u0, xyuv[i * 4 + 2]), u1 = std::max(u1, xyuv[i * 4 + 2]);
        v0 = std::min(v0, xyuv[i * 4 + 3]), v1 = std::max(v1, xyuv[i * 4 + 3]);
    }
    if (u0 < 0 || v0 < 0 || u1 > 1 || v1 > 1 || u1 <= u0 || v1 <= v0) return false;
    // The corner at each texture corner: (u0,v0), (u1,v0), (u1,v1), (u0,v1).
    int at[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        const float u = xyuv[i * 4 + 2], v = xyuv[i * 4 + 3];
        const bool left = u == u0, right = u == u1, top = v == v0, bottom = v == v1;
        const int k = top && left ? 0 : top && right ? 1 : bottom && right ? 2 : bottom && left ? 3 : -1;
        if (k < 0 || at[k] >= 0) return false;
        at[k] = i;
    }
    const SDL_FPoint &a = p[at[0]], &b = p[at[1]], &c = p[at[2]], &d = p[at[3]];
    // The texture's x axis on screen and its y axis, each the mean of two sides.
    const float ux = (b.x - a.x + c.x - d.x) * 0.5f, uy = (b.y - a.y + c.y - d.y) * 0.5f;
    const float vx = (d.x - a.x + c.x - b.x) * 0.5f, vy = (d.y - a.y + c.y - b.y) * 0.5f;
    const float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
    if (w < 1 || h < 1) return false;
    // Mirrored pictures keep the triangles.
    if (ux * vy - uy * vx <= 0) return false;
    // The rectangle with the x axis's direction and the mean sides.
    const float cx = (a.x + b.x + c.x + d.x) * 0.25f, cy = (a.y + b.y + c.y + d.y) * 0.25f;
    const float hw = w * 0.5f, hh = h * 0.5f;
    const float sx[4] = {-hw, hw, hw, -hw}, sy[4] = {-hh, -hh, hh, hh};
    const SDL_FPoint* corner[4] = {&a, &b, &c, &d};
    // Whether the rectangle turned to the direction (ex, ey) covers the quad.
    auto fits = [&](float ex, float ey) {
        for (int k = 0; k < 4; ++k) {
            const float x = cx + sx[k] * ex - sy[k] * ey, y = cy + sx[k] * ey + sy[k] * ex;
            if (std::fabs(x - corner[k]->x) > kRectangleSlack || std::fabs(y - corner[k]->y) > kRectangleSlack)
                return false;
        }
        return true;
    };
    // An upright copy where it fits: no turning at all.
    double angle = 0;
    if (!fits(1, 0)) {
        if (!fits(ux / w, uy / w)) return false;
        angle = std::atan2(uy, ux) * 180.0 / 3.14159265358979;
    }
    // Whole texels only.
    const float sx0 = u0 * tw, sy0 = v0 * th, sw = (u1 - u0) * tw, sh = (v1 - v0) * th;
    const SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                       static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    if (std::fabs(static_cast<float>(src.x) - sx0) > 1e-3f || std::fabs(static_cast<float>(src.y) - sy0) > 1e-3f ||
        std::fabs(static_cast<float>(src.w) - sw) > 1e-3f || std::fabs(static_cast<float>(src.h) - sh) > 1e-3f)
        return false;
    SDL_Texture* tex = PrepareFrameTexture(img, frame);  // tinted by the drawing colour
    if (!tex) return true;
    if (angle != 0) SDL_SetTextureBlendMode(tex, SDLBlend(DrawState().blend));
    const SDL_FRect dst{cx - hw, cy - hh, w, h};
    const SDL_FPoint centre{hw, hh};
    CopyFrame(img, frame, tex, src, dst, angle, centre, SDL_FLIP_NONE);
    return true;
}

}  // namespace

namespace {

// A textured polygon kept in the drawing record: its screen vertices, the
// box around them, colour and blend.
void RecordPoly(const TImagePtr& img, const std::vector<float>& xyuv, int frame) {
    const size_t n = xyuv.size() / 4;
    if (n < 3) return;
    const SDL_Color c = DrawColor();
    TDrawnImage d{img.get(), frame, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.r, c.g, c.b, c.a, DrawState().blend, {}};
    d.poly.resize(n * 4);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < n; ++i) {
        const SDL_FPoint p = Place(xyuv[i * 4], xyuv[i * 4 + 1], 0, 0);
        d.poly[i * 4] = p.x, d.poly[i * 4 + 1] = p.y;
        d.poly[i * 4 + 2] = xyuv[i * 4 + 2], d.poly[i * 4 + 3] = xyuv[i * 4 + 3];
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    d.x = x0, d.y = y0, d.w = x1 - x0, d.h = y1 - y0;
    RecordImageDrawing(d);
}

}  // namespace

void DrawImagePoly(const TImagePtr& img, const std::vector<float>& xyuv, int frame) {
    if (img && xyuv.size() >= 6 && DrawRecording()) {
        RecordPoly(img, xyuv, frame);
        return;
    }
    if (!img || xyuv.size() < 6 || !DrawingPossible()) return;
    const size_t n = xyuv.size() / 4;
    if (n < 3) return;
    SDL_Texture* tex = PrepareFrameTexture(img, frame);
    if (!tex) return;
    // The tint travels in the vertex colours.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_Color c = DrawColor();
    std::vector<SDL_Vertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        const float* v = &xyuv[i * 4];
        // SDL refuses texture coordinates outside 0..1.
        verts[i] = SDL_Vertex{Place(v[0], v[1], 0, 0), c,
                              SDL_FPoint{std::clamp(v[2], 0.0f, 1.0f), std::clamp(v[3], 0.0f, 1.0f)}};
    }
    const std::vector<int> idx = FanIndices(verts);
    if (idx.empty() || !CornersInReach(verts)) return;
    if (DrawTexturedTriangles(img, frame, tex, verts, idx)) {
        ++RunningDrawCounters().ownTriangleDrawings;
        return;
    }
    SDL_RenderGeometry(PlatformRenderer(), tex, verts.data(), static_cast<int>(n), idx.data(),
                       static_cast<int>(idx.size()));
    ++RunningDrawCounters().triangleDrawings;
}

void DrawImageQuad(const TImagePtr& img, const std::vector<float>& xyuv, int frame) {
    if (img && xyuv.size() == 16 && !DrawRecording() && DrawingPossible()) {
        SDL_FPoint p[4];
        for (int i = 0; i < 4; ++i) p[i] = Place(xyuv[i * 4], xyuv[i * 4 + 1], 0, 0);
        if (DrawRectangleQuad(img, p, xyuv, frame)) return;
    }
    DrawImagePoly(img, xyuv, frame);
}

void DrawText(const std::string& text, float x, float y) {
    if (text.empty() || !DrawingPossible()) return;
    float pen = 0;
    ForEachGlyph(*CurrentFont(), text, [&](const TImageGlyph& g) {
        if (g.image) {
            SDL_FPoint at = Place(pen + g.x, static_cast<float>(g.y), x, y);
            const int fw = g.image->width, fh = g.image->height;
            DrawFrameBox(g.image, g.frame, at.x, at.y, static_cast<float>(fw), static_cast<float>(fh), 0, 0,
                         SDL_Rect{0, 0, fw, fh});
        }
        pen += g.advance;
    });
}

int TextWidth(const std::string& text) {
    int width = 0;
    ForEachGlyph(*CurrentFont(), text, [&](const TImageGlyph& g) { width = static_cast<int>(width + g.advance); });
    return width;
}

int TextHeight(const std::string& text) { return CurrentFont()->Height(); }
