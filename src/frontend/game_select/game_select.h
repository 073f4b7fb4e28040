// The game-mode choice. STAND-IN: until the choice is built, it picks the
// Normal mode at once and starts a new game from the menu.
#pragma once

// fromMenu: 1 when the main menu opened it.
int ShowGameSelect(int fromMenu);
