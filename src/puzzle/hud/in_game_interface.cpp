#include "puzzle/hud/in_game_interface.h"

std::shared_ptr<TInGameInterface> gInGameInterface;
std::shared_ptr<TRedLine> gRedLine;
std::shared_ptr<TThermometer> gThermometer;

int TInGameInterface::Load() { return 0; }
int TInGameInterface::SetVillage() { return 0; }
