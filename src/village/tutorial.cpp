#include "village/tutorial.h"

std::shared_ptr<TTutorial> gTutorial;

int TTutorial::Create(int id, int x, int y, int circle) { return 0; }

int TTutorial::StartHiding2() {
    state = 2;
    return 0;
}

void ResetTutorialGlobals() { gTutorial = nullptr; }
