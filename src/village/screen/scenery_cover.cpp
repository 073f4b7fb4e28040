#include "village/screen/scenery_cover.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "framework/core/color.h"
#include "framework/widgets/widget_manager.h"
#include "village/screen/village_screen.h"

namespace {

// The first row from which every row of the picture down to its bottom is
// opaque (its height when the last row is not); remembered per picture.
int OpaqueFrom(const TImagePtr& img) {
    static std::vector<std::pair<std::weak_ptr<TImage>, int>> known;
    for (auto it = known.begin(); it != known.end();) {
        const TImagePtr k = it->first.lock();
        if (!k) {
            it = known.erase(it);
            continue;
        }
        if (k == img) return it->second;
        ++it;
    }
    int from = img->height;
    // Looked at once: the picture's pixels stay in its texture alone.
    LookAtImage(img, 0, [&](const TPixmap& p) {
        from = p.Height();
        for (int y = p.Height() - 1; y >= 0; --y) {
            const uint32_t* row = p.Row(y);
            if (!std::all_of(row, row + p.Width(), [](uint32_t c) { return (c >> 24) == 0xFF; })) break;
            from = y;
        }
        if (p.Height() != img->height) from = img->height;  // a frame of another size: no band
    });
    known.emplace_back(img, from);
    return from;
}

}  // namespace

int SceneryCoverTop(const TVillageMode& v) {
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    const int none = vy + vh;
    if (v.Closing_scale != 1.0f) return none;
    if (v.State.VillageColor && v.State.VillageColor->UseAlpha == 1 && v.State.VillageColor->a < 1) return none;
    const float ox = ((v.State.Closing || v.State.Showing) ? v.Scroll_x : std::trunc(v.Scroll_x)) + gWidgetOffsetX;
    const float oy = gWidgetOffsetY;
    // The columns each piece's opaque band covers down to the clip's bottom,
    // and the highest row all those bands share.
    std::vector<std::pair<float, float>> spans;
    float top = static_cast<float>(vy);
    const int backs = gVillageType == VILLAGE_SNOW ? 3 : 1;
    for (int i = 0; i < backs; ++i) {
        const TImagePtr& img = v.Back[i];
        if (!img) continue;
        const float left = ox + v.back_x[i] - img->handleX, y = oy + v.back_y[i] - img->handleY;
        if (left != std::floor(left) || y != std::floor(y)) continue;
        if (left + img->width <= vx || left >= vx + vw || y + img->height < vy + vh) continue;
        const float from = y + static_cast<float>(OpaqueFrom(img));
        if (from >= vy + vh) continue;
        spans.emplace_back(left, left + img->width);
        top = std::max(top, from);
    }
    std::sort(spans.begin(), spans.end());
    float reach = static_cast<float>(vx);
    for (const auto& [left, right] : spans) {
        if (left > reach) break;
        reach = std::max(reach, right);
    }
    return reach >= vx + vw ? static_cast<int>(top) : none;
}

void DrawAboveRow(int bottom, const std::function<void()>& draw) {
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    if (bottom <= vy) return;
    if (bottom >= vy + vh) {
        draw();
        return;
    }
    SetViewport(vx, vy, vw, bottom - vy);
    draw();
    SetViewport(vx, vy, vw, vh);
}

bool TSceneryBand::Draw(const TVillageMode& v, int top, const std::function<void()>& drawPieces) {
    int vx, vy, vw, vh;
    GetViewport(vx, vy, vw, vh);
    // Elsewhere than on the software renderer the pieces cost little as
    // they are.
    if (top >= vy + vh || !DrawsOnWholePixels()) {
        seen_ = TKey{};
        kept_ = false;
        return false;
    }
    int r, g, b;
    GetColor(r, g, b);
    float ox, oy;
    GetOrigin(ox, oy);
    const float alpha = GetAlpha();
    TKey now{{double(vx), double(vy), double(vw), double(vh), double(top), ox, oy, double(r), double(g), double(b),
              alpha},
             {}};
    for (int i = 0; i < 3; ++i) {
        now.numbers.push_back(v.back_x[i]);
        now.numbers.push_back(v.back_y[i]);
        now.pieces.push_back(v.Back[i].get());
    }
    const bool held = now == seen_;
    if (!held) kept_ = false;
    seen_ = std::move(now);
    if (!held) return false;  // changing: drawn as it goes
    const int w = GraphicsWidth(), h = GraphicsHeight();
    if (!canvas_ || canvas_->width != w || canvas_->height != h) {
        canvas_ = CreateCanvas(w, h);
        kept_ = false;
    }
    if (!canvas_) return false;
    if (kept_ && CanvasGeneration(canvas_) != generation_) kept_ = false;
    if (!kept_) {
        if (!BeginCanvas(canvas_)) return false;
        drawPieces();
        EndCanvas();
        generation_ = CanvasGeneration(canvas_);
        kept_ = true;
    }
    // The band as it stands in the canvas, copied over whatever is below.
    float sx, sy;
    GetScale(sx, sy);
    const int blend = GetBlend();
    SetOrigin(0, 0);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(SOLIDBLEND);
    const float bandH = static_cast<float>(vy + vh - top);
    DrawSubImageRect(canvas_, static_cast<float>(vx), static_cast<float>(top), static_cast<float>(vw), bandH,
                     static_cast<float>(vx), static_cast<float>(top), static_cast<float>(vw), bandH);
    SetOrigin(ox, oy);
    SetScale(sx, sy);
    SetColor(r, g, b);
    SetAlpha(alpha);
    SetBlend(blend);
    return true;
}
