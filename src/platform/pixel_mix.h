// Pixel mixing on the software renderer, and the processor lane the drawing
// layer's pixel loops take.
//
// The renderer mixes a tinted or faded picture into the screen through its
// general blending code, which takes each pixel apart by its format's masks
// and divides per channel. Where the drawing layer makes a picture's pixels
// itself (a stretched window, a turned part, a kept copy in bands, tiles at
// their size, a veil), MixIntoScreen mixes them into the screen with the
// renderer's own integers (TPixelMix): the same pixels, for a fraction of
// the work.
//
// The lane (AVX2, SSE2 or plain) is picked once, from what the processor
// has, for the mix here, the stretch (graphics_present.cpp) and the turn
// (graphics_rotate.cpp); every lane gives the same integers, and tests run
// each of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdl_internal.h"

// The processor's wide lanes are compiled for on x86-64: SSE2 is always
// there, AVX2 is taken where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#define LUMO_X86_LANES 1
#endif

enum class TPixelLane { Plain, Sse2, Avx2 };
// The lane the pixel loops take: the widest the processor has, unless a
// test chose a narrower one.
TPixelLane PixelLane();
// The widest lane the processor has.
TPixelLane WidestPixelLane();
// Makes the pixel loops take `lane` (at most the widest the processor has);
// gives the lane before.
TPixelLane UsePixelLane(TPixelLane lane);

// x / 255 for x up to 255 * 255, without dividing.
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// How a picture's pixel is mixed into the screen's, as the renderer's
// blending code mixes it: the picture's blend, its colour as tint and its
// alpha as fade, and whether the target keeps alpha.
struct TPixelMix {
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    bool tint = false, fade = false;
    unsigned r = 255, g = 255, b = 255, a = 255;
    bool targetAlpha = false;

    // The mix of a picture drawn with `blend` and the colour and alpha `c`
    // into a target of the pixel format `target`.
    static TPixelMix Of(SDL_BlendMode blend, SDL_Color c, Uint32 target) {
        TPixelMix mix;
        mix.blend = blend;
        mix.r = c.r, mix.g = c.g, mix.b = c.b, mix.a = c.a;
        mix.tint = c.r != 255 || c.g != 255 || c.b != 255;
        mix.fade = c.a != 255;
        mix.targetAlpha = target == SDL_PIXELFORMAT_ARGB8888;
        return mix;
    }

    // The pixel `under` with the texel mixed in, for the blend B (the
    // picture's blend, fixed for a whole walk).
    template <SDL_BlendMode B>
    uint32_t Apply(uint32_t texel, uint32_t under) const {
        unsigned sa = texel >> 24, sr = (texel >> 16) & 0xFF, sg = (texel >> 8) & 0xFF, sb = texel & 0xFF;
        if (fade) sa = Div255(sa * a);
        // A target without alpha gets its top byte clear, as the renderer writes it.
        const uint32_t kept = targetAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
        if (B == SDL_BLENDMODE_BLEND || B == SDL_BLENDMODE_ADD) {
            if (sa == 0) return under & kept;  // weighs nothing
        }
        if (tint) sr = Div255(sr * r), sg = Div255(sg * g), sb = Div255(sb * b);
        if (B == SDL_BLENDMODE_BLEND && sa == 255) return (0xFF000000u & kept) | sr << 16 | sg << 8 | sb;
        unsigned da = targetAlpha ? under >> 24 : 0xFF;
        unsigned dr = (under >> 16) & 0xFF, dg = (under >> 8) & 0xFF, db = under & 0xFF;
        if ((B == SDL_BLENDMODE_BLEND || B == SDL_BLENDMODE_ADD) && sa < 255)
            sr = Div255(sr * sa), sg = Div255(sg * sa), sb = Div255(sb * sa);
        if (B == SDL_BLENDMODE_BLEND) {
            dr = sr + Div255((255 - sa) * dr), dg = sg + Div255((255 - sa) * dg), db = sb + Div255((255 - sa) * db);
            da = sa + Div255((255 - sa) * da);
        } else if (B == SDL_BLENDMODE_ADD) {
            dr = std::min(255u, sr + dr), dg = std::min(255u, sg + dg), db = std::min(255u, sb + db);
        } else if (B == SDL_BLENDMODE_MOD) {
            dr = Div255(sr * dr), dg = Div255(sg * dg), db = Div255(sb * db);
        } else {
            dr = sr, dg = sg, db = sb, da = sa;
        }
        return ((da << 24) & kept) | dr << 16 | dg << 8 | db;
    }
};

// Calls walk with the blend as a compile-time constant (what TPixelMix::Apply
// takes): blend, add and modulate as they are, anything else as none.
template <class Walk>
void WithBlend(SDL_BlendMode blend, Walk&& walk) {
    switch (blend) {
        case SDL_BLENDMODE_BLEND: walk(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_BLEND>{}); break;
        case SDL_BLENDMODE_ADD: walk(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_ADD>{}); break;
        case SDL_BLENDMODE_MOD: walk(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_MOD>{}); break;
        default: walk(std::integral_constant<SDL_BlendMode, SDL_BLENDMODE_NONE>{}); break;
    }
}

// The colour and alpha a texture is drawn with (its colour and alpha mods),
// and the setter of both.
SDL_Color TextureTint(SDL_Texture* tex);
void SetTextureTint(SDL_Texture* tex, SDL_Color c);
// Whether they change the picture's pixels (then the renderer would take
// its general blending code).
inline bool Tinted(SDL_Color c) { return c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255; }
// Whether a picture drawn with that tint and blend is mixed in by
// MixIntoScreen: tinted or faded, blended or added. (Untinted pictures keep
// the renderer's copy, whose fast path rounds otherwise.)
inline bool MixedByUs(SDL_Color c, SDL_BlendMode blend) {
    return Tinted(c) && (blend == SDL_BLENDMODE_BLEND || blend == SDL_BLENDMODE_ADD);
}

// Mixes a picture's pixels, made by our own drawing, into the
// screen as the renderer's blending code would mix them: `pixels` (rows
// `pitch` pixels apart) cover `box` on the screen, and row y is drawn across
// [runs[y].first, runs[y].second) or, without runs, whole. Only what lies in
// the clip is mixed (a veil gives one row, pitch 0, its alpha in its
// pixels). False, leaving the screen as it is, where its pixels cannot be
// read, or for a blend other than alpha or additive blending.
bool MixIntoScreen(const uint32_t* pixels, int pitch, const SDL_Rect& box,
                   const std::vector<std::pair<int, int>>* runs, SDL_BlendMode blend, SDL_Color c);
