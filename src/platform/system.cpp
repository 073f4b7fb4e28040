#include "system.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "audio.h"
#include "sdl_internal.h"
#include "stop_signal.h"

std::string GetEnvString(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

namespace {

std::tm LocalNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string& Title() {
    static std::string title = "Lumo";
    return title;
}

}  // namespace

std::string CurrentDate() {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm = LocalNow();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d %s %04d", tm.tm_mday, months[tm.tm_mon], tm.tm_year + 1900);
    return buf;
}

std::string CurrentTime() {
    std::tm tm = LocalNow();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool OpenURL(const std::string& url) {
    if (url.empty()) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

void SetAppTitle(const std::string& title) { Title() = title; }

const std::string& AppTitle() { return Title(); }

bool DialogsSuppressed() {
    if (GetEnvString("LUMO_NO_DIALOGS") == "1") return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string wanted = GetEnvString("SDL_VIDEODRIVER");
    std::string name = driver ? driver : wanted;
    return name.empty() ? false : (name == "dummy" || name == "offscreen");
}

void Notify(const std::string& text, bool serious) {
    std::fprintf(stderr, "%s: %s\n", Title().c_str(), text.c_str());
    if (DialogsSuppressed()) return;
    Uint32 flags = serious ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    // Modal to the game window when there is one.
    SDL_ShowSimpleMessageBox(flags, Title().c_str(), text.c_str(), PlatformWindow());
}

void EndProgram(int code) {
    // Music decoders and the mixer let go while the device still exists.
    CloseAudio();
    SDL_Quit();
    // Ended by a stop signal: the parent learns so, and no destructor runs.
    if (StopSignal()) EndByStopSignal();
    std::exit(code);
}

void ReleaseThreadState() { SDL_TLSCleanup(); }

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
