#include "puzzle/hud/backdrop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "shell/visuals/cloud.h"

namespace {

// Whether drawing b puts the pixels drawing a put, moved by (dx, dy), on a
// renderer that truncates boxes to whole pixels. A polygon counts as the
// same only where it stays.
bool SamePixels(const TDrawnImage& a, const TDrawnImage& b, int dx = 0, int dy = 0) {
    auto whole = [](float v) { return static_cast<int>(v); };
    if (!a.poly.empty() && (dx != 0 || dy != 0)) return false;
    return a.image == b.image && a.frame == b.frame && a.srcX == b.srcX && a.srcY == b.srcY && a.srcW == b.srcW &&
           a.srcH == b.srcH && whole(a.x) + dx == whole(b.x) && whole(a.y) + dy == whole(b.y) &&
           whole(a.w) == whole(b.w) && whole(a.h) == whole(b.h) && a.angle == b.angle && a.cx == b.cx &&
           a.cy == b.cy && a.flip == b.flip && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a &&
           a.blend == b.blend && a.poly == b.poly;
}

TScreenBox Moved(TScreenBox b, int dx, int dy) { return TScreenBox{b.x + dx, b.y + dy, b.w, b.h}; }

// The screen pixels a drawing may touch, with a pixel to spare around them.
TScreenBox Covered(const TDrawnImage& d) {
    float x0 = d.x, y0 = d.y, x1 = d.x + d.w, y1 = d.y + d.h;
    if (d.angle != 0) {
        const float rad = d.angle * 3.14159265358979f / 180.0f, c = std::cos(rad), s = std::sin(rad);
        const float px = d.x + d.cx, py = d.y + d.cy;
        const float xs[4] = {d.x, d.x + d.w, d.x + d.w, d.x}, ys[4] = {d.y, d.y, d.y + d.h, d.y + d.h};
        x0 = y0 = 1e30f;
        x1 = y1 = -1e30f;
        for (int i = 0; i < 4; ++i) {
            const float rx = px + (xs[i] - px) * c - (ys[i] - py) * s;
            const float ry = py + (xs[i] - px) * s + (ys[i] - py) * c;
            x0 = std::min(x0, rx), x1 = std::max(x1, rx);
            y0 = std::min(y0, ry), y1 = std::max(y1, ry);
        }
    }
    const int spare = d.angle != 0 || !d.poly.empty() ? 2 : 1;
    const int bx = static_cast<int>(std::floor(x0)) - spare, by = static_cast<int>(std::floor(y0)) - spare;
    return TScreenBox{bx, by, static_cast<int>(std::ceil(x1)) + spare - bx, static_cast<int>(std::ceil(y1)) + spare - by};
}

// The part of the box inside a w x h screen; empty (w or h 0) when none.
TScreenBox Clipped(TScreenBox b, int w, int h) {
    const int x0 = std::max(0, b.x), y0 = std::max(0, b.y);
    const int x1 = std::min(w, b.x + b.w), y1 = std::min(h, b.y + b.h);
    return TScreenBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

int64_t Area(const TScreenBox& b) { return static_cast<int64_t>(b.w) * b.h; }

// Boxes joined into the box around them wherever that is no larger than
// the two apart (a cloud's box where it was and where it is now mostly
// overlap); empty boxes go.
void JoinBoxes(std::vector<TScreenBox>& boxes) {
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const TScreenBox& b) { return b.w <= 0 || b.h <= 0; }),
                boxes.end());
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < boxes.size() && !joined; ++i)
            for (size_t j = i + 1; j < boxes.size() && !joined; ++j) {
                const TScreenBox &a = boxes[i], &b = boxes[j];
                const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
                const TScreenBox both{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
                if (Area(both) > Area(a) + Area(b)) continue;
                boxes[i] = both;
                boxes.erase(boxes.begin() + static_cast<long>(j));
                joined = true;
            }
    }
}

