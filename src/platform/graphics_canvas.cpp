// Pictures that live only on the renderer: canvases drawn into, and the
// kept stretched copies of frames drawn at one size every frame.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "graphics.h"
#include "graphics_internal.h"
#include "sdl_internal.h"

namespace {

// Kept stretched copies per frame, and sizes remembered while they wait for
// a second request. A light pulsing through a dozen sizes keeps them all.
constexpr size_t kMaxScaledCopies = 48;
constexpr size_t kMaxAsks = 48;
// A size asked for again within this many frames gets a kept copy.
constexpr uint64_t kAskFrames = 2;
// Larger copies are not kept (a full-screen picture is drawn at its size).
constexpr int64_t kMaxScaledArea = 1024 * 1024;
// Copies drawn turned keep their pixels for the drawing layer to turn up to
// this size (a box and its shadow); larger ones are rare and the renderer
// turns them. Copies drawn upright keep theirs at any size kept: the
// renderer would mix each in, tinted or faded, through its general
// blending code, slow per pixel, and a pile of boxes cleared at once
// leaves hundreds of wide flashes.
constexpr int64_t kMaxTurnedArea = 256 * 256;
// Bytes all kept copies may take together; past them the copies used least
// recently make room, whichever picture they belong to. (A copy whose
// pixels are read back holds them once, in its texture: the copies this
// budget keeps are those a budget of 32 MB kept when read-back pixels were
// held a second time beside their texture.)
constexpr int64_t kScaledBytesBudget = int64_t(20) * 1024 * 1024;
// New copies made in one frame; past them a frame draws stretched as before,
// so a screen full of new sizes does not make one frame slow.
constexpr int kNewCopiesPerFrame = 4;
uint64_t gNewCopiesFrame = 0;
int gNewCopies = 0;

uint64_t gScaledUses = 0;  // orders the kept copies by their last use
bool gScaledCopies = true;

// Where each kept copy lives, to find the least recently used of them all.
// An entry whose picture, frame texture or copy is gone is dropped when met.
struct TScaledEntry {
    std::weak_ptr<TImageTextures> owner;
    size_t frame = 0;
    SDL_Texture* texture = nullptr;
};
std::vector<TScaledEntry> gScaledEntries;

// The copy an entry names, or null once it is gone.
TScaledCopy* EntryCopy(const TScaledEntry& e, std::shared_ptr<TImageTextures>& owner) {
    owner = e.owner.lock();
    if (!owner || e.frame >= owner->frames.size()) return nullptr;
    TFrameTexture& t = owner->frames[e.frame];
    if (!t.texture || t.serial != RendererSerial()) return nullptr;
    for (auto& c : t.scaled)
        if (c.texture == e.texture) return &c;
    return nullptr;
}

// Drops the entries of copies gone; returns the bytes the others take and
// sets `oldest` to the least recently used of them (kNoEntry when none).
constexpr size_t kNoEntry = static_cast<size_t>(-1);
int64_t ScanScaledEntries(size_t& oldest) {
    int64_t used = 0;
    uint64_t oldestUse = 0;
    oldest = kNoEntry;
    for (size_t i = 0; i < gScaledEntries.size();) {
        std::shared_ptr<TImageTextures> owner;
        const TScaledCopy* c = EntryCopy(gScaledEntries[i], owner);
        if (!c) {
            gScaledEntries[i] = gScaledEntries.back();
            gScaledEntries.pop_back();
            continue;  // the entry moved here is looked at next
        }
        used += int64_t{c->width} * c->height * 4;
        if (oldest == kNoEntry || c->lastUse < oldestUse) {
            oldest = i;
            oldestUse = c->lastUse;
        }
        ++i;
    }
    return used;
}

// At most the bytes the kept copies take (exact after each scan).
int64_t gScaledBytesBound = 0;

// Lets the least recently used copies go until `more` bytes fit the budget.
void MakeRoomForCopy(int64_t more) {
    if (gScaledBytesBound + more <= kScaledBytesBudget) return;
    for (;;) {
        size_t oldest = 0;
        gScaledBytesBound = ScanScaledEntries(oldest);
        if (gScaledBytesBound + more <= kScaledBytesBudget || oldest == kNoEntry) return;
        std::shared_ptr<TImageTextures> owner;
        const TScaledEntry gone = gScaledEntries[oldest];
        EntryCopy(gone, owner);
        auto& copies = owner->frames[gone.frame].scaled;
        const auto it = std::find_if(copies.begin(), copies.end(),
                                     [&](const TScaledCopy& c) { return c.texture == gone.texture; });
        SDL_DestroyTexture(it->texture);
        copies.erase(it);
        gScaledEntries[oldest] = gScaledEntries.back();
        gScaledEntries.pop_back();
    }
}

bool SameKey(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The frame's texture record, made by PrepareFrameTexture.
TFrameTexture* FrameRecord(const TImagePtr& img, int frame) {
    if (!img->textures || frame < 0 || frame >= static_cast<int>(img->textures->frames.size())) return nullptr;
    TFrameTexture& t = img->textures->frames[frame];
    return t.texture && t.serial == RendererSerial() ? &t : nullptr;
}

// Draws the source rectangle of `from` stretched over the whole of the new
// target texture `into`, replacing its pixels (alpha faded by `alpha`).
void StretchInto(SDL_Texture* from, const SDL_Rect& src, Uint8 alpha, SDL_Texture* into) {
    SDL_Renderer* r = PlatformRenderer();
    Uint8 cr, cg, cb, ca;
    SDL_BlendMode blend;
    SDL_GetTextureColorMod(from, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(from, &ca);
    SDL_GetTextureBlendMode(from, &blend);
    SDL_Texture* before = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, into);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, alpha);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r, from, &src, nullptr);
    SDL_SetRenderTarget(r, before);
    SDL_SetTextureColorMod(from, cr, cg, cb);
    SDL_SetTextureAlphaMod(from, ca);
    SDL_SetTextureBlendMode(from, blend);
    DrawingPossible();  // the clip rectangle of the target drawn into again
}

}  // namespace

