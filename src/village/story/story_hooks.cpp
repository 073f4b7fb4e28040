/*
 * Holds the one set of hooks; resetting installs empty slots.
 */
#include "village/story/story_hooks.h"

TStoryHooks gStoryHooks;

void ResetStoryHooks() { gStoryHooks = TStoryHooks(); }
