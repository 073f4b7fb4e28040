// Shared between the drawing layer's own files: the drawing state, the
// texture cache and the primitive that every image drawing goes through.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "graphics.h"
#include "pixel_mix.h"

struct TDrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    int blend = ALPHABLEND;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    float originX = 0, originY = 0;
    float handleX = 0, handleY = 0;
    int vpX = 0, vpY = 0, vpW = 0, vpH = 0;
    float lineWidth = 1;
    TImageFontPtr font;
    int maskR = 255, maskG = 0, maskB = 255;
    int clsR = 0, clsG = 0, clsB = 0;
    // The 2x2 transform: rotation times scale.
    float ix = 1, iy = 0, jx = 0, jy = 1;

    // Screen position of a local point (relative to the shape's anchor at
    // screen point ax, ay).
    void Transform(float lx, float ly, float ax, float ay, float& outX, float& outY) const {
        outX = lx * ix + ly * iy + ax;
        outY = lx * jx + ly * jy + ay;
    }
};

TDrawState& DrawState();

// Forgets the kept stretched copies and the draw counters and puts the
// drawing layer's own paths (kept, turned and stretched copies, triangles)
// back on: what a closed display leaves of them (ResetGraphicsGlobals).
void ResetDrawingCaches();

// One texture per image frame, made from the frame's pixels when first
// drawn and again when the pixels change or the renderer loses them.
// A frame kept stretched to one size (and faded by one alpha): on the
// software renderer a stretched copy makes and fills a temporary picture
// every time, a plain copy of the kept one does not.
// A streaming texture reused from drawing to drawing and grown when a
// drawing needs more (in steps of `step`, at most `maxSide` a side); made
// again after the renderer or its textures were.
struct TReusedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t serial = 0, epoch = 0;
    SDL_Texture* Fit(int w, int h, int step = 1, int maxSide = 1 << 16);
};

struct TScaledCopy {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    int width = 0, height = 0;
    Uint8 alpha = 255;  // baked into the copy's pixels
    uint64_t lastUse = 0;
    // The copy's pixels (ARGB, rows packed) once it is drawn turned or in
    // bands, for DrawTurnedCopy to turn itself: the memory of the copy's
    // own texture, read in place (a kept copy is then a streaming texture,
    // whose pixels the software renderer holds as they are), or `pixels`.
    const uint32_t* texels = nullptr;
    std::vector<uint32_t> pixels;
    // Per band of rows, the columns [first, last] its pixels draw (first >
    // last: a clear band); worked out from the pixels when first drawn in
    // bands.
    std::vector<std::pair<int, int>> bands;
};
// A size asked for once: kept only when asked for again soon after.
struct TScaledAsk {
    SDL_Rect src{};
    int width = 0, height = 0;
    Uint8 alpha = 255;
    uint64_t when = 0;
};

struct TFrameTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<TPixmap> source;  // the pixmap last uploaded (frames may be swapped)
    int width = 0, height = 0;
    uint32_t version = 0;
    uint64_t serial = 0;  // the renderer it belongs to
    uint64_t epoch = 0;   // the texture generation it was made in
    bool filtered = false;
    bool opaque = false;  // every pixel of the upload has full alpha
    uint64_t failedSerial = 0, failedEpoch = 0;  // the renderer refused it: not asked again
    std::vector<TScaledCopy> scaled;  // made from `texture`, dropped with it
    std::vector<TScaledAsk> asked;
    uint64_t canvasGeneration = 0;  // canvases: bumped each time the texture is made (contents lost)
    void DropScaled();
    // Whether the texture, of the current renderer, holds `pix` as it now is.
    bool Holds(const TPixmapPtr& pix) const;
};
struct TImageTextures {
    std::vector<TFrameTexture> frames;
    ~TImageTextures();
};

// Serial number of the current renderer (0: none), bumped for each new one.
uint64_t RendererSerial();
// The texture generation: textures made in an older one are gone.
uint64_t TextureEpoch();
// Frames shown so far.
uint64_t FlipCount();
// What the screen's drawing goes into: the back canvas when frames are
// drawn at the display's size and stretched to the window as shown, else
// null (the window itself).
SDL_Texture* ScreenTarget();