namespace {
TDrawCounters gCounters;  // since TakeDrawCounters
}  // namespace

void SetScaledCopies(bool on) { gScaledCopies = on; }

TDrawCounters& RunningDrawCounters() { return gCounters; }

int64_t KeptScaledCopyBytes() {
    size_t oldest = 0;
    gScaledBytesBound = ScanScaledEntries(oldest);
    return gScaledBytesBound;
}

double CounterClockMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void ResetDrawingCaches() {
    gScaledEntries.clear();
    gScaledBytesBound = 0;
    gScaledUses = 0;
    gNewCopiesFrame = 0;
    gNewCopies = 0;
    gScaledCopies = true;
    gCounters = TDrawCounters{};
    SetTurnedCopies(true);
    SetOwnTriangles(true);
    SetOwnStretch(true);
}

TDrawCounters TakeDrawCounters() {
    TDrawCounters taken = gCounters;
    gCounters = TDrawCounters{};
    return taken;
}

SDL_Texture* ScaledFrameTexture(const TImagePtr& img, int frame, const SDL_Rect& src, int w, int h) {
    const TScaledCopy* copy = ScaledFrameCopy(img, frame, src, w, h, TCopyPixels::None);
    return copy ? copy->texture : nullptr;
}

namespace {

// Reads the copy's pixels back from the texture it was drawn into into a
// streaming texture of its own, which takes the other's place: the
// software renderer holds a streaming texture's pixels as they are, so
// they are read in place from then on and held once. Left without pixels
// when they cannot be read.
void ReadCopyPixels(const TImagePtr& img, int frame, TScaledCopy& copy) {
    SDL_Renderer* r = PlatformRenderer();
    SDL_Texture* own = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, copy.width, copy.height);
    void* pixels = nullptr;
    int pitch = 0;
    bool read = own && SDL_LockTexture(own, nullptr, &pixels, &pitch) == 0;
    if (read) {
        SDL_Texture* before = SDL_GetRenderTarget(r);
        // Rows packed, as the turning and the bands read them.
        read = pitch == copy.width * 4 && SDL_SetRenderTarget(r, copy.texture) == 0 &&
               SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
        SDL_SetRenderTarget(r, before);
        DrawingPossible();  // the clip rectangle of the target drawn into again
        // The software renderer's unlock changes nothing: the pixels stay
        // where they are for as long as the texture does.
        SDL_UnlockTexture(own);
    }
    if (!read) {
        if (own) SDL_DestroyTexture(own);
        return;
    }
    SDL_SetTextureScaleMode(own, SDL_ScaleModeLinear);
    for (auto& e : gScaledEntries)
        if (e.texture == copy.texture && e.frame == static_cast<size_t>(frame) && !e.owner.owner_before(img->textures) &&
            !img->textures.owner_before(e.owner))
            e.texture = own;
    SDL_DestroyTexture(copy.texture);
    copy.texture = own;
    copy.texels = static_cast<const uint32_t*>(pixels);
}

}  // namespace

