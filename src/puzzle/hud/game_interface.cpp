#include "puzzle/hud/game_interface.h"

#include "puzzle/hud/in_game_interface.h"
#include "puzzle/physics/phys_engine.h"
#include "shell/visuals/count.h"

TGameInterfacePtr gGameInterface;

int TGameInterface::Update(float) { return 0; }
int TGameInterface::Draw() { return 0; }
int TGameInterface::AddedToManager() { return 0; }
int TGameInterface::RemovedFromManager() { return 0; }
int TGameInterface::SetHided(int hidden) { return TWidget::SetHided(hidden); }
int TGameInterface::Pause(int) { return 0; }

int TGameInterface::AddEmitter(const TEmitterPtr& e) {
    if (e) Emitters.AddLast(e);
    return 0;
}

int EmitDust(int, int, int) { return 0; }

void HookDust(TPhysEngine& engine) {
    engine.DustHook = [](int x, int y, int under) { EmitDust(x, y, under); };
}

void ResetGameInterfaceGlobals() {
    gGameInterface.reset();
    gInGameInterface.reset();
    gRedLine.reset();
    gThermometer.reset();
}