// Mixes a value into a key.
uint64_t Mix(uint64_t key, uint64_t v) { return (key ^ v) * 0x100000001B3ull + (key >> 29); }

uint64_t FloatBits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

bool gComposed = true;

// Copies the picture unblended, untinted and unmoved by the drawing state
// to (x, y) of whatever is drawn into, the whole of it in view.
void CopyPlain(const TImagePtr& img, int x, int y) {
    float ox, oy, sx, sy;
    GetOrigin(ox, oy);
    GetScale(sx, sy);
    const float rotation = GetRotation(), alpha = GetAlpha();
    const int blend = GetBlend();
    int r, g, b, vx, vy, vw, vh;
    GetColor(r, g, b);
    GetViewport(vx, vy, vw, vh);
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetRotation(0);
    SetAlpha(1);
    SetBlend(SOLIDBLEND);
    SetColor(255, 255, 255);
    SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
    DrawImage(img, static_cast<float>(x), static_cast<float>(y));
    SetOrigin(ox, oy);
    SetScale(sx, sy);
    SetRotation(rotation);
    SetAlpha(alpha);
    SetBlend(blend);
    SetColor(r, g, b);
    SetViewport(vx, vy, vw, vh);
}

}  // namespace

void SetComposedScenery(bool on) { gComposed = on; }

void TComposedScenery::Reset() {
    canvas_ = nullptr;
    spare_ = nullptr;
    shiftX_ = shiftY_ = 0;
    generation_ = 0;
    movers_.clear();
    redrawn_.clear();
    composed_ = false;
}

void TComposedScenery::Draw(const std::function<void()>& drawAll, const std::function<void()>& drawMovers,
                            uint64_t stillKey) {
    Draw(drawAll, drawMovers, stillKey, 0, 0);
}

// Copies the canvas into the spare one moved by (dx, dy) and makes the
// spare the canvas; false when the renderer cannot.
bool TComposedScenery::Scroll(int dx, int dy) {
    if (!spare_ || spare_->width != width_ || spare_->height != height_) spare_ = CreateCanvas(width_, height_);
    if (!BeginCanvas(spare_)) return false;
    CopyPlain(canvas_, dx, dy);
    EndCanvas();
    std::swap(canvas_, spare_);
    return true;
}

