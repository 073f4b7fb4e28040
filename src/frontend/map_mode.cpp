#include "frontend/map_mode.h"

#include "framework/widgets/screen_switch.h"

std::shared_ptr<TMapMode> gMapMode;

int TMapMode::SetHided(int hidden) {
    if (QueueScreenChange(shared_from_this(), hidden)) return 0;
    return TWidget::SetHided(hidden);
}

void ResetMapModeGlobals() { gMapMode = nullptr; }
