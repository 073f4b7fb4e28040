// The player-name box. STAND-IN: until the box is built, the first player
// is made at once, in memory only, under the name "Player".
#pragma once

// options: what the box does when it closes (0 from the main menu).
int ShowInputBox2(int options);