void TComposedScenery::Draw(const std::function<void()>& drawAll, const std::function<void()>& drawMovers,
                            uint64_t stillKey, int shiftX, int shiftY) {
    redrawn_.clear();
    composed_ = false;
    const int w = GraphicsWidth(), h = GraphicsHeight();
    if (!gComposed) {
        drawAll();  // the canvas stays as it was for the next composed frame
        return;
    }
    if (!DrawsOnWholePixels() || w <= 0 || h <= 0) {
        generation_ = 0;
        drawAll();
        return;
    }
    BeginDrawRecording();
    drawMovers();
    bool complete = false;
    std::vector<TDrawnImage> movers = EndDrawRecording(&complete);
    if (!complete) {
        // Something moving that the record cannot follow: drawn directly.
        generation_ = 0;
        drawAll();
        return;
    }
    if (!canvas_ || width_ != w || height_ != h) {
        canvas_ = CreateCanvas(w, h);
        width_ = w;
        height_ = h;
        generation_ = 0;
    }
    bool full = stillKey != stillKey_ || CanvasGeneration(canvas_) != generation_;
    // The whole scenery moved by whole pixels (the screen shaking): what the
    // canvas holds is moved along, and only the strips it uncovers are drawn.
    const int dx = shiftX - shiftX_, dy = shiftY - shiftY_;
    std::vector<TScreenBox> boxes;
    if (!full && (dx != 0 || dy != 0)) {
        if (std::abs(dx) * 2 >= w || std::abs(dy) * 2 >= h || !Scroll(dx, dy)) {
            full = true;
        } else {
            if (dx != 0) boxes.push_back(dx > 0 ? TScreenBox{0, 0, dx, h} : TScreenBox{w + dx, 0, -dx, h});
            if (dy != 0) boxes.push_back(dy > 0 ? TScreenBox{0, 0, w, dy} : TScreenBox{0, h + dy, w, -dy});
        }
    }
    if (!BeginCanvas(canvas_)) {
        generation_ = 0;
        drawAll();
        return;
    }
    if (!full) {
        // A mover drawn as before (moved along with the canvas) leaves its
        // pixels; every other one, new, changed or gone, is redrawn where it
        // is and where it was.
        std::vector<bool> kept(movers_.size(), false);
        for (const TDrawnImage& d : movers) {
            size_t i = 0;
            while (i < movers_.size() && (kept[i] || !SamePixels(movers_[i], d, dx, dy))) ++i;
            if (i < movers_.size()) kept[i] = true;
            else boxes.push_back(Covered(d));
        }
        for (size_t i = 0; i < movers_.size(); ++i)
            if (!kept[i]) boxes.push_back(Moved(Covered(movers_[i]), dx, dy));
        for (TScreenBox& b : boxes) b = Clipped(b, w, h);
        JoinBoxes(boxes);
        int64_t area = 0;
        for (const TScreenBox& b : boxes) area += Area(b);
        // Past half the screen one redraw of all of it is cheaper.
        if (area * 2 > static_cast<int64_t>(w) * h) full = true;
    }
    if (full) boxes.assign(1, TScreenBox{0, 0, w, h});
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    for (const TScreenBox& b : boxes) {
        if (b.w <= 0 || b.h <= 0) continue;
        SetViewport(b.x, b.y, b.w, b.h);
        drawAll();
        redrawn_.push_back(b);
    }
    SetViewport(vx, vy, vw, vh);
    EndCanvas();
    generation_ = CanvasGeneration(canvas_);
    stillKey_ = stillKey;
    shiftX_ = shiftX;
    shiftY_ = shiftY;
    movers_ = std::move(movers);
    composed_ = true;

    // The canvas is opaque where the scenery is: copied, not blended.
    CopyPlain(canvas_, 0, 0);
}

namespace {
TComposedScenery gPuzzleScenery;
}  // namespace

TComposedScenery& PuzzleScenery() { return gPuzzleScenery; }

void ResetPuzzleScenery() { gPuzzleScenery.Reset(); }

void DrawPuzzleScenery(const TImagePtr& sky, const TImagePtr& back, const std::function<void()>& over) {
    // Whatever the state the sky and background are drawn in is part of
    // their look.
    float ox, oy, sx, sy;
    GetOrigin(ox, oy);
    GetScale(sx, sy);
    int r, g, b;
    GetColor(r, g, b);
    // A shake of the screen moves the origin by whole pixels: the canvas
    // moves along rather than being drawn anew.
    int shiftX = 0, shiftY = 0;
    if (ox == std::floor(ox) && oy == std::floor(oy) && std::fabs(ox) < 1e6f && std::fabs(oy) < 1e6f) {
        shiftX = static_cast<int>(ox), shiftY = static_cast<int>(oy);
        ox = oy = 0;
    }
    uint64_t key = 0xCBF29CE484222325ull;
    for (uint64_t v : {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(sky.get())),
                       static_cast<uint64_t>(reinterpret_cast<uintptr_t>(back.get())), FloatBits(ox), FloatBits(oy),
                       FloatBits(sx), FloatBits(sy), FloatBits(GetRotation()), FloatBits(GetAlpha()),
                       static_cast<uint64_t>(GetBlend()), static_cast<uint64_t>(r << 16 | g << 8 | b)})
        key = Mix(key, v);
    gPuzzleScenery.Draw(
        [&] {
            TileImage(sky, 0, 0);
            TCloud::DrawClouds(0);
            DrawImage(back, -5, -5);
            over();
        },
        [&] {
            TCloud::DrawClouds(0);
            over();
        },
        key, shiftX, shiftY);
}
