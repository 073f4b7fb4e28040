#include "puzzle/world/player.h"

std::shared_ptr<TPlayer> gPlayer;

int TPlayer::Init() { return 0; }
int TPlayer::Load() { return 0; }
int TPlayer::Update(float) { return 0; }
int TPlayer::ReleaseBox(float) { return 0; }
int TPlayer::Draw() { return 0; }
void TPlayer::ShowLampColor(int) {}
void TPlayer::NewBox() {}
void TPlayer::HoldBox() {}
void TPlayer::WaveBoxes() {}
