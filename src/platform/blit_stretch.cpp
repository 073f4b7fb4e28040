// Pictures stretched upright on the software renderer. The renderer
// stretches the whole box into a temporary picture, copies that into a
// second one (its turning, by no angle) and then copies the part that
// shows: a village's scenery zoomed to twice its size makes tens of
// megabytes of them every frame, and every building and cloud of a zoom
// makes its own. Here only the part inside the clip rectangle is stretched,
// with the renderer's own sampling, into one reused picture, which is copied
// as the renderer copies its own: the same pixels without the temporary
// ones.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics.h"
#include "graphics_internal.h"
#include "sdl_internal.h"

namespace {

// The reused picture the visible part is stretched into.
TReusedTexture gWindowBuffer;
// The stretched part where it is mixed into the screen (tinted or faded).
std::vector<uint32_t> gMixedWindow;
constexpr int64_t kMinStretchedArea = 64 * 64;

}  // namespace

SDL_Texture* TReusedTexture::Fit(int w, int h, int step, int maxSide) {
    if (texture && serial != RendererSerial()) texture = nullptr;  // gone with its renderer
    if (texture && (epoch != TextureEpoch() || width < w || height < h)) {
        w = std::max(w, width), h = std::max(h, height);
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (texture) return texture;
    // Grown in steps, so a slowly growing drawing does not remake it each time.
    const int tw = std::min(maxSide, (w + step - 1) / step * step), th = std::min(maxSide, (h + step - 1) / step * step);
    texture = SDL_CreateTexture(PlatformRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
    if (!texture) return nullptr;
    width = tw, height = th;
    serial = RendererSerial(), epoch = TextureEpoch();
    return texture;
}

bool DrawStretchedWindow(const TImagePtr& img, int frame, SDL_Texture* tex, const SDL_Rect& src,
                         const SDL_FRect& dst) {
    SDL_Renderer* r = PlatformRenderer();
    if (!r || !img || img->canvas || !DrawsOnWholePixels()) return false;
    // The box as the renderer truncates it.
    const SDL_Rect box{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                       static_cast<int>(dst.h)};
    if (box.w <= 0 || box.h <= 0 || src.w < 2 || src.h < 2 || (box.w == src.w && box.h == src.h)) return false;
    Uint32 format = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_GetTextureScaleMode(tex, &mode) != 0 || mode == SDL_ScaleModeNearest)
        return false;
    // Small pictures cost the renderer little; their pixels stay off the CPU.
    if (int64_t{box.w} * box.h < kMinStretchedArea) return false;
    int tw = 0, th = 0;
    if (SDL_GetRendererOutputSize(r, &tw, &th) != 0) return false;
    const TPixmapPtr pix = frame >= 0 && frame < img->Frames() ? img->frames[frame] : nullptr;
    if (!pix || src.x < 0 || src.y < 0 || src.x + src.w > pix->Width() || src.y + src.h > pix->Height())
        return false;
    SDL_Rect shown{0, 0, tw, th};
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(r, &clip);
        if (!SDL_IntersectRect(&shown, &clip, &shown)) return true;
    }
    // A box within the target that the clip cuts is stretched by the
    // renderer from a proportionally cut source, sampled otherwise.
    const bool past = box.x < 0 || box.y < 0 || box.x + box.w > tw || box.y + box.h > th;
    const bool clipped = box.x < shown.x || box.y < shown.y || box.x + box.w > shown.x + shown.w ||
                         box.y + box.h > shown.y + shown.h;
    if (!past && clipped) return false;
    SDL_Rect visible;
    if (!SDL_IntersectRect(&shown, &box, &visible)) return true;  // nothing of it shows
    const SDL_Color tint = TextureTint(tex);
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(tex, &blend);
    int rows = 0;
    const uint32_t* corner = FrameTexels(img, frame, tex, rows) + static_cast<ptrdiff_t>(src.y) * rows + src.x;
    const SDL_Rect window{visible.x - box.x, visible.y - box.y, visible.w, visible.h};
    // Tinted or faded, the renderer would mix them in through its general
    // blending code, slow per pixel: they are mixed into the screen here.
    if (MixedByUs(tint, blend)) {
        std::vector<uint32_t>& stretched = gMixedWindow;
        stretched.resize(static_cast<size_t>(visible.w) * visible.h);
        StretchFrameWindow(corner, src.w, src.h, rows * 4, box.w, box.h, window, stretched.data(), visible.w * 4);
        if (MixIntoScreen(stretched.data(), visible.w, visible, nullptr, blend, tint))
            return true;
    }
    SDL_Texture* buffer = gWindowBuffer.Fit(visible.w, visible.h);
    if (!buffer) return false;
    const SDL_Rect area{0, 0, visible.w, visible.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(buffer, &area, &pixels, &pitch) != 0) return false;
    StretchFrameWindow(corner, src.w, src.h, rows * 4, box.w, box.h, window, static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(buffer);
    SetTextureTint(buffer, tint);
    SDL_SetTextureBlendMode(buffer, blend);
    SDL_RenderCopy(r, buffer, &area, &visible);
    return true;
}
