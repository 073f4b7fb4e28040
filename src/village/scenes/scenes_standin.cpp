/*
 * Records the skip signs and raids the story asks for in one global record, which ResetStoryScenes
 * empties; only raids are logged.
 */
#include "village/scenes/scenes_standin.h"

#include <string>

#include "framework/text/log.h"

TStoryScenes gStoryScenes;

int TSkipMove::Create() {
    ++gStoryScenes.SkipMoves;
    return 0;
}

int ParaziteModeStart(int n) {
    gStoryScenes.Raids.push_back(n);
    LogWrite("A raid of " + std::to_string(n) + " parasites is asked for", LOG_MESSAGE, "");
    return 0;
}

void ResetStoryScenes() { gStoryScenes = TStoryScenes(); }
