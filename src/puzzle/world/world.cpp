#include "puzzle/world/world.h"

std::shared_ptr<TWorld> gWorld;

TWorld::TWorld() : Physics(std::make_shared<TPhysEngine>()) {}

int TWorld::Load(const std::string&) { return 0; }
int TWorld::LoadOld(const std::string&) { return 0; }
int TWorld::LoadOld(const TStreamPtr&) { return 0; }
int TWorld::Update(float) { return 0; }
int TWorld::DrawOver() { return 0; }
int TWorld::Draw() { return 0; }
int TWorld::Clear() { return 0; }
int TWorld::SetUpLevel() { return 1; }
