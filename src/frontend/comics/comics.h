// The comics. STAND-IN: until they are built, the opening comics lead
// straight into level 1.
#pragma once

// Plays comics sequence n.
int ShowComics(int n);