// The copy of the frame's source rectangle stretched to w x h with the
// current colour and blend applied (and, for alpha blending, the current
// alpha baked in); null when the frame is better drawn stretched as it is:
// not on the software renderer at its own scale, a nearest-sampled image, a
// size asked for only once so far, or the renderer refused the copy. Only a
// frame drawn again at the same size gets a kept copy.
SDL_Texture* ScaledFrameTexture(const TImagePtr& img, int frame, const SDL_Rect& src, int w, int h);
// What a kept copy's drawing wants of its pixels: none (the renderer
// copies it), to turn them (DrawTurnedCopy, copies up to 256 by 256) or to
// copy them in bands (DrawCopyInBands, any copy kept).
enum class TCopyPixels { None, ToTurn, InBands };
// The same, as the kept copy itself (null where ScaledFrameTexture gives
// null); its pixels, where `want` asks for them, are read back, once, into
// a texture of the copy's own that replaces the one it was drawn into, so
// they are held once.
TScaledCopy* ScaledFrameCopy(const TImagePtr& img, int frame, const SDL_Rect& src, int w, int h, TCopyPixels want);
// Draws the kept copy `tex` (copy.texture, its colour, alpha and blend set)
// as SDL_RenderCopyExF would draw it over `dst` turned by `angle` degrees
// about `centre` with `flip`, pixel for pixel, turning it in our own code;
// false, drawing nothing, where that path does not apply (no pixels held,
// a quarter turn, a blend other than alpha or additive, not on the
// software renderer at its own scale).
bool DrawTurnedCopy(SDL_Texture* tex, const TScaledCopy& copy, const SDL_FRect& dst, double angle,
                    const SDL_FPoint& centre, int flip);
// Draws the source rectangle of the frame (its texture `tex` prepared) as
// SDL_RenderCopyExF would draw it over `dst` turned by `angle` degrees
// about `centre` with `flip`, pixel for pixel, stretching it to the
// truncated box and turning it in our own code, for a size that has no kept
// copy (a particle that grows as it fades); false, drawing nothing, where
// that path does not apply (see DrawTurnedCopy; a nearest-sampled image, a
// canvas, a box under 2 x 2, a large frame). The frame's pixels then stay on
// the CPU.
bool DrawStretchedTurned(const TImagePtr& img, int frame, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                         double angle, const SDL_FPoint& centre, int flip);
// Draws the source rectangle of the frame (its texture `tex` prepared) as
// SDL_RenderCopyExF would draw it over `dst` turned by `angle` degrees
// about `centre` with `flip`, pixel for pixel, where the box or its turned
// box is larger than the smaller paths take: only the part that shows on
// the target is stretched and turned, so a picture turned at many times the
// screen's size costs what the screen shows of it. False, drawing nothing,
// where that path does not apply (a smaller box; see DrawStretchedTurned).
// The frame's pixels then stay on the CPU.
bool DrawLargeTurned(const TImagePtr& img, int frame, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                     double angle, const SDL_FPoint& centre, int flip);
// Draws the triangles `idx` of the textured vertices `v` (one colour, the
// frame's texture `tex` prepared) as SDL_RenderGeometry would draw them,
// pixel for pixel, by our own walk over the screen's pixels; false, drawing
// nothing, where that path does not apply (not on the software renderer at
// its own scale, a target that is not 32-bit RGB, triangles the renderer
// would copy as an upright rectangle, vertices of several colours, a blend
// other than none, alpha, additive or shade, a canvas or a large frame).
// The frame's pixels then stay on the CPU.
bool DrawTexturedTriangles(const TImagePtr& img, int frame, SDL_Texture* tex, const std::vector<SDL_Vertex>& v,
                           const std::vector<int>& idx);
// Whether every corner of a textured polygon can be placed: its position a
// number within a million pixels of the screen, its texture position inside
// the picture. A polygon with a corner that cannot is not drawn (a rope whose
// particle a damaged level put out of reach).
bool CornersInReach(const std::vector<SDL_Vertex>& v);
// Draws the kept copy (its colour, alpha and blend set) upright over dst as
// SDL_RenderCopyF would, band by band across only the columns its pixels
// draw: wholly clear pixels leave the screen as it is under alpha and
// additive blending. False, drawing nothing, where that path does not apply
// (no pixels held, a small copy, another blend).
bool DrawCopyInBands(TScaledCopy& copy, const SDL_FRect& dst);
// Whether a kept copy of this size is drawn in bands (smaller ones whole).
bool BandedCopySize(int w, int h);
// A canvas's texture with the current colour, alpha and blend applied.
SDL_Texture* PrepareCanvasTexture(const TImagePtr& img);

