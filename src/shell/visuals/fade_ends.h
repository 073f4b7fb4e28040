// The ends of the global fade, as the screens wait for them before a change.
// The veil's step holds alpha within [0, max_alpha] and no fade goes above 1,
// so an end is reached exactly; the screens ask for it by name instead of
// comparing floats.
#pragma once

#include "shell/visuals/visuals.h"

// The screen is wholly covered.
inline bool FadeIsBlack(const TFade& fade) { return fade.alpha >= 1.0f; }
// Nothing of the veil is left.
inline bool FadeIsClear(const TFade& fade) { return fade.alpha <= 0.0f; }
