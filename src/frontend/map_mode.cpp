/*
 * Hides or shows the map, letting QueueScreenChange defer the change first; StartHiding hides
 * through the same path.
 */
#include "frontend/map_mode.h"

#include "framework/widgets/screen_switch.h"

std::shared_ptr<TMapMode> gMapMode;

int TMapMode::SetHided(int hidden) {
    if (QueueScreenChange(shared_from_this(), hidden)) return 0;
    return TWidget::SetHided(hidden);
}

int TMapMode::StartHiding() { return SetHided(1); }

void ResetMapModeGlobals() { gMapMode = nullptr; }
