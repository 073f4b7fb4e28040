// The village screen (stand-in: the fields the shell's effects read).
#pragma once

#include <memory>

#include "framework/widgets/widget.h"

class TVillageMode : public TWidget {
public:
    float Closing_scale = 1.0f;  // zoom while the screen zooms in or out
    float Scroll_x = 0;          // horizontal scroll in pixels
};

inline std::shared_ptr<TVillageMode> gVillage;
inline unsigned char gVillageType = 0;  // 1 desert, 2 snow; 0 before the first load
