#include "display_loss.h"

#include <dlfcn.h>
#include <unistd.h>

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

std::function<void()> gDisplayLostWrites;
std::atomic<bool> gDisplayLost{false};
std::atomic<std::thread::id> gGameThread;

// Xlib's IO error handler; its display argument is not used.
using TXIOErrorHandler = int (*)(void*);
using TSetXIOErrorHandler = TXIOErrorHandler (*)(TXIOErrorHandler);

int OnDisplayGone(void*) {
    if (std::this_thread::get_id() != gGameThread.load()) {
        // Another thread met the loss first: the game's own thread meets it
        // at its next display call and does the writes; this one waits for
        // the end, as it must not return to Xlib.
        gDisplayLost = true;
        for (;;) pause();
    }
    // A display call made by the writes themselves ends the process at once.
    if (gDisplayLost.exchange(true) && !gDisplayLostWrites) _exit(1);
    std::fprintf(stderr, "The display has gone away: the game ends.\n");
    if (std::function<void()> writes = std::move(gDisplayLostWrites)) {
        gDisplayLostWrites = nullptr;
        writes();
    }
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

void SetDisplayLostWrites(std::function<void()> writes) { gDisplayLostWrites = std::move(writes); }

bool DisplayLost() { return gDisplayLost; }

void WatchDisplayLoss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL's x11 driver has loaded Xlib by now; the game itself does not
    // link it, so a machine without X needs no Xlib.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    auto setHandler = reinterpret_cast<TSetXIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler) {
        gGameThread.store(std::this_thread::get_id());
        setHandler(OnDisplayGone);
    }
    dlclose(xlib);  // still loaded: SDL holds it
}
