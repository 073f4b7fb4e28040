#include "puzzle/effects/removal_effects.h"

// Being built: the effects' behaviour lands next.
void ResetRemovalEffects() {}
int TBoxExplode::Init() { return 0; }
std::shared_ptr<TBoxExplode> TBoxExplode::Create(const TBlockRef&) { return AddVisual(std::make_shared<TBoxExplode>()); }
int TBoxExplode::Update(float) { Death = 1; return 0; }
int TBoxExplode::Draw() { return 0; }
int TCreature::Init(int, int, const TBlockRef&) { return 0; }
std::shared_ptr<TCreature> TCreature::Create(int, int, const TBlockRef&) { return AddVisual(std::make_shared<TCreature>()); }
int TCreature::Update(float) { Death = 1; return 0; }
int TCreature::Draw() { return 0; }
std::shared_ptr<TStone> TStone::Create(const std::string&, int, int, float, float, int) { return AddVisual(std::make_shared<TStone>()); }
int TStone::Update(float) { Death = 1; return 0; }
int TStone::Draw() { return 0; }
int TTimeFreeze::Init() { return 0; }
std::shared_ptr<TTimeFreeze> TTimeFreeze::Create() { return AddVisual(std::make_shared<TTimeFreeze>()); }
int TTimeFreeze::Update(float) { Death = 1; return 0; }
int TTimeFreeze::Draw() { return 0; }
std::shared_ptr<TResizer> TResizer::Create(const TBlockRef&, float, float) { return AddVisual(std::make_shared<TResizer>()); }
int TResizer::Update(float) { Death = 1; return 0; }
