// STAND-IN for the snow village's geysers (the village effects replace it,
// keeping these names): a place and nothing more.
#pragma once

#include <memory>

class TGeysir {
public:
    float x = 0, y = 0;
    static std::shared_ptr<TGeysir> Create(float x, float y) {
        auto g = std::make_shared<TGeysir>();
        g->x = x;
        g->y = y;
        return g;
    }
    int Remove() { return 0; }
};