// The frame's texture with the current colour, alpha and blend applied; null
// when nothing can be drawn (no display, no frame, empty viewport).
SDL_Texture* PrepareFrameTexture(const TImagePtr& img, int frame);
// The pixels of the frame whose texture `tex` was just prepared, rows
// `pitch` pixels apart: read in place from the texture on the software
// renderer, so pixels let go after their upload stay let go; elsewhere (or
// with pixels still held) the frame's own, which are kept from then on.
const uint32_t* FrameTexels(const TImagePtr& img, int frame, SDL_Texture* tex, int& pitch);
// False when drawing would put nothing on the screen (no renderer, or the
// viewport is empty). Also applies the viewport to the renderer.
bool DrawingPossible();
SDL_BlendMode SDLBlend(int mode);
// While a recording runs: stores the drawing and answers true (draw nothing).
bool RecordImageDrawing(const TDrawnImage& d);
bool DrawRecording();
SDL_Color DrawColor();

// Draws the source rectangle of a frame as a box of dw x dh local units
// whose point (hx, hy) lands on the screen point (ax, ay), through the
// current scale and rotation.
void DrawFrameBox(const TImagePtr& img, int frame, float ax, float ay, float dw, float dh, float hx,
                  float hy, const SDL_Rect& src);

// n / d rounded down (d not 0).
inline int64_t FloorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}
// Narrows the run of whole x in [from, to) to those where start + x * step
// lies within [lo, hi]: the pixels of a row whose sample (or edge value),
// stepping evenly along the row, stays in bounds.
inline void NarrowRun(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& from, int64_t& to) {
    if (step == 0) {
        if (start < lo || start > hi) to = from;
        return;
    }
    const int64_t first = step > 0 ? lo : hi, last = step > 0 ? hi : lo;
    from = std::max(from, -FloorDiv(start - first, step));  // the ceiling of (first - start) / step
    to = std::min(to, FloorDiv(last - start, step) + 1);
}

// What is drawn into, where its pixels can be read and put back as they are
// (32-bit RGB, at the renderer's own scale, no viewport offset): its format
// and the clip (the target within the clip rectangle; empty when nothing is
// drawn). False where that does not apply.
bool ScreenPatchClip(Uint32& format, SDL_Rect& clip);
// The target's pixels under `area` (within the clip), rows area.w apart.
bool ReadScreenPatch(const SDL_Rect& area, Uint32 format, std::vector<uint32_t>& pixels);
// Puts them back as they are.
bool PutScreenPatch(const SDL_Rect& area, Uint32 format, const std::vector<uint32_t>& pixels);
// The mask colour made fully transparent in the pixmap.
void ApplyMaskColor(TPixmap& pix);
// The running counters TakeDrawCounters hands out, and the time now in ms.
TDrawCounters& RunningDrawCounters();
double CounterClockMs();
// After a frame is shown on OpenGL: waits until the frame before it is
// rasterised, so frames never pile up in the driver (gpu_pacing.cpp).
void PaceAfterPresent(SDL_Renderer* renderer);
// On the software renderer: shows `frame` (the back canvas, the render
// target) stretched to the whole window as SDL_RenderCopy would stretch it,
// pixel for pixel, bars black, by our own stretch; false, showing nothing
// and leaving the frame as it was, where that path does not apply (a window
// whose pixels are not those of the frame's format).
bool PresentStretched(SDL_Renderer* r, SDL_Window* window, SDL_Texture* frame);
// The renderer's bilinear stretch of 32-bit pixels (7-bit weights, one
// rounding down at the end) from sw x sh to dw x dh; both at least 2 x 2.
void StretchFrame(const uint32_t* source, int sw, int sh, int sourcePitch, uint32_t* shown, int dw, int dh,
                  int shownPitch);
// The window (x, y, w, h, inside dw x dh) of that stretch, written from
// out's corner: the same pixels as the whole stretch has there.
void StretchFrameWindow(const uint32_t* source, int sw, int sh, int sourcePitch, int dw, int dh,
                        const SDL_Rect& window, uint32_t* out, int outPitch);
// On the software renderer: draws the frame's source rectangle stretched
// upright over dst (the texture `tex` prepared), a box of at least 64 x 64
// pixels, stretching only the part inside the clip rectangle; the same
// pixels as the renderer's copy. False, drawing nothing, where that path
// does not apply. Reads (and so keeps) the frame's pixels.
bool DrawStretchedWindow(const TImagePtr& img, int frame, SDL_Texture* tex, const SDL_Rect& src,
                         const SDL_FRect& dst);
// Gives a newly made window the title and icon set so far.
void ApplyWindowSettings();
