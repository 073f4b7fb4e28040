// What the frame benchmarks share: the 55 Hz frame budget, percentiles and
// the name of the renderer in use.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl_internal.h"

constexpr double kFrameMs = 1000.0 / 55.0;  // 18.18 ms

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1);
    return v[i];
}

inline std::string RendererName() {
    SDL_RendererInfo info;
    if (!PlatformRenderer() || SDL_GetRendererInfo(PlatformRenderer(), &info) != 0) return "none";
    return info.name;
}

// Where the frame goes: the video driver, the window, and the size the
// 800x600 frame is shown at in it.
inline std::string OutputLine() {
    SDL_Window* w = PlatformWindow();
    if (!w || !PlatformRenderer()) return "no window";
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    const double scale = std::min(ww / 800.0, wh / 600.0);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
    char line[200];
    std::snprintf(line, sizeof line, "video %s, %s window %dx%d, the 800x600 frame shown at %dx%d",
                  driver ? driver : "?", full ? "full-screen" : "windowed", ww, wh,
                  static_cast<int>(std::lround(800 * scale)), static_cast<int>(std::lround(600 * scale)));
    return line;
}
