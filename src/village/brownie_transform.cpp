#include "village/brownie_transform.h"

#include "framework/text/log.h"
#include "puzzle/game/game.h"

std::shared_ptr<TBrownieTransform> TBrownieTransform::Create() {
    LogWrite("the finale would play here (not built yet)", LOG_WARNING, "village");
    if (gGame) gGame->LevelComplete();
    return nullptr;
}
