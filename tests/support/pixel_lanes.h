// The processor lanes the drawing layer's pixel loops can take here, for
// tests that run each of them.
#pragma once

#include <vector>

#include "platform/pixel_mix.h"

// Plain, then SSE2 and AVX2 where the processor has them.
inline std::vector<TPixelLane> PixelLanesHere() {
    std::vector<TPixelLane> lanes;
    for (TPixelLane lane : {TPixelLane::Plain, TPixelLane::Sse2, TPixelLane::Avx2})
        if (lane <= WidestPixelLane()) lanes.push_back(lane);
    return lanes;
}

inline const char* PixelLaneName(TPixelLane lane) {
    return lane == TPixelLane::Avx2 ? "AVX2" : lane == TPixelLane::Sse2 ? "SSE2" : "plain";
}
