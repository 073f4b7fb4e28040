// Keeps the CPU at most one frame ahead of an OpenGL renderer.
//
// A software rasteriser behind OpenGL (Mesa's llvmpipe) queues every frame
// handed to it and keeps each queued frame's binned drawing in memory; a
// game that draws faster than it rasterises, as one without vertical sync
// does, heaps up frames by the dozen (hundreds of megabytes on a level with
// full-screen layers). A fence after each frame, waited on after the next
// one, lets the drawing of one frame overlap the rasterising of the other
// and no more.
#include <SDL.h>

#include <cstring>

#include "graphics_internal.h"

namespace {

using TSync = void*;
using TFenceSync = TSync (*)(unsigned condition, unsigned flags);
using TClientWaitSync = unsigned (*)(TSync sync, unsigned flags, uint64_t timeout);
using TDeleteSync = void (*)(TSync sync);

constexpr unsigned kSyncGpuCommandsComplete = 0x9117;
constexpr unsigned kSyncFlushCommandsBit = 0x1;
constexpr uint64_t kWaitNanoseconds = 1000000000ull;  // a lost frame never hangs the game

struct TPacing {
    uint64_t serial = 0;  // the renderer the entry points and the fence belong to
    TFenceSync fenceSync = nullptr;
    TClientWaitSync clientWaitSync = nullptr;
    TDeleteSync deleteSync = nullptr;
    TSync pending = nullptr;  // the fence after the last frame shown
} gPacing;

bool IsOpenGL(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "opengl") == 0;
}

// Looks the fence functions up for a new renderer; none for other back ends
// or a context without fences.
void Bind(SDL_Renderer* renderer, uint64_t serial) {
    gPacing = TPacing{};  // a fence of an older context is not ours to wait on
    gPacing.serial = serial;
    if (!IsOpenGL(renderer) || !SDL_GL_GetCurrentContext() || !SDL_GL_ExtensionSupported("GL_ARB_sync")) return;
    gPacing.fenceSync = reinterpret_cast<TFenceSync>(SDL_GL_GetProcAddress("glFenceSync"));
    gPacing.clientWaitSync = reinterpret_cast<TClientWaitSync>(SDL_GL_GetProcAddress("glClientWaitSync"));
    gPacing.deleteSync = reinterpret_cast<TDeleteSync>(SDL_GL_GetProcAddress("glDeleteSync"));
    if (!gPacing.fenceSync || !gPacing.clientWaitSync || !gPacing.deleteSync) gPacing.fenceSync = nullptr;
}

}  // namespace

void PaceAfterPresent(SDL_Renderer* renderer) {
    if (!renderer) return;
    if (gPacing.serial != RendererSerial()) Bind(renderer, RendererSerial());
    if (!gPacing.fenceSync) return;
    if (gPacing.pending) {
        gPacing.clientWaitSync(gPacing.pending, kSyncFlushCommandsBit, kWaitNanoseconds);
        gPacing.deleteSync(gPacing.pending);
    }
    gPacing.pending = gPacing.fenceSync(kSyncGpuCommandsComplete, 0);
}