TScaledCopy* ScaledFrameCopy(const TImagePtr& img, int frame, const SDL_Rect& src, int w, int h, TCopyPixels want) {
    if (!gScaledCopies || !img || img->canvas || !(img->flags & FILTEREDIMAGE) || !DrawsOnWholePixels()) return nullptr;
    if (w <= 0 || h <= 0 || (w == src.w && h == src.h) || static_cast<int64_t>(w) * h > kMaxScaledArea)
        return nullptr;
    TFrameTexture* t = FrameRecord(img, frame);
    if (!t) return nullptr;
    const SDL_Color c = DrawColor();
    // Alpha blending fades by the alpha: baked into the copy, so the copy
    // itself is blended as it stands.
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(t->texture, &blend);
    const Uint8 baked = blend == SDL_BLENDMODE_BLEND ? c.a : 255;
    TScaledCopy* copy = nullptr;
    for (auto& k : t->scaled)
        if (k.width == w && k.height == h && k.alpha == baked && SameKey(k.src, src)) copy = &k;
    if (!copy) {
        const uint64_t now = FlipCount();
        auto ask = std::find_if(t->asked.begin(), t->asked.end(), [&](const TScaledAsk& a) {
            return a.width == w && a.height == h && a.alpha == baked && SameKey(a.src, src);
        });
        if (ask == t->asked.end() || ask->when + kAskFrames < now) {
            if (ask != t->asked.end()) {
                ask->when = now;
            } else {
                if (t->asked.size() >= kMaxAsks) t->asked.erase(t->asked.begin());
                t->asked.push_back(TScaledAsk{src, w, h, baked, now});
            }
            return nullptr;
        }
        if (gNewCopiesFrame != now) {
            gNewCopiesFrame = now;
            gNewCopies = 0;
        }
        if (gNewCopies >= kNewCopiesPerFrame) {
            ask->when = now;  // still waiting: made in a later frame
            return nullptr;
        }
        ++gNewCopies;
        t->asked.erase(ask);
        const double began = CounterClockMs();
        MakeRoomForCopy(int64_t{w} * h * 4);
        t = FrameRecord(img, frame);  // its copies may have made room
        if (!t) return nullptr;
        SDL_Texture* made =
            SDL_CreateTexture(PlatformRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!made) return nullptr;
        SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        StretchInto(t->texture, src, baked, made);
        if (t->scaled.size() >= kMaxScaledCopies) {
            auto oldest = std::min_element(t->scaled.begin(), t->scaled.end(),
                                           [](const TScaledCopy& a, const TScaledCopy& b) { return a.lastUse < b.lastUse; });
            SDL_DestroyTexture(oldest->texture);
            t->scaled.erase(oldest);
        }
        t->scaled.push_back(TScaledCopy{made, src, w, h, baked, 0, nullptr, {}, {}});
        gScaledEntries.push_back(TScaledEntry{img->textures, static_cast<size_t>(frame), made});
        gScaledBytesBound += int64_t{w} * h * 4;
        copy = &t->scaled.back();
        ++gCounters.scaledCopies;
        gCounters.scaledMs += CounterClockMs() - began;
    }
    copy->lastUse = ++gScaledUses;
    const bool readable =
        want == TCopyPixels::InBands || (want == TCopyPixels::ToTurn && int64_t{w} * h <= kMaxTurnedArea);
    if (readable && !copy->texels) ReadCopyPixels(img, frame, *copy);
    SDL_SetTextureColorMod(copy->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(copy->texture, blend == SDL_BLENDMODE_BLEND ? 255 : c.a);
    SDL_SetTextureBlendMode(copy->texture, blend);
    return copy;
}

// ---- Canvases ----

TImagePtr CreateCanvas(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto img = std::make_shared<TImage>();
    img->width = width;
    img->height = height;
    img->canvas = true;
    img->frames.push_back(nullptr);
    return img;
}

namespace {

// The canvas's texture, made (cleared) when missing or lost.
SDL_Texture* CanvasTexture(const TImagePtr& img) {
    SDL_Renderer* r = PlatformRenderer();
    if (!img || !img->canvas || !r) return nullptr;
    if (!img->textures) img->textures = std::make_shared<TImageTextures>();
    auto& cache = img->textures->frames;
    if (cache.empty()) cache.resize(1);
    TFrameTexture& t = cache[0];
    if (t.texture && t.serial != RendererSerial()) t.texture = nullptr;
    if (t.texture && t.epoch != TextureEpoch()) {
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (t.texture) return t.texture;
    if (t.failedSerial == RendererSerial() && t.failedEpoch == TextureEpoch()) return nullptr;
    t.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, img->width, img->height);
    if (!t.texture) {
        t.failedSerial = RendererSerial();
        t.failedEpoch = TextureEpoch();
        return nullptr;
    }
    SDL_SetTextureScaleMode(t.texture, (img->flags & FILTEREDIMAGE) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    t.serial = RendererSerial();
    t.epoch = TextureEpoch();
    t.width = img->width;
    t.height = img->height;
    ++t.canvasGeneration;
    // A new target texture holds whatever the renderer left there.
    SDL_Texture* before = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, t.texture) == 0) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        SDL_SetRenderTarget(r, before);
    }
    return t.texture;
}

}  // namespace

SDL_Texture* PrepareCanvasTexture(const TImagePtr& img) {
    SDL_Texture* tex = CanvasTexture(img);
    if (!tex) return nullptr;
    SetTextureTint(tex, DrawColor());
    SDL_SetTextureBlendMode(tex, SDLBlend(DrawState().blend));
    return tex;
}

bool BeginCanvas(const TImagePtr& canvas) {
    SDL_Texture* tex = CanvasTexture(canvas);
    return tex && SDL_SetRenderTarget(PlatformRenderer(), tex) == 0;
}

void EndCanvas() {
    if (PlatformRenderer()) SDL_SetRenderTarget(PlatformRenderer(), ScreenTarget());
}

uint64_t CanvasGeneration(const TImagePtr& canvas) {
    if (!canvas || !canvas->canvas || !canvas->textures || canvas->textures->frames.empty()) return 0;
    const TFrameTexture& t = canvas->textures->frames[0];
    // A texture of an older renderer or generation is lost though not yet remade.
    if (t.texture && (t.serial != RendererSerial() || t.epoch != TextureEpoch())) return t.canvasGeneration + 1;
    return t.canvasGeneration;
}
