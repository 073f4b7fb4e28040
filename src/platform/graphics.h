// The drawing layer: display, drawing state, images and primitives, on SDL2.
// Positions are floats in the 800x600 logical display. Every image keeps its
// pixels on the CPU; textures are made on first draw (and again after the
// display reopens or the pixels change).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pixmap.h"
#include "stream.h"

// Image flags.
enum {
    MASKEDIMAGE = 1,
    FILTEREDIMAGE = 2,
    MIPMAPPEDIMAGE = 4,  // accepted, no effect
    DYNAMICIMAGE = 8,    // drawn into (LockImage, GrabImage)
    DEFAULT_IMAGE_FLAGS = -1  // MASKEDIMAGE | FILTEREDIMAGE
};

// Blend modes. Mask blending draws like alpha blending (masked pixels have
// alpha 0); shade multiplies the screen by the drawing.
enum { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5 };

struct TImageTextures;  // the drawing layer's per-frame texture cache

class TImage {
public:
    int width = 0, height = 0;
    float handleX = 0, handleY = 0;
    int flags = 0;
    std::vector<TPixmapPtr> frames;
    std::shared_ptr<TImageTextures> textures;
    bool canvas = false;  // a canvas: its one frame lives only as a texture (frames[0] is null)
    int Frames() const { return static_cast<int>(frames.size()); }
};
using TImagePtr = std::shared_ptr<TImage>;

// One glyph of an image font: frame `frame` of `image` is drawn with its top
// left at the pen plus (x, y); then the pen moves on by `advance`.
struct TImageGlyph {
    TImagePtr image;  // null for a blank glyph (a space)
    int frame = 0;
    float advance = 0;
    int x = 0, y = 0, w = 0, h = 0;
};
using TImageGlyphPtr = std::shared_ptr<TImageGlyph>;

// A font for DrawText, TextWidth and TextHeight: glyphs from images. The
// built-in font is one; other fonts derive from this class.
class TImageFont {
public:
    virtual ~TImageFont() = default;
    virtual int Height() const = 0;
    virtual int CountGlyphs() const = 0;
    // The glyph index of a code point, or -1 when the font has none.
    virtual int CharToGlyph(int codePoint) const = 0;
    // Null when the index has no glyph.
    virtual TImageGlyphPtr LoadGlyph(int index) = 0;
};
using TImageFontPtr = std::shared_ptr<TImageFont>;
// The font used while no image font is set.
TImageFontPtr BuiltinFont();

// ---- Display ----
// "ogl": SDL's opengl renderer; "dx7": the software renderer; anything else
// SDL's default. flags is accepted for compatibility.
void SetGraphicsDriver(const std::string& backend, int flags = 2);
const std::string& GraphicsDriverName();
class TGraphics {
public:
    int width, height, depth, hertz;
};
using TGraphicsPtr = std::shared_ptr<TGraphics>;
// depth 0: a window; otherwise desktop full screen at a logical width x height.
// Null on failure. Calling it again reopens the display (textures are remade).
TGraphicsPtr Graphics(int width, int height, int depth = 0, int hertz = 60);
void CloseGraphics();
bool GraphicsOpen();
// Closes the display and puts the driver choice, the drawing state, the
// drawing layer's switches and caches and a recording back to their start;
// a video driver other than the one SDL_VIDEODRIVER names is shut down too.
// ResetPlatformGlobals() calls this.
void ResetGraphicsGlobals();
void Flip(int sync = 0);
void Cls();
void SetClsColor(int r, int g, int b);
int GraphicsWidth();
int GraphicsHeight();

// ---- Drawing state (each with its Get twin) ----
void SetColor(int r, int g, int b);  // clamped to 0..255; tints images
void GetColor(int& r, int& g, int& b);
void SetAlpha(float a);  // clamped to 0..1
float GetAlpha();
void SetBlend(int mode);
int GetBlend();
void SetScale(float sx, float sy);
void GetScale(float& sx, float& sy);
void SetRotation(float degrees);
float GetRotation();
void SetOrigin(float x, float y);  // added to every position
void GetOrigin(float& x, float& y);
// The drawing handle of primitives, text and textured polygons: their local
// point (x, y) lands on the drawing position (images use their own handle).
void SetHandle(float x, float y);
void GetHandle(float& x, float& y);
void SetViewport(int x, int y, int w, int h);  // a clip rectangle in screen space
void GetViewport(int& x, int& y, int& w, int& h);
void SetLineWidth(float w);
float GetLineWidth();
void SetImageFont(TImageFontPtr font);  // null: the built-in font
TImageFontPtr GetImageFont();
void SetMaskColor(int r, int g, int b);
void GetMaskColor(int& r, int& g, int& b);

