#include "village/tutorial.h"

std::shared_ptr<TTutorial> gTutorial;

int TTutorial::Create(int id_, int x, int y, int circle) {
    id = id_;
    state = 1;
    return 0;
}

int TTutorial::StartHiding2() {
    state = 2;
    return 0;
}

void ResetTutorialGlobals() { gTutorial = nullptr; }
