#include "shell/dialogs/options.h"

float gSoundVolume = 0.8f;
float gMusicVolume = 0.5f;
float gMouseSensitivity = 0.5f;
int gFullScreenOption = 1;
int gCustomCursorOption = 0;

void ResetOptionGlobals() {
    gSoundVolume = 0.8f;
    gMusicVolume = 0.5f;
    gMouseSensitivity = 0.5f;
    gFullScreenOption = 1;
    gCustomCursorOption = 0;
}
