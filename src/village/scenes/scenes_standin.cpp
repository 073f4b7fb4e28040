#include "village/scenes/scenes_standin.h"

#include <string>

#include "framework/text/log.h"

TStoryScenes gStoryScenes;

std::shared_ptr<TGate> TGate::Create() {
    LogWrite("The gate is asked for", LOG_MESSAGE, "");
    return std::make_shared<TGate>();
}

void ResetStoryScenes() { gStoryScenes = TStoryScenes(); }
