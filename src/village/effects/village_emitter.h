// Emitters of the village's effects and what they read of the screen.
#pragma once

#include <memory>
#include <string>

class TEmitter;

// A new emitter of the effect id at (x, y), handed to the village's emitter
// list; null, and nothing handed over, when the effect is missing.
std::shared_ptr<TEmitter> VillageEmitter(const std::string& id, float x, float y, int drawUnder = 0);
// The village's scroll (0 without a village screen). Its zoom is the
// shell's VillageZoom (shell/visuals/zoom.h), the one reading of the slot.
float VillageScrollX();