// ---- Images ----
// From a stream, a path or a pixmap; null on failure.
TImagePtr LoadImage(TStream& stream, int flags = DEFAULT_IMAGE_FLAGS);
TImagePtr LoadImage(const std::string& path, int flags = DEFAULT_IMAGE_FLAGS);
TImagePtr LoadImage(const TPixmapPtr& pixmap, int flags = DEFAULT_IMAGE_FLAGS);
// An image whose one frame is the pixmap itself, not a copy: for pixmaps
// just decoded that nothing else holds.
TImagePtr AdoptImage(TPixmapPtr pixmap, int flags = DEFAULT_IMAGE_FLAGS);
// Cells cut row by row from the sheet; null when the sheet holds fewer than
// first + count cells.
TImagePtr LoadAnimImage(TStream& stream, int cellW, int cellH, int first, int count,
                        int flags = DEFAULT_IMAGE_FLAGS);
TImagePtr LoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count,
                        int flags = DEFAULT_IMAGE_FLAGS);
TImagePtr LoadAnimImage(const TPixmapPtr& sheet, int cellW, int cellH, int first, int count,
                        int flags = DEFAULT_IMAGE_FLAGS);
TImagePtr CreateImage(int width, int height, int frames = 1, int flags = DEFAULT_IMAGE_FLAGS);
// Pictures decoded when first drawn or read rather than now: `decode` makes
// the picture's pixels (null when it cannot), of the size given. A drawn
// frame's pixels then live in its texture only (see TPixmap::Deferred).
using TPictureDecode = std::function<TPixmapPtr()>;
TImagePtr DeferredImage(int width, int height, int flags, TPictureDecode decode);
// The cells of a sheet of sheetW x sheetH, cut as LoadAnimImage cuts them;
// the sheet is decoded once for all its cells and held until each of them
// has had its pixels. Null when the sheet holds too few cells.
TImagePtr DeferredAnimImage(int sheetW, int sheetH, int cellW, int cellH, int first, int count, int flags,
                            TPictureDecode decodeSheet);
void MidHandleImage(const TImagePtr& img);
void SetImageHandle(const TImagePtr& img, float x, float y);
int ImageWidth(const TImagePtr& img);
int ImageHeight(const TImagePtr& img);
// A frame's pixels for reading and writing; the texture is remade on next draw.
TPixmapPtr LockImage(const TImagePtr& img, int frame = 0);
// Hands the frame's pixels to `look` for a one-off read that keeps nothing:
// pixels let go after their upload are decoded for the look and let go
// again, so a picture that lives in its texture stays held once. (A frame
// not drawn yet keeps them for its upload.) Nothing when there is no frame.
void LookAtImage(const TImagePtr& img, int frame, const std::function<void(const TPixmap&)>& look);
void UnlockImage(const TImagePtr& img, int frame = 0);
// Lets go of a picture's textures and kept copies, for a picture that will
// not be shown for a long while; the next draw makes them again, decoding
// the pixels anew where they were let go.
void ReleaseImageTextures(const TImagePtr& img);
// Copies the back buffer at (x, y) (screen space) into a frame.
void GrabImage(const TImagePtr& img, int x, int y, int frame = 0);

// ---- Canvases ----
// A picture drawn into rather than onto the screen: its one frame lives only
// on the renderer, starts fully transparent and is drawn like any image.
// Null when the size is not positive.
TImagePtr CreateCanvas(int width, int height);
// Sends all drawing into the canvas until EndCanvas (the viewport and
// positions then count in the canvas's pixels). False, with drawing left on
// the screen, when there is no display or the renderer cannot draw into it.
bool BeginCanvas(const TImagePtr& canvas);
void EndCanvas();
// Grows each time the canvas's contents are lost (made anew, cleared): the
// display reopened or the renderer dropped its textures. 0 before the canvas
// was first begun or drawn.
uint64_t CanvasGeneration(const TImagePtr& canvas);
// True when the renderer puts each upright copy on whole pixels at the
// display's own scale (the software renderer in a window): then two draws of
// a picture whose truncated screen rectangle, colour and alpha agree put the
// same pixels on the screen.
bool DrawsOnWholePixels();
// Whether frames drawn stretched at one size frame after frame are kept
// stretched on such a renderer (on by default; benchmarks and tests compare).
void SetScaledCopies(bool on);
// Whether kept copies drawn turned are turned by the drawing layer itself
// rather than by the renderer (on by default; the same pixels, tests and
// benchmarks compare).
void SetTurnedCopies(bool on);
// Whether textured polygons are drawn by the drawing layer's own triangle
// walk rather than by the renderer's on such a renderer (on by default; the
// same pixels, tests and benchmarks compare).
void SetOwnTriangles(bool on);
// Whether a frame drawn at the display's size is stretched to a larger
// window by the drawing layer itself rather than by the renderer (on by
// default; the same pixels, tests and benchmarks compare).
void SetOwnStretch(bool on);

