// Kept copies drawn band by band. A cloud or a glow is a soft shape in a
// box, a good part of it wholly clear; the software renderer blends every
// pixel of the box all the same. Copying each band of rows across only the
// columns its pixels draw gives the same screen for less work.
#include <algorithm>
#include <utility>
#include <vector>

#include "graphics.h"
#include "graphics_internal.h"
#include "sdl_internal.h"

namespace {

constexpr int kBandRows = 8;
// Smaller copies are copied whole: the extra copies would cost more.
constexpr int kMinBandedArea = 64 * 64;
std::vector<std::pair<int, int>> gRowRuns;  // each row's drawn columns, from its band

std::vector<std::pair<int, int>> Bands(const uint32_t* pixels, int w, int h) {
    std::vector<std::pair<int, int>> bands;
    for (int top = 0; top < h; top += kBandRows) {
        int first = w, last = -1;
        for (int y = top; y < std::min(h, top + kBandRows); ++y) {
            const uint32_t* row = pixels + static_cast<size_t>(y) * w;
            for (int x = 0; x < first; ++x)
                if (row[x] >> 24) {
                    first = x;
                    break;
                }
            for (int x = w - 1; x > last; --x)
                if (row[x] >> 24) {
                    last = x;
                    break;
                }
        }
        bands.emplace_back(first, last);
    }
    return bands;
}

}  // namespace

bool BandedCopySize(int w, int h) { return w * h >= kMinBandedArea; }

bool DrawCopyInBands(TScaledCopy& copy, const SDL_FRect& dst) {
    if (!copy.texels || !BandedCopySize(copy.width, copy.height) || !DrawsOnWholePixels()) return false;
    if (static_cast<int>(dst.w) != copy.width || static_cast<int>(dst.h) != copy.height) return false;
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(copy.texture, &blend);
    if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD) return false;
    if (copy.bands.empty()) copy.bands = Bands(copy.texels, copy.width, copy.height);
    // The renderer truncates the box's corner to whole pixels.
    const int x0 = static_cast<int>(dst.x), y0 = static_cast<int>(dst.y);
    // Tinted or faded, the renderer would mix the bands in through its
    // general blending code, slow per pixel: they are mixed in here.
    const SDL_Color tint = TextureTint(copy.texture);
    if (MixedByUs(tint, blend)) {
        gRowRuns.resize(static_cast<size_t>(copy.height));
        for (int y = 0; y < copy.height; ++y) {
            const auto [first, last] = copy.bands[static_cast<size_t>(y / kBandRows)];
            gRowRuns[static_cast<size_t>(y)] = {first, std::max(first, last + 1)};
        }
        if (MixIntoScreen(copy.texels, copy.width, SDL_Rect{x0, y0, copy.width, copy.height}, &gRowRuns, blend, tint))
            return true;
    }
    for (size_t i = 0; i < copy.bands.size(); ++i) {
        const auto [first, last] = copy.bands[i];
        if (first > last) continue;
        const int top = static_cast<int>(i) * kBandRows, rows = std::min(kBandRows, copy.height - top);
        const SDL_Rect part{first, top, last - first + 1, rows};
        const SDL_Rect to{x0 + first, y0 + top, last - first + 1, rows};
        SDL_RenderCopy(PlatformRenderer(), copy.texture, &part, &to);
    }
    return true;
}
