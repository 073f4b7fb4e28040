// The in-game menu. STAND-IN: only the opener other subsystems call; the
// puzzle mode replaces the insides, keeping this name.
#pragma once

#include <memory>

class TWidget;

// Opens the in-game menu reporting to listener (the game screen) and pauses
// the level.
int ShowGameMenu(const std::shared_ptr<TWidget>& listener);
