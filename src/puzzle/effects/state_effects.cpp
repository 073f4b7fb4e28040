#include "puzzle/effects/state_effects.h"

// Being built: the effects' behaviour lands next.
int gBlockElectroSoundTime = 0;
void ResetStateEffects() { gBlockElectroSoundTime = 0; }
int TEvilSmoke::Update(float) { return 0; }
int TEvilSmoke::GamePause() { return 0; }
int TEvilSmoke::Init(const TBlockRef&) { return 0; }
int TEvilSmoke::Update2() { return 0; }
int TEvilSmoke::Kill() { Death = 1; return 0; }
int TEvilSmoke::Pause(int) { return 0; }
std::shared_ptr<TEvilSmoke> TEvilSmoke::Create(const TBlockRef&) { return AddVisual(std::make_shared<TEvilSmoke>()); }
int TFreezeEffect::Update(float) { return 0; }
int TFreezeEffect::GamePause() { return 0; }
int TFreezeEffect::Init(const TBlockRef&) { return 0; }
int TFreezeEffect::Update2() { return 0; }
int TFreezeEffect::Kill() { Death = 1; return 0; }
int TFreezeEffect::Pause(int) { return 0; }
std::shared_ptr<TFreezeEffect> TFreezeEffect::Create(const TBlockRef&) { return AddVisual(std::make_shared<TFreezeEffect>()); }
int TPulser::Update(float) { return 0; }
std::shared_ptr<TPulser> TPulser::Create(const TBlockRef&, float, float) { return AddVisual(std::make_shared<TPulser>()); }
int TRing::Update(float) { Death = 1; return 0; }
int TRing::Draw() { return 0; }
std::shared_ptr<TRing> TRing::Create(const TBlockRef&, float, float) { return AddVisual(std::make_shared<TRing>()); }
int TBlockElectro::Update(float) { Death = 1; return 0; }
int TBlockElectro::Draw() { return 0; }
int TBlockElectro::Destroy(const TBlockRef&) { return 0; }
std::shared_ptr<TBlockElectro> TBlockElectro::Create(const TBlockRef&, const TBlockRef&, int) { return AddVisual(std::make_shared<TBlockElectro>()); }
int TBlockElectro::Remove() { return 0; }
int TAlarm::Update(float) { return 0; }
int TAlarm::Draw() { return 0; }
std::shared_ptr<TAlarm> TAlarm::Create(int, float) { return AddVisual(std::make_shared<TAlarm>()); }
int TAlarm::Remove() { return 0; }
int TAlarm::Init(int, float) { return 0; }
int TAlarm::Pause(int) { return 0; }
