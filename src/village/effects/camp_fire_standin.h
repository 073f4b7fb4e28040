// STAND-IN for the camp fire of the village effects: only its state, which
// Ello lights at the first visit (0 unlit, 1 lighting; the effect's own
// states follow when it arrives).
#pragma once

#include <memory>

class TCampFire {
public:
    int state = 0;
};

// The current village's camp fire; null while the village has none.
extern std::shared_ptr<TCampFire> gCampFire;
