// What the frame benchmarks share: the 55 Hz frame budget, percentiles and
// the name of the renderer in use.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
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
