// The island map. STAND-IN: a screen that can be sized and hidden.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"

class TMapMode : public TWidget {
public:
    int SetHided(int hidden) override;
};

extern std::shared_ptr<TMapMode> gMapMode;

void ResetMapModeGlobals();
