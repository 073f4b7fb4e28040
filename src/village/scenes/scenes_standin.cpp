#include "village/scenes/scenes_standin.h"

int gSkipMoveRequests = 0;

int TSkipMove::Create() {
    ++gSkipMoveRequests;
    return 0;
}
