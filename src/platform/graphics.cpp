// The display and the drawing state on SDL2's renderer.
#include "graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display_loss.h"
#include "graphics_internal.h"
#include "sdl_internal.h"
#include "system.h"

namespace {

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRendererHandle = nullptr;
TGraphicsPtr gDisplay;
std::string gBackend;
std::string gRendererName;  // the backend the current renderer was made for
uint64_t gRendererSerialCounter = 0;
uint64_t gCurrentSerial = 0;
uint64_t gTextureEpoch = 1;
bool gSoftwareRenderer = false;  // the current renderer is SDL's software one
uint64_t gFlips = 0;
// On the software renderer with a display scaled to the window, frames are
// drawn into this picture at the display's own size and stretched to the
// window once, as they are shown: stretching every picture as it is drawn
// costs the software renderer far more. Null otherwise.
SDL_Texture* gBackCanvas = nullptr;
TDrawState gState;
// The image drawings listed while a recording runs (BeginDrawRecording).
bool gRecording = false;
bool gRecordComplete = true;
std::vector<TDrawnImage> gRecord;

// The SDL render driver a backend word asks for; empty: SDL's choice.
std::string RenderDriverFor(const std::string& backend) {
    if (backend == "ogl") return "opengl";
    if (backend == "dx7") return "software";
    return "";
}

int RenderDriverIndex(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

// The software renderer draws into the window's own pixels. Unless told
// otherwise, SDL first makes a hidden OpenGL context to decide whether to
// show them through OpenGL instead: on a machine without a GPU that loads a
// software rasteriser (tens of MB, half a second and more) only to copy
// frames with it. The window's pixels then go to the display as they are.
// Other renderers never use the window's pixels; the setting is left alone
// for them (and a user's own SDL_FRAMEBUFFER_ACCELERATION always wins).
void ShowSoftwareFramesDirectly(bool software) {
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

SDL_Renderer* MakeRenderer(SDL_Window* window, const std::string& backend) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_Renderer* r = nullptr;
    // A render driver named in the environment wins over the backend word,
    // so that tests and users can force one.
    const char* forced = std::getenv("SDL_RENDER_DRIVER");
    if (forced && *forced) {
        ShowSoftwareFramesDirectly(std::strcmp(forced, "software") == 0);
        r = SDL_CreateRenderer(window, -1, 0);
    } else {
        std::string name = RenderDriverFor(backend);
        int index = RenderDriverIndex(name);
        ShowSoftwareFramesDirectly(name == "software");
        if (index >= 0) r = SDL_CreateRenderer(window, index, 0);
        if (!r && name.empty()) r = SDL_CreateRenderer(window, -1, 0);
    }
    // The software renderer is the fallback for every failure.
    if (!r) {
        if (!forced || !*forced) std::fprintf(stderr, "Graphics: renderer failed (%s), using software\n", SDL_GetError());
        ShowSoftwareFramesDirectly(true);
        r = SDL_CreateRenderer(window, RenderDriverIndex("software"), SDL_RENDERER_SOFTWARE);
    }
    return r;
}

void ResetViewport(int w, int h) {
    gState.vpX = 0;
    gState.vpY = 0;
    gState.vpW = w;
    gState.vpH = h;
}

void UpdateMatrix() {
    const float rad = gState.rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    gState.ix = c * gState.scaleX;
    gState.iy = -s * gState.scaleY;
    gState.jx = s * gState.scaleX;
    gState.jy = c * gState.scaleY;
}

}  // namespace

TDrawState& DrawState() { return gState; }
uint64_t RendererSerial() { return gCurrentSerial; }
uint64_t TextureEpoch() { return gTextureEpoch; }
uint64_t FlipCount() { return gFlips; }
SDL_Texture* ScreenTarget() { return gBackCanvas; }

namespace {

// Draws into the back canvas when the software renderer would otherwise
// stretch every drawing to a window of another size.
void SetUpBackCanvas(int width, int height) {
    SDL_SetRenderTarget(gRendererHandle, nullptr);
    if (gBackCanvas) SDL_DestroyTexture(gBackCanvas);
    gBackCanvas = nullptr;
    if (!gSoftwareRenderer) return;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(gRendererHandle, &sx, &sy);
    if (sx == 1.0f && sy == 1.0f) return;
    // In the window's own pixel format the stretch to the window goes
    // straight across; in another it converts the whole frame through a
    // temporary picture first, each time a frame is shown.
    Uint32 format = SDL_GetWindowPixelFormat(gWindow);
    if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) format = SDL_PIXELFORMAT_ARGB8888;
    gBackCanvas = SDL_CreateTexture(gRendererHandle, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!gBackCanvas) return;  // then every drawing is stretched as it goes
    SDL_SetTextureScaleMode(gBackCanvas, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(gBackCanvas, SDL_BLENDMODE_NONE);
    if (SDL_SetRenderTarget(gRendererHandle, gBackCanvas) != 0) {
        SDL_DestroyTexture(gBackCanvas);
        gBackCanvas = nullptr;
    }
}

}  // namespace

bool DrawsOnWholePixels() {
    if (!gRendererHandle || !gSoftwareRenderer) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(gRendererHandle, &sx, &sy);
    return sx == 1.0f && sy == 1.0f;
}

SDL_Window* PlatformWindow() { return gWindow; }
SDL_Renderer* PlatformRenderer() { return gRendererHandle; }
void PlatformTexturesLost() { ++gTextureEpoch; }

void PlatformLogicalToWindow(float x, float y, int* wx, int* wy) {
    SDL_Texture* target = gRendererHandle ? SDL_GetRenderTarget(gRendererHandle) : nullptr;
    if (target) SDL_SetRenderTarget(gRendererHandle, nullptr);
    SDL_RenderLogicalToWindow(gRendererHandle, x, y, wx, wy);
    if (target) SDL_SetRenderTarget(gRendererHandle, target);  // each drawing sets its clip again
}

TImageTextures::~TImageTextures() {
    // Textures of a renderer that is gone (or of SDL after shut-down) were
    // freed with it.
    if (!gRendererHandle || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    for (auto& f : frames) {
        if (f.serial != gCurrentSerial) continue;
        f.DropScaled();
        if (f.texture) SDL_DestroyTexture(f.texture);
    }
}

void ReleaseImageTextures(const TImagePtr& img) {
    if (img && !img->canvas) img->textures.reset();
}

void TFrameTexture::DropScaled() {
    // Kept copies die with the renderer of their frame's texture.
    if (gRendererHandle && serial == gCurrentSerial)
        for (auto& c : scaled)
            if (c.texture) SDL_DestroyTexture(c.texture);
    scaled.clear();
    asked.clear();
}

bool TFrameTexture::Holds(const TPixmapPtr& pix) const {
    const bool samePixmap = pix && !source.expired() && !source.owner_before(pix) && !pix.owner_before(source);
    return texture && serial == gCurrentSerial && samePixmap && version == pix->Version();
}

// ---- Display ----

void SetGraphicsDriver(const std::string& backend, int flags) { gBackend = backend; }
const std::string& GraphicsDriverName() { return gBackend; }

TGraphicsPtr Graphics(int width, int height, int depth, int hertz) {
    if (width <= 0 || height <= 0) return nullptr;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Graphics: video start failed: %s\n", SDL_GetError());
        return nullptr;
    }
    const bool fullScreen = depth != 0;
    const bool reuse = gWindow && gRendererHandle && gRendererName == gBackend;
    if (reuse) {
        // Same renderer: switch the window's mode; textures stay valid.
        SDL_SetWindowFullscreen(gWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullScreen) {
            SDL_SetWindowSize(gWindow, width, height);
            SDL_SetWindowPosition(gWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    } else {
        CloseGraphics();
        Uint32 flags = SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (gBackend == "ogl" && !std::getenv("SDL_RENDER_DRIVER")) flags |= SDL_WINDOW_OPENGL;
        const std::string& title = AppTitle();
        gWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         width, height, flags);
        if (!gWindow) {
            std::fprintf(stderr, "Graphics: window failed: %s\n", SDL_GetError());
            return nullptr;
        }
        gRendererHandle = MakeRenderer(gWindow, gBackend);
        if (!gRendererHandle) {
            std::fprintf(stderr, "Graphics: no renderer: %s\n", SDL_GetError());
            SDL_DestroyWindow(gWindow);
            gWindow = nullptr;
            return nullptr;
        }
        gRendererName = gBackend;
        gCurrentSerial = ++gRendererSerialCounter;
        WatchDisplayLoss();
        SDL_RendererInfo info;
        gSoftwareRenderer = SDL_GetRendererInfo(gRendererHandle, &info) == 0 && std::strcmp(info.name, "software") == 0;
        ApplyWindowSettings();
    }
    // Mouse events arrive in display pixels, whatever the window's real size.
    SDL_SetRenderTarget(gRendererHandle, nullptr);
    SDL_RenderSetLogicalSize(gRendererHandle, width, height);
    SetUpBackCanvas(width, height);
    gDisplay = std::make_shared<TGraphics>(TGraphics{width, height, depth, hertz});
    ResetViewport(width, height);
    SDL_RenderSetClipRect(gRendererHandle, nullptr);
    return gDisplay;
}

void CloseGraphics() {
    // Destroying the renderer destroys its textures; images notice by the
    // serial number and make new ones.
    if (gRendererHandle) SDL_DestroyRenderer(gRendererHandle);  // the back canvas with it
    if (gWindow) SDL_DestroyWindow(gWindow);
    gBackCanvas = nullptr;
    gRendererHandle = nullptr;
    gWindow = nullptr;
    gCurrentSerial = 0;
    gDisplay.reset();
}

bool GraphicsOpen() { return gRendererHandle != nullptr; }

void ResetGraphicsGlobals() {
    CloseGraphics();
    // A video driver other than the one the environment names (a test that
    // opened an OpenGL display offscreen) is shut down, so that the next
    // display starts on the named one.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const char* running = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (running && named && *named && SDL_strcasecmp(running, named) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gBackend.clear();
    gRendererName.clear();
    gSoftwareRenderer = false;
    gFlips = 0;
    gState = TDrawState{};
    gRecording = false;
    gRecordComplete = true;
    gRecord.clear();
    ResetDrawingCaches();
}

void Flip(int sync) {
    ++gFlips;
    if (!gRendererHandle) return;
    if (gBackCanvas && SDL_GetRenderTarget(gRendererHandle) == gBackCanvas) {
        // The frame stretched to the window once, bars around it black; by
        // our own stretch where it can (graphics_present.cpp), else by the
        // renderer's.
        if (!PresentStretched(gRendererHandle, gWindow, gBackCanvas)) {
            SDL_SetRenderTarget(gRendererHandle, nullptr);
            SDL_SetRenderDrawColor(gRendererHandle, 0, 0, 0, 255);
            SDL_RenderClear(gRendererHandle);
            SDL_RenderCopy(gRendererHandle, gBackCanvas, nullptr, nullptr);
            SDL_RenderPresent(gRendererHandle);
        }
        PaceAfterPresent(gRendererHandle);
        SDL_SetRenderTarget(gRendererHandle, gBackCanvas);
        return;
    }
    SDL_RenderPresent(gRendererHandle);
    PaceAfterPresent(gRendererHandle);
}

void Cls() {
    if (!gRendererHandle) return;
    SDL_SetRenderDrawColor(gRendererHandle, gState.clsR, gState.clsG, gState.clsB, 255);
    SDL_RenderClear(gRendererHandle);
}

void SetClsColor(int r, int g, int b) {
    gState.clsR = std::clamp(r, 0, 255);
    gState.clsG = std::clamp(g, 0, 255);
    gState.clsB = std::clamp(b, 0, 255);
}

int GraphicsWidth() { return gDisplay ? gDisplay->width : 0; }
int GraphicsHeight() { return gDisplay ? gDisplay->height : 0; }

// ---- Drawing state ----

void SetColor(int r, int g, int b) {
    gState.r = std::clamp(r, 0, 255);
    gState.g = std::clamp(g, 0, 255);
    gState.b = std::clamp(b, 0, 255);
}
void GetColor(int& r, int& g, int& b) {
    r = gState.r;
    g = gState.g;
    b = gState.b;
}
void SetAlpha(float a) { gState.alpha = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }
float GetAlpha() { return gState.alpha; }
void SetBlend(int mode) { gState.blend = mode; }
int GetBlend() { return gState.blend; }
void SetScale(float sx, float sy) {
    gState.scaleX = sx;
    gState.scaleY = sy;
    UpdateMatrix();
}
void GetScale(float& sx, float& sy) {
    sx = gState.scaleX;
    sy = gState.scaleY;
}
void SetRotation(float degrees) {
    gState.rotation = degrees;
    UpdateMatrix();
}
float GetRotation() { return gState.rotation; }
void SetOrigin(float x, float y) {
    gState.originX = x;
    gState.originY = y;
}
void GetOrigin(float& x, float& y) {
    x = gState.originX;
    y = gState.originY;
}
void SetHandle(float x, float y) {
    gState.handleX = x;
    gState.handleY = y;
}
void GetHandle(float& x, float& y) {
    x = gState.handleX;
    y = gState.handleY;
}
void SetViewport(int x, int y, int w, int h) {
    gState.vpX = x;
    gState.vpY = y;
    gState.vpW = std::max(0, w);
    gState.vpH = std::max(0, h);
}
void GetViewport(int& x, int& y, int& w, int& h) {
    x = gState.vpX;
    y = gState.vpY;
    w = gState.vpW;
    h = gState.vpH;
}
void SetLineWidth(float w) { gState.lineWidth = w; }
float GetLineWidth() { return gState.lineWidth; }
void SetImageFont(TImageFontPtr font) { gState.font = std::move(font); }
TImageFontPtr GetImageFont() { return gState.font; }
void SetMaskColor(int r, int g, int b) {
    gState.maskR = std::clamp(r, 0, 255);
    gState.maskG = std::clamp(g, 0, 255);
    gState.maskB = std::clamp(b, 0, 255);
}
void GetMaskColor(int& r, int& g, int& b) {
    r = gState.maskR;
    g = gState.maskG;
    b = gState.maskB;
}

// ---- Recording ----

void BeginDrawRecording() {
    gRecording = true;
    gRecordComplete = true;
    gRecord.clear();
}

std::vector<TDrawnImage> EndDrawRecording(bool* complete) {
    gRecording = false;
    if (complete) *complete = gRecordComplete;
    return std::move(gRecord);
}

bool DrawRecording() { return gRecording; }

bool RecordImageDrawing(const TDrawnImage& d) {
    if (!gRecording) return false;
    gRecord.push_back(d);
    return true;
}

// ---- Shared helpers ----

bool DrawingPossible() {
    if (gRecording) {
        gRecordComplete = false;  // a drawing the record cannot hold
        return false;
    }
    if (!gRendererHandle || !gDisplay) return false;
    // The viewport is a clip rectangle in screen space; SDL would take an
    // empty one as "no clipping", so an empty one draws nothing here.
    SDL_Rect screen{0, 0, gDisplay->width, gDisplay->height};
    SDL_Rect vp{gState.vpX, gState.vpY, gState.vpW, gState.vpH}, clip;
    if (!SDL_IntersectRect(&screen, &vp, &clip)) return false;
    // SDL scales a clip rectangle to the window by truncating its size, so
    // a clip that ends at the display's edge would stop a window pixel
    // short of the stretched picture's last row or column (1440 x 1.8 is
    // 1439.99 there). One display pixel more reaches it; the view's own
    // bounds keep the drawing out of the bars beside the picture.
    if (clip.x + clip.w == screen.w) ++clip.w;
    if (clip.y + clip.h == screen.h) ++clip.h;
    SDL_RenderSetClipRect(gRendererHandle, &clip);
    return true;
}

SDL_BlendMode SDLBlend(int mode) {
    switch (mode) {
        case SOLIDBLEND: return SDL_BLENDMODE_NONE;
        case LIGHTBLEND: return SDL_BLENDMODE_ADD;
        case SHADEBLEND: return SDL_BLENDMODE_MOD;
        default: return SDL_BLENDMODE_BLEND;  // mask and alpha: straight alpha
    }
}

SDL_Color DrawColor() {
    Uint8 a = gState.blend == SOLIDBLEND ? 255 : static_cast<Uint8>(std::lround(gState.alpha * 255.0f));
    return SDL_Color{static_cast<Uint8>(gState.r), static_cast<Uint8>(gState.g), static_cast<Uint8>(gState.b), a};
}

SDL_Texture* PrepareFrameTexture(const TImagePtr& img, int frame) {
    if (img && img->canvas) return frame == 0 ? PrepareCanvasTexture(img) : nullptr;
    if (!img || frame < 0 || frame >= img->Frames() || !gRendererHandle) return nullptr;
    const TPixmapPtr& pix = img->frames[frame];
    if (!pix || pix->Width() <= 0 || pix->Height() <= 0) return nullptr;
    if (!img->textures) img->textures = std::make_shared<TImageTextures>();
    auto& cache = img->textures->frames;
    if (cache.size() < img->frames.size()) cache.resize(img->frames.size());
    TFrameTexture& t = cache[frame];
    const bool filtered = (img->flags & FILTEREDIMAGE) != 0;
    if (t.texture && t.serial != gCurrentSerial) {  // died with its renderer, kept copies too
        t.texture = nullptr;
        t.scaled.clear();
        t.asked.clear();
    }
    if (t.texture && (t.epoch != gTextureEpoch || t.filtered != filtered || t.width != pix->Width() ||
                      t.height != pix->Height())) {
        t.DropScaled();
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (!t.texture) {
        // A texture the renderer refused (too large) is not asked for again
        // every frame, until the display or the texture generation changes.
        if (t.failedSerial == gCurrentSerial && t.failedEpoch == gTextureEpoch && t.width == pix->Width() &&
            t.height == pix->Height())
            return nullptr;
        // The software renderer keeps a streaming texture's pixels in memory
        // where a lock reads them in place (FrameTexels): a picture drawn by
        // our own stretching and turning needs no second copy of its pixels.
        const int access = gSoftwareRenderer ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        t.texture = SDL_CreateTexture(gRendererHandle, SDL_PIXELFORMAT_ARGB8888, access, pix->Width(), pix->Height());
        if (!t.texture) {
            std::fprintf(stderr, "Texture %dx%d failed: %s\n", pix->Width(), pix->Height(), SDL_GetError());
            t.failedSerial = gCurrentSerial;
            t.failedEpoch = gTextureEpoch;
            t.width = pix->Width();
            t.height = pix->Height();
            return nullptr;
        }
        SDL_SetTextureScaleMode(t.texture, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        t.serial = gCurrentSerial;
        t.epoch = gTextureEpoch;
        t.filtered = filtered;
        t.width = pix->Width();
        t.height = pix->Height();
        t.source.reset();  // force the upload below
    }
    if (!t.Holds(pix)) {
        t.DropScaled();
        const double began = CounterClockMs();
        pix->FillForUpload();  // released or not yet decoded pixels are made first
        const uint32_t* first = pix->Row(0);
        SDL_UpdateTexture(t.texture, nullptr, first, pix->Pitch() * 4);
        t.source = pix;
        t.version = pix->Version();
        t.opaque = true;
        for (int y = 0; y < pix->Height() && t.opaque; ++y) {
            const uint32_t* row = pix->Row(y);
            for (int x = 0; x < pix->Width(); ++x)
                if ((row[x] >> 24) != 0xFF) {
                    t.opaque = false;
                    break;
                }
        }
        // Pixels nothing reads live on in the texture alone (they are made
        // again from their file should the texture be lost or a reader come).
        pix->ReleasePixels();
        TDrawCounters& counters = RunningDrawCounters();
        const double took = CounterClockMs() - began;
        ++counters.uploads;
        counters.uploadMs += took;
        counters.longestUploadMs = std::max(counters.longestUploadMs, took);
    }
    const SDL_Color c = DrawColor();
    SetTextureTint(t.texture, c);
    // An opaque picture drawn upright at full alpha covers what is under it
    // whatever the blend: a plain copy gives the same pixels for far less
    // work. (A turned copy keeps its blend for the corners around it.)
    SDL_BlendMode blend = SDLBlend(gState.blend);
    if (blend == SDL_BLENDMODE_BLEND && c.a == 255 && t.opaque && gState.rotation == 0) blend = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(t.texture, blend);
    return t.texture;
}

const uint32_t* FrameTexels(const TImagePtr& img, int frame, SDL_Texture* tex, int& pitch) {
    const TPixmapPtr& held = img->frames[frame];
    const TPixmap& pix = *held;
    if (!pix.HasPixels() && gSoftwareRenderer && img->textures && frame < static_cast<int>(img->textures->frames.size())) {
        const TFrameTexture& t = img->textures->frames[frame];
        int access = 0;
        void* pixels = nullptr;
        int bytes = 0;
        if (t.texture == tex && t.Holds(held) && SDL_QueryTexture(tex, nullptr, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
            SDL_LockTexture(tex, nullptr, &pixels, &bytes) == 0) {
            // The software renderer's lock hands out the texture's own
            // memory and its unlock changes nothing: the pixels stay where
            // they are for as long as the texture does.
            SDL_UnlockTexture(tex);
            pitch = bytes / 4;
            return static_cast<const uint32_t*>(pixels);
        }
    }
    pitch = pix.Pitch();
    return pix.Row(0);
}

// ---- Capture ----

namespace {

// Where the display's picture lies in the window's pixels: SDL's own mapping
// of the display's corners, so the bars of a window of another shape stay
// out. (Window points and the renderer's pixels differ on a high-density
// display.)
SDL_Rect WindowPictureArea(int width, int height) {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (SDL_GetRendererOutputSize(gRendererHandle, &pw, &ph) != 0) return SDL_Rect{0, 0, 0, 0};
    SDL_GetWindowSize(gWindow, &ww, &wh);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    SDL_RenderLogicalToWindow(gRendererHandle, 0, 0, &x0, &y0);
    SDL_RenderLogicalToWindow(gRendererHandle, static_cast<float>(width), static_cast<float>(height), &x1, &y1);
    auto toPixels = [](int v, int pixels, int points) {
        const int64_t p = points > 0 ? static_cast<int64_t>(v) * pixels / points : v;
        return static_cast<int>(std::clamp<int64_t>(p, 0, pixels));
    };
    x0 = toPixels(x0, pw, ww);
    x1 = toPixels(x1, pw, ww);
    y0 = toPixels(y0, ph, wh);
    y1 = toPixels(y1, ph, wh);
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

TPixmapPtr GrabScreen() {
    if (!gRendererHandle || !gDisplay) return nullptr;
    const int lw = gDisplay->width, lh = gDisplay->height;
    // The screen is read, even while a canvas is drawn into.
    SDL_Texture* drawingInto = SDL_GetRenderTarget(gRendererHandle);
    if (drawingInto != gBackCanvas) SDL_SetRenderTarget(gRendererHandle, gBackCanvas);
    // The back canvas holds the picture at the display's own size; a window
    // holds it stretched to the largest size of the display's shape that
    // fits, with bars beside it.
    SDL_Rect area{0, 0, lw, lh};
    if (gBackCanvas) SDL_QueryTexture(gBackCanvas, nullptr, nullptr, &area.w, &area.h);
    else area = WindowPictureArea(lw, lh);
    // Given a rectangle, SDL reads only what lies both in it and in its own
    // viewport, each pixel at its place in the rectangle: never more than
    // the buffer holds. What it leaves stays black.
    std::vector<uint32_t> real(static_cast<size_t>(std::max(0, area.w)) * std::max(0, area.h), 0);
    const bool read = area.w > 0 && area.h > 0 &&
                      SDL_RenderReadPixels(gRendererHandle, &area, SDL_PIXELFORMAT_ARGB8888, real.data(), area.w * 4) == 0;
    if (!read && area.w > 0 && area.h > 0) std::fprintf(stderr, "GrabScreen: %s\n", SDL_GetError());
    if (drawingInto != gBackCanvas) SDL_SetRenderTarget(gRendererHandle, drawingInto);  // each drawing sets its clip again
    if (!read) return nullptr;
    // Each display pixel takes the real pixel at its middle.
    auto pix = std::make_shared<TPixmap>(lw, lh);
    for (int y = 0; y < lh; ++y) {
        const int64_t ry = (2 * static_cast<int64_t>(y) + 1) * area.h / (2 * lh);
        uint32_t* dst = pix->Row(y);
        const uint32_t* src = real.data() + static_cast<size_t>(ry) * area.w;
        if (area.w == lw) {
            for (int x = 0; x < lw; ++x) dst[x] = src[x] | 0xFF000000u;
        } else {
            for (int x = 0; x < lw; ++x) dst[x] = src[(2 * static_cast<int64_t>(x) + 1) * area.w / (2 * lw)] | 0xFF000000u;
        }
    }
    return pix;
}

bool SaveScreenPNG(const std::string& path) {
    TPixmapPtr pix = GrabScreen();
    return pix && SavePixmapPNG(pix, path);
}
