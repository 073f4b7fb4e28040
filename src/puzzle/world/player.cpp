#include "puzzle/world/player.h"

std::shared_ptr<TPlayer> gPlayer;
