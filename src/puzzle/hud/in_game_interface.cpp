#include "puzzle/hud/in_game_interface.h"

TInGameInterfacePtr gInGameInterface;

const char* TInGameInterface::BackgroundId(int) { return "IMAGE_BACK"; }
int TInGameInterface::SetVillage() { return 0; }
int TInGameInterface::Load() { return 0; }
int TInGameInterface::UpdateSwing(float) { return 0; }
int TInGameInterface::UpdateGears() { return 0; }
int TInGameInterface::Update(float) { return 0; }
int TInGameInterface::Draw(int) { return 0; }
void TInGameInterface::DrawRopeMachine() {}
void TInGameInterface::DrawClock() {}
