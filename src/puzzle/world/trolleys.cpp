#include "puzzle/world/trolleys.h"

#include "framework/core/main_loop.h"
#include "framework/effects/sector_image.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/light.h"

TList<TTrolley> gTrolleyList;
int gTrolleyCount = 0;
TTrolleyPtr gCurrentTrolley;
int gTrolleyTimeShift = 0;
int gTrolleyWarningShown = 0;

int TrolleyTime() { return gTime - gTrolleyTimeShift; }

void ResetTrolleyGlobals() {
    gTrolleyList.Clear();
    gTrolleyCount = 0;
    gCurrentTrolley = nullptr;
    gTrolleyTimeShift = 0;
    gTrolleyWarningShown = 0;
}

TTrolley::TTrolley() { ID = ++gTrolleyCount; }

TTrolleyPtr TTrolley::Copy() { return nullptr; }
TTrolleyPtr TTrolley::Search(int) { return nullptr; }
TTrolleyPtr TTrolley::Create(const std::string&) { return nullptr; }
int TTrolley::UpdateTrolley(float) { return 0; }
int TTrolley::DrawTrolleyBack() { return 0; }
int TTrolley::DrawTrolleyFront() { return 0; }
int TTrolley::LoadTrolley(const std::string&) { return 0; }
int TTrolley::LoadTrolley(const TStreamPtr&) { return 0; }
int TTrolley::LoadTrolleyNew(const std::string&) { return 0; }
int TTrolley::TrolleyBlock(const std::shared_ptr<TBlock>&) { return 0; }
int TTrolley::Reset() { return 0; }
int TTrolley::del() { return 0; }
int TTrolley::hide() { return 0; }
int TTrolley::unhide() { return 0; }
int TTrolley::Set(int) { return 0; }
int TTrolley::AddTrolleyBlock(int, const std::shared_ptr<TBlock>&) { return 0; }
int TTrolley::Clear() { return 0; }
int TTrolley::Load(float, float) { return 0; }
int TTrolley::Add(float, float, float, float) { return 0; }
int TTrolley::AddBlock(const std::shared_ptr<TBlock>&) { return 0; }
int TTrolley::Move(float, float) { return 0; }
int TTrolley::Update(float) { return 0; }
int TTrolley::DrawBack() { return 0; }
int TTrolley::DrawFront() { return 0; }
int TTrolley::CurrentBlockCount() { return 0; }
int TTrolley::RemoveCurrentBlock(const std::shared_ptr<TBlock>&) { return 0; }
int TTrolley::CarryOff() { return 0; }
int TTrolley::Depart(int) { return 0; }
