// The tutorial's pointers, named by what each points at. The id stays on
// gTutorial while its arrow is up, so code that ends a step asks for it.
#pragma once

enum TTutorialPointer {
    TUTORIAL_NONE = 0,
    TUTORIAL_PLAY = 1,     // the village panel's PLAY button
    TUTORIAL_STORY = 2,    // a spot a story dialog shows (puzzle controls, the map)
    TUTORIAL_BUILD = 3,    // the village panel's BUILD button
    TUTORIAL_UPGRADE = 4,  // the build dialog's BUILD button
    TUTORIAL_TROPHY = 5,   // the village panel's TROPHY button
    // TUTORIAL_UPGRADE put aside while the building shown cannot be built;
    // it comes back when one that can is shown.
    TUTORIAL_UPGRADE_PARKED = 400,
};