// ---- Recording ----
// One image drawing as the renderer receives it: the frame's source
// rectangle onto the screen box (x, y, w, h) turned by angle degrees about
// the box's point (cx, cy), mirrored by flip (1 across, 2 up and down), with
// colour, alpha (0..255) and blend mode.
struct TDrawnImage {
    const TImage* image = nullptr;
    int frame = 0;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    float x = 0, y = 0, w = 0, h = 0;
    float angle = 0, cx = 0, cy = 0;
    int flip = 0;
    int r = 255, g = 255, b = 255, a = 255;
    int blend = ALPHABLEND;
    // A textured polygon (DrawImagePoly, DrawImageQuad): x, y, u, v of each
    // vertex, x and y on the screen; (x, y, w, h) is then the box around the
    // vertices. Empty for a copy.
    std::vector<float> poly;
};
// From BeginDrawRecording to EndDrawRecording nothing is drawn: image
// drawings (DrawImage, DrawImageRect, DrawSubImageRect, DrawText, and
// textured polygons) are recorded instead, in order. Any other drawing makes the record
// incomplete (`complete` false). Recordings do not nest.
void BeginDrawRecording();
std::vector<TDrawnImage> EndDrawRecording(bool* complete = nullptr);

// ---- Drawing ----
// The image's handle lands on (x, y) plus the origin; scaled and rotated
// about that point; tinted by the colour and alpha; blended.
void DrawImage(const TImagePtr& img, float x, float y, int frame = 0);
// The frame stretched to w x h (scale and rotation still apply).
void DrawImageRect(const TImagePtr& img, float x, float y, float w, float h, int frame = 0);
// Source rectangle (sx, sy, sw, sh) of the frame into (x, y, w, h); (hx, hy) is the handle.
void DrawSubImageRect(const TImagePtr& img, float x, float y, float w, float h, float sx, float sy,
                      float sw, float sh, float hx = 0, float hy = 0, int frame = 0);
// Fills the viewport with unscaled copies aligned to (x, y).
void TileImage(const TImagePtr& img, float x = 0, float y = 0, int frame = 0);
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);
void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel = true);
void DrawPoly(const std::vector<float>& xy);  // filled, x, y pairs
void DrawText(const std::string& text, float x, float y);
int TextWidth(const std::string& text);   // advances summed, truncated after each glyph
int TextHeight(const std::string& text);  // the font's height
// A frame over a convex polygon: xyuv holds x, y, u, v per vertex; the
// vertices form one fan from vertex 0. Positions take the drawing handle,
// scale, rotation and origin (not the image's handle); colour and alpha tint.
void DrawImagePoly(const TImagePtr& img, const std::vector<float>& xyuv, int frame = 0);
// A frame over a four-corner polygon, as DrawImagePoly; one whose corners are
// (within half a pixel) a whole-texel rectangle of the frame turned, scaled
// and moved is drawn as one copy, far cheaper on the software renderer. For
// free-standing pictures: where two such quads share an edge (a strip), the
// edge may move by a pixel, so strips keep DrawImagePoly.
void DrawImageQuad(const TImagePtr& img, const std::vector<float>& xyuv, int frame = 0);

// ---- Pixel collision layers ----
// 32 layers, bits of a mask. Ids are whatever the caller stores. Shapes take
// the origin, handle and scale of the drawing state, not its rotation; an
// image is solid where its alpha is not zero.
using TCollisionId = std::shared_ptr<void>;
void ResetCollisions(uint32_t mask = 0);  // 0: every layer
// The ids stored in the layers of collideMask that the drawn shape overlaps;
// then the shape is stored with id in the layers of writeMask.
std::vector<TCollisionId> CollideImage(const TImagePtr& img, float x, float y, int frame, uint32_t collideMask,
                                       uint32_t writeMask, TCollisionId id = nullptr);
std::vector<TCollisionId> CollideRect(float x, float y, float w, float h, uint32_t collideMask,
                                      uint32_t writeMask, TCollisionId id = nullptr);

// ---- Counters ----
// The costly steps the drawing layer took since the counters were last
// taken (for benchmarks): pixels copied into textures (with any decoding
// again of released pixels) and kept stretched copies made.
struct TDrawCounters {
    int uploads = 0;
    double uploadMs = 0, longestUploadMs = 0;
    int scaledCopies = 0;
    double scaledMs = 0;
    int turnedCopies = 0;  // kept copies the drawing layer turned itself
    int triangleDrawings = 0;  // textured polygons drawn as triangles by the renderer
    int ownTriangleDrawings = 0;  // textured polygons drawn by the drawing layer's own triangle walk
    int screenMixes = 0;  // pictures mixed into the screen by the drawing layer's own blending
};
TDrawCounters TakeDrawCounters();
// The bytes all kept stretched copies take now (they stay under a budget,
// the least recently used letting the others in).
int64_t KeptScaledCopyBytes();

// ---- Capture ----
// The back buffer as it stands (read before Flip), opaque, at the display's
// own size; works headless. On a window of another shape (a full screen not
// of the display's shape) it is the display's picture without the bars.
TPixmapPtr GrabScreen();
bool SaveScreenPNG(const std::string& path);
