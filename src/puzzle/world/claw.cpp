#include "puzzle/world/claw.h"

int THandle::Remove() { return 0; }
int THandle::Load() { return 0; }
int THandle::Position(float, float) { return 0; }
int THandle::Translate(float, float) { return 0; }
int THandle::Move(float, float) { return 0; }
int THandle::DrawCable() { return 0; }
int THandle::Draw() { return 0; }
std::shared_ptr<THandle> THandle::Create(float, float) { return std::make_shared<THandle>(); }
bool THandle::Pose(float&, float&, float&) const { return false; }
void THandle::Sparks(float) {}
void THandle::UpdateArcs() {}
