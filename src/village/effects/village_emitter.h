// Emitters of the village's effects and what they read of the screen.
#pragma once

#include <memory>
#include <string>

class TEmitter;

// A new emitter of the effect id at (x, y), handed to the village's emitter
// list; null, and nothing handed over, when the effect is missing.
std::shared_ptr<TEmitter> VillageEmitter(const std::string& id, float x, float y, int drawUnder = 0);
// A building's chimney smoke at (x, y), the big or the little plume, handed
// to the village. It is drawn with the emitters above the village's effects,
// so it rises over an open scroll or a label above its house too.
std::shared_ptr<TEmitter> ChimneySmoke(float x, float y, bool big);
// The village's scroll (0 without a village screen). Its zoom is the
// shell's VillageZoom (shell/visuals/zoom.h), the one reading of the slot.
float VillageScrollX();
