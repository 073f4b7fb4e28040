#include "frontend/dialogs.h"

#include "framework/text/log.h"

namespace {

int NotBuilt(const char* what) {
    LogWrite(std::string(what) + " would open here (not built yet)", LOG_WARNING, "frontend");
    return 0;
}

}  // namespace

int ShowUserOptions() { return NotBuilt("the profile manager"); }
int ShowCredits() { return NotBuilt("the credits"); }
std::shared_ptr<TLevelComplete> ShowLevelComplete() {
    NotBuilt("the level-complete tally");
    return nullptr;
}
int ShowGameOver() { return NotBuilt("the game-over dialog"); }
int ShowHelp() { return NotBuilt("the help panel"); }
