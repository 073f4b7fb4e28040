// Level select. STAND-IN: until it is built, the main menu shows again.
#pragma once

// fromMenu: 1 when opened from the main menu.
int ShowLevelSelect(int fromMenu);
